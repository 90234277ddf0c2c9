/*
 * Writes a Turkish and an English Hunspell dictionary into the folder as .aff and .dic pairs. It
 * stops at the first file that fails to write and then returns false.
 */
#include "tests/unit/programs/sampledb/HunspellFixture.h"

#include <QFile>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure, the same as a file that will not open.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

bool writeFixtureHunspell(const QString& dir)
{
    // "bol/1" takes numeric flag 1, and the .aff's rule SFX 1 adds "üm" with nothing stripped, so
    // Hunspell accepts "bolüm".
    const QStringList turkish = {
        u"ağaç"_s,      u"kuş"_s,      u"ırmak"_s,   u"satır"_s,   u"kitap"_s,   u"defter"_s,
        u"tavuk"_s,     u"buz"_s,      u"sulamak"_s, u"cezaevi"_s, u"kulak"_s,   u"başak"_s,
        u"şerefe"_s,    u"bölüm"_s,    u"bol/1"_s,   u"dönmek"_s,  u"eksen"_s,   u"üzerinde"_s,
        u"önceki"_s,    u"çıkarmak"_s, u"aşağı"_s,   u"kapı"_s,    u"köprüsü"_s, u"çalışmak"_s,
        u"kaldırmak"_s, u"çizmek"_s,   u"küs"_s,     u"İtalyan"_s, u"Katolik"_s, u"hikaye"_s,
        u"hamam"_s,     u"böceği"_s};
    const QStringList english = {u"sombrero"_s};
    const auto dic = [](const QStringList& words) {
        // A .dic body is the word count line and then one word per line; {"sombrero"} gives
        // "1\nsombrero\n".
        return (QString::number(words.size()) + u'\n' + words.join(u'\n') + u'\n').toUtf8();
    };
    return writeFile(dir + u"/tr_TR.aff"_s,
                     "SET UTF-8\nLANG tr_TR\nFLAG num\n\nSFX 1 Y 1\nSFX 1 0 üm .\n") &&
           writeFile(dir + u"/tr_TR.dic"_s, dic(turkish)) &&
           writeFile(dir + u"/en_US.aff"_s, "SET UTF-8\n") &&
           writeFile(dir + u"/en_US.dic"_s, dic(english));
}
