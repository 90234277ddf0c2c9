/*
 * Builds a synthetic dictionary table from a QRandomGenerator seeded by the caller, so the same
 * seed and row count give the same rows. makeDictionary creates the file with journaling and
 * syncing off and makes the table through Schema. It then inserts every row through one prepared
 * statement inside one transaction. Each row draws a headword, an RTF description made of further
 * headwords, and on one row in fifty a random bitmap. All helpers draw from the one generator, so
 * the order of the draws fixes the content.
 */
#include "bench/BenchData.h"

#include "data/Schema.h"
#include "data/Sqlite.h"

#include <QRandomGenerator>
#include <QStringList>

namespace BenchData {
namespace {

// Built once on the first call; headword picks from it uniformly by index.
const QStringList& syllables()
{
    static const QStringList list = {
        u"ka"_qs,  u"ki"_qs,  u"kı"_qs,  u"ko"_qs, u"kö"_qs, u"ku"_qs, u"kü"_qs, u"ke"_qs,
        u"ça"_qs,  u"çi"_qs,  u"çe"_qs,  u"ğa"_qs, u"ğı"_qs, u"şa"_qs, u"şe"_qs, u"şi"_qs,
        u"la"_qs,  u"lı"_qs,  u"li"_qs,  u"ma"_qs, u"me"_qs, u"na"_qs, u"ne"_qs, u"ra"_qs,
        u"re"_qs,  u"sa"_qs,  u"se"_qs,  u"ta"_qs, u"te"_qs, u"ya"_qs, u"ye"_qs, u"da"_qs,
        u"de"_qs,  u"ba"_qs,  u"be"_qs,  u"ga"_qs, u"ge"_qs, u"ha"_qs, u"he"_qs, u"va"_qs,
        u"ve"_qs,  u"za"_qs,  u"ze"_qs,  u"pa"_qs, u"pe"_qs, u"fa"_qs, u"fe"_qs, u"ca"_qs,
        u"ce"_qs,  u"ja"_qs,  u"ar"_qs,  u"er"_qs, u"ır"_qs, u"ir"_qs, u"or"_qs, u"ör"_qs,
        u"ur"_qs,  u"ür"_qs,  u"an"_qs,  u"en"_qs, u"ın"_qs, u"in"_qs, u"al"_qs, u"el"_qs,
        u"tap"_qs, u"lık"_qs, u"lik"_qs, u"çı"_qs, u"cı"_qs, u"iş"_qs, u"üç"_qs, u"öz"_qs};
    return list;
}

QString headword(QRandomGenerator& random)
{
    // Two to four syllables mostly, sometimes a second word: 3 to 20 letters, like a dictionary.
    static const int weights[] = {1, 4, 6, 4, 2, 1};
    int count = 1;
    // Walks the cumulative weights, which sum to 18: count c comes out with chance weights[c - 1]
    // / 18. For example, pick 7 drops to 6 after the first band and to 2 after the second, then
    // stops at 3 syllables. The count < 6 guard ends the walk at the table's last entry.
    for (int pick = int(random.bounded(18)); pick >= weights[count - 1] && count < 6;
         pick -= weights[count - 1])
        ++count;
    QString word;
    for (int i = 0; i < count; ++i)
        word += syllables().at(int(random.bounded(syllables().size())));
    // One headword in twelve gets a second word: a syllable followed by "mak".
    if (random.bounded(12) == 0)
        word += u' ' + syllables().at(int(random.bounded(syllables().size()))) + u"mak"_qs;
    // One in ten is all upper case, two in ten have only the first letter raised, and the rest
    // stay as built.
    switch (random.bounded(10)) {
    case 0:
        return word.toUpper();
    case 1:
    case 2:
        return word.front().toUpper() + word.mid(1);
    default:
        return word;
    }
}

// RTF escapes for the Turkish letters in code page 1254.
QString rtfText(const QString& text)
{
    // Characters outside the switch are appended as they are.
    QString out;
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'ç':
            out += u"\\'e7"_qs;
            break;
        case u'Ç':
            out += u"\\'c7"_qs;
            break;
        case u'ğ':
            out += u"\\'f0"_qs;
            break;
        case u'Ğ':
            out += u"\\'d0"_qs;
            break;
        case u'ı':
            out += u"\\'fd"_qs;
            break;
        case u'İ':
            out += u"\\'dd"_qs;
            break;
        case u'ö':
            out += u"\\'f6"_qs;
            break;
        case u'Ö':
            out += u"\\'d6"_qs;
            break;
        case u'ş':
            out += u"\\'fe"_qs;
            break;
        case u'Ş':
            out += u"\\'de"_qs;
            break;
        case u'ü':
            out += u"\\'fc"_qs;
            break;
        case u'Ü':
            out += u"\\'dc"_qs;
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString description(QRandomGenerator& random, const QString& word)
{
    QString body;
    // bounded(n) gives 0 to n - 1, so there are 2 to 5 sentences of 4 to 11 lower-case headwords
    // each.
    const int sentences = 2 + int(random.bounded(4));
    for (int s = 0; s < sentences; ++s) {
        QStringList words;
        const int length = 4 + int(random.bounded(8));
        for (int w = 0; w < length; ++w)
            words.append(headword(random).toLower());
        body += rtfText(words.join(u' ')) + u".\\par\n"_qs;
    }
    // The header declares code page 1254 to match rtfText's escapes. The headword comes first,
    // bold and in colour 1 of the colour table, on a paragraph of its own, followed by the body.
    return u"{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset162 Tahoma;}}"
           "{\\colortbl;\\red0\\green0\\blue128;}\\viewkind4\\uc1\\pard\\f0\\fs20 "
           "{\\b\\cf1 "_qs +
           rtfText(word) + u"}\\par\n"_qs + body + u"}"_qs;
}

QByteArray picture(QRandomGenerator& random)
{
    // A 24-bit bitmap of 24 x 24 pixels: file header, information header, pixels.
    const int side = 24;
    const int stride = side * 3;
    // 54 is the 14-byte file header plus the 40-byte information header. A row of 24 pixels × 3
    // bytes is 72 bytes, already a multiple of four, so no row padding is needed. The total is 54
    // + 72 × 24 = 1782 bytes.
    QByteArray bmp(54 + stride * side, '\0');
    // Writes v little-endian, lowest byte first.
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, std::uint32_t(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, side);
    put32(22, side);
    // One plane and 24 bits per pixel. Every header field not set here stays zero from the fill.
    bmp[26] = 1;
    bmp[28] = 24;
    // Every pixel byte is random.
    for (int i = 54; i < bmp.size(); ++i)
        bmp[i] = char(random.bounded(256));
    return bmp;
}

} // namespace

void makeDictionary(const QString& path, const QString& table, int rows, std::uint32_t seed)
{
    QRandomGenerator random(seed);
    SqliteDb db(path, SqliteDb::Access::Create);
    // Crash safety is traded for speed; the same content can be made again from the seed.
    db.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
    db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    Schema::createDictionaryTable(db, table);
    SqliteTransaction transaction(db);
    SqliteStatement insert = db.prepare(
        QStringLiteral("INSERT INTO %1 (f_kelime, f_tur, f_aciklama, f_resim) VALUES (?, ?, ?, ?)")
            .arg(quoteIdentifier(table)));
    for (int i = 0; i < rows; ++i) {
        const QString word = headword(random);
        insert.bindText(1, word);
        insert.bindText(2, QStringLiteral("isim"));
        insert.bindText(3, description(random, word));
        // Column 4 is bound on every row, NULL or a picture. reset keeps bindings, so no earlier
        // row's blob can carry over.
        if (random.bounded(50) == 0)
            insert.bindBlob(4, picture(random));
        else
            insert.bindNull(4);
        insert.step();
        insert.reset();
    }
    transaction.commit();
}

} // namespace BenchData
