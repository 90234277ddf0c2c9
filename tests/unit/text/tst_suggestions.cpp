#include "data/DbConnection.h"
#include "data/FoldedHeadwords.h"
#include "tests/support/FixtureDatabase.h"
#include "text/Suggestions.h"
#include "text/WordCounts.h"

#include <QFile>
#include <QMap>
#include <QtTest>

#include <QRegularExpression>

#include <map>
#include <memory>

#include <zlib.h>

using namespace Qt::StringLiterals;

namespace {

const QString kTable = u"t_kavrel_turkce_ingilizce"_s;
const QString kOtherTable = u"t_kavrel_ingilizce_turkce"_s;
// How many of the first proposals a reader looks at.
constexpr int Shown = 3;

QStringList linesOf(const QString& name)
{
    QFile file(QStringLiteral(KAVREL_LOOKUP_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!line.isEmpty() && !line.startsWith(u'#'))
            lines.append(line);
    }
    return lines;
}

// The single Turkish words among the translations of FreeDict's English-Turkish dictionary: tens
// of thousands of real words, many of them inflected or derived, that stand in the way of a
// wrong analysis.
QStringList freeDictTurkishWords()
{
    const QByteArray path = "/usr/share/dictd/freedict-eng-tur.dict.dz";
    gzFile file = gzopen(path.constData(), "rb");
    if (!file)
        qFatal("cannot read %s", path.constData());
    QByteArray text;
    char buffer[65536];
    for (int read = 0; (read = gzread(file, buffer, sizeof buffer)) > 0;)
        text.append(buffer, read);
    gzclose(file);
    const QRegularExpression sense(u"^\\d+\\. "_s);
    const QRegularExpression labels(u"\\([^)]*\\)"_s);
    const QRegularExpression word(u"^[a-zçğıöşüâîû]+$"_s);
    QStringList words;
    for (QString line : QString::fromUtf8(text).split(u'\n')) {
        if (!line.contains(sense))
            continue;
        line.remove(sense).remove(labels);
        for (const QString& part : line.split(QRegularExpression(u"[,;.:]"_s))) {
            const QString trimmed = part.trimmed();
            if (trimmed.contains(word))
                words.append(trimmed);
        }
    }
    words.removeDuplicates();
    return words;
}

// A dictionary of Turkish headwords, and one of other words beside it.
class Dictionary {
public:
    explicit Dictionary(const QStringList& headwords = {})
    {
        m_fixture.createTable(kTable);
        m_fixture.createTable(kOtherTable);
        m_fixture.insertWords(kTable, linesOf(u"headwords.txt"_s));
        m_fixture.insertWords(kTable, headwords);
        m_fixture.insertWords(kTable, {u"Kitap"_s, u"kas"_s, u"yaz"_s, u"yazı"_s});
        m_fixture.insertWords(kOtherTable, {u"kitapçık"_s, u"kiler"_s, u"ışıklar"_s, u"evet"_s});
        m_connection.setPath(m_fixture.path());
        m_connection.setReadOnly(true);
        m_connection.open();
    }

    QStringList suggest(const QString& word, int limit = 10, const QString& table = kTable,
                        const WordCounts* counts = nullptr)
    {
        std::unique_ptr<const FoldedHeadwords>& headwords = m_headwords[table];
        if (!headwords)
            headwords = std::make_unique<const FoldedHeadwords>(m_connection.headwordIndex(table));
        return Suggestions::of(*headwords, word, limit, {.counts = counts});
    }

private:
    FixtureDatabase m_fixture;
    DbConnection m_connection;
    std::map<QString, std::unique_ptr<const FoldedHeadwords>> m_headwords;
};

} // namespace

class TestSuggestions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void best_data();
    void best();
    void order_data();
    void order();
    void orderBesideOtherHeadwords_data();
    void orderBesideOtherHeadwords();
    void byFrequency_data();
    void byFrequency();
    void none_data();
    void none();
    void typosOnlyWhenNothingBetter();
    void atMostTheLimit_data();
    void atMostTheLimit();
    void onlyTheChosenDictionary();
    void testSet_data();
    void testSet();

private:
    std::unique_ptr<Dictionary> m_dictionary;
};

void TestSuggestions::initTestCase()
{
    m_dictionary = std::make_unique<Dictionary>();
}

void TestSuggestions::cleanupTestCase()
{
    m_dictionary.reset();
}

void TestSuggestions::best_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("first");
    QTest::newRow("a headword") << u"kalem"_s << u"kalem"_s;
    QTest::newRow("a headword in capitals") << u"KALEM"_s << u"kalem"_s;
    QTest::newRow("Turkish capitals") << u"IŞIK"_s << u"ışık"_s;
    QTest::newRow("spaces around") << u"  kalem "_s << u"kalem"_s;
    QTest::newRow("ASCII letters") << u"isik"_s << u"ışık"_s;
    QTest::newRow("ASCII capitals") << u"ISIK"_s << u"ışık"_s;
    QTest::newRow("circumflex left out") << u"ruzgar"_s << u"rüzgâr"_s;
    QTest::newRow("an inflection") << u"kitaplarımızdan"_s << u"kitap"_s;
    QTest::newRow("an inflection typed in ASCII") << u"kitaplarimizdan"_s << u"kitap"_s;
    QTest::newRow("a verb form") << u"okuyacaklar"_s << u"okumak"_s;
    QTest::newRow("a proper name with its suffixes") << u"Ankara'ya"_s << u"Ankara"_s;
    QTest::newRow("a typo") << u"kitpa"_s << u"kitap"_s;
    QTest::newRow("a typo typed in ASCII") << u"agca"_s << u"ağaç"_s;
}

void TestSuggestions::best()
{
    QFETCH(QString, word);
    QFETCH(QString, first);
    const QStringList found = m_dictionary->suggest(word);
    QVERIFY2(!found.isEmpty(), qPrintable(word));
    QCOMPARE(found.first(), first);
    QCOMPARE(found.count(first), 1);
}

void TestSuggestions::order_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("start");
    // The word as typed, then its other case forms, then the same letters with Turkish marks.
    QTest::newRow("same word first, then the other case form")
        << u"Kitap"_s << QStringList{u"Kitap"_s, u"kitap"_s};
    QTest::newRow("a headword ahead of what it might be inflected from")
        << u"yazı"_s << QStringList{u"yazı"_s, u"yaz"_s};
    QTest::newRow("Turkish letters ahead of inflections")
        << u"kaş"_s << QStringList{u"kaş"_s, u"kas"_s};
}

void TestSuggestions::order()
{
    QFETCH(QString, word);
    QFETCH(QStringList, start);
    const QStringList found = m_dictionary->suggest(word);
    QVERIFY2(found.size() >= start.size(), qPrintable(found.join(u' ')));
    QCOMPARE(found.mid(0, start.size()), start);
}

void TestSuggestions::orderBesideOtherHeadwords_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("start");
    // A reader who types ğ means it, even where the plainer analysis (ağac-ı) reads no ğ.
    QTest::newRow("the letters as typed ahead of a twin without marks")
        << QStringList{u"agaç"_s} << u"ağacı"_s << QStringList{u"ağaç"_s, u"agaç"_s};
    // A reader who types ı means it: kitabi has other marks than those typed.
    QTest::newRow("an inflection ahead of a headword with other marks")
        << QStringList{u"kitabi"_s} << u"kitabı"_s
        << QStringList{u"kitap"_s, u"Kitap"_s, u"kitabi"_s};
    // A dictionary prints a noun in the singular.
    QTest::newRow("a noun ahead of its plural")
        << QStringList{u"kitaplar"_s} << u"kitaplarımızdan"_s
        << QStringList{u"kitap"_s, u"Kitap"_s, u"kitaplar"_s};
    QTest::newRow("the same typed in ASCII") << QStringList{u"kitaplar"_s} << u"kitaplarimizdan"_s
                                             << QStringList{u"kitap"_s, u"Kitap"_s, u"kitaplar"_s};
    // A derivation is a likelier reading than an inflection only when nothing else reads the word.
    QTest::newRow("an inflection ahead of a derivation")
        << QStringList{u"ağa"_s} << u"ağacı"_s << QStringList{u"ağaç"_s, u"ağa"_s};
    // A possessive ending may be the end of a stem: öğretmen is no öğretme-n.
    QTest::newRow("a noun that ends as a possessive would")
        << QStringList{u"öğretme"_s} << u"öğretmenim"_s << QStringList{u"öğretmen"_s};
    // A derivation makes another word: gözlük is not an inflection of göz.
    QTest::newRow("a derived word ahead of its root")
        << QStringList() << u"gözlükler"_s << QStringList{u"gözlük"_s, u"göz"_s};
    // A bare verb stem is the imperative: the dictionary prints the verb as its infinitive.
    QTest::newRow("a bare verb stem")
        << QStringList{u"bab"_s} << u"bak"_s << QStringList{u"bakmak"_s};
    QTest::newRow("an imperative that reads as a noun's inflection")
        << QStringList{u"iz"_s} << u"izle"_s << QStringList{u"izlemek"_s};
    QTest::newRow("an imperative that reads as a causative")
        << QStringList{u"kaldırmak"_s, u"kalmak"_s} << u"kaldır"_s
        << QStringList{u"kaldırmak"_s, u"kalmak"_s};
    QTest::newRow("an imperative typed in ASCII")
        << QStringList{u"kaldırmak"_s, u"kalmak"_s} << u"kaldir"_s
        << QStringList{u"kaldırmak"_s, u"kalmak"_s};
    QTest::newRow("a headword, then the verb that it is the stem of")
        << QStringList{u"bak"_s} << u"bak"_s << QStringList{u"bak"_s, u"bakmak"_s};
    // The pronouns o, bu and şu take an n before their cases and plural; ben and sen have bana
    // and sana.
    QTest::newRow("a demonstrative's plural genitive")
        << QStringList{u"bu"_s, u"bunlar"_s} << u"bunların"_s << QStringList{u"bu"_s, u"bunlar"_s};
    QTest::newRow("a pronoun's dative ahead of a noun's")
        << QStringList{u"o"_s, u"on"_s} << u"ona"_s << QStringList{u"o"_s, u"on"_s};
    QTest::newRow("a pronoun's genitive")
        << QStringList{u"o"_s, u"on"_s} << u"onun"_s << QStringList{u"o"_s, u"on"_s};
    QTest::newRow("a pronoun's irregular dative")
        << QStringList{u"ben"_s, u"ban"_s} << u"bana"_s << QStringList{u"ben"_s};
    QTest::newRow("a pronoun's accusative ahead of a word with other marks")
        << QStringList{u"siz"_s, u"sızı"_s} << u"sizi"_s << QStringList{u"siz"_s, u"sızı"_s};
    QTest::newRow("a pronoun's genitive typed in ASCII")
        << QStringList{u"siz"_s, u"sızı"_s} << u"sizin"_s << QStringList{u"siz"_s, u"sızı"_s};
    // A compound written together that the dictionary writes apart, and the other way round.
    QTest::newRow("written together, printed apart")
        << QStringList{u"tam sayı"_s} << u"tamsayı"_s << QStringList{u"tam sayı"_s};
    QTest::newRow("written apart, printed together")
        << QStringList{u"tamsayı"_s} << u"tam sayı"_s << QStringList{u"tamsayı"_s};
    QTest::newRow("written together in ASCII")
        << QStringList{u"tam sayı"_s} << u"tamsayi"_s << QStringList{u"tam sayı"_s};
    QTest::newRow("written together and inflected")
        << QStringList{u"tam sayı"_s} << u"tamsayılar"_s << QStringList{u"tam sayı"_s};
    // A dropped vowel and a softened consonant together (kayıt, kaydı) are rarer than a suffix.
    QTest::newRow("a dropped vowel with softening")
        << QStringList{u"kaymak"_s, u"kayıt"_s} << u"kaydı"_s
        << QStringList{u"kaymak"_s, u"kayıt"_s};
}

void TestSuggestions::orderBesideOtherHeadwords()
{
    QFETCH(QStringList, added);
    QFETCH(QString, word);
    QFETCH(QStringList, start);
    Dictionary dictionary(added);
    const QStringList found = dictionary.suggest(word);
    QCOMPARE(found.mid(0, start.size()), start);
}

void TestSuggestions::byFrequency_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("start");
    // A headword that is a slip of the source (bolüm) comes after the word as the text spells it.
    QTest::newRow("the word of the text ahead of a slip")
        << QStringList{u"bolüm"_s, u"bölüm"_s} << u"Bölüm: bir bölümü, iki BÖLÜM."_s << u"bolum"_s
        << QStringList{u"bölüm"_s, u"bolüm"_s};
    QTest::newRow("the inflection of the word of the text ahead of a slip's")
        << QStringList{u"onceki"_s, u"önceki"_s} << u"önceki gün, önceki yıl"_s << u"oncekinden"_s
        << QStringList{u"önceki"_s, u"onceki"_s};
    QTest::newRow("a slip that the text makes too, less often")
        << QStringList{u"onceki"_s, u"önceki"_s} << u"önceki gün, onceki yıl, önceki ay"_s
        << u"oncekinden"_s << QStringList{u"önceki"_s, u"onceki"_s};
    // A word that the text spells as typed is meant so, not as a headword with the marks left out.
    QTest::newRow("a pronoun's accusative ahead of a word with the marks left out")
        << QStringList{u"siz"_s, u"sızı"_s} << u"sizi ve bizi, sizi"_s << u"sizi"_s
        << QStringList{u"siz"_s, u"sızı"_s};
    QTest::newRow("the marks left out, as the text spells the word")
        << QStringList{u"ışık"_s} << u"ışık ışık"_s << u"isik"_s << QStringList{u"ışık"_s};
    QTest::newRow("a pronoun ahead of a commoner twin")
        << QStringList{u"sen"_s, u"şen"_s} << u"şen şen sen"_s << u"seni"_s
        << QStringList{u"sen"_s, u"şen"_s};
    // The counts only break ties: a reader who types the marks means them.
    QTest::newRow("marks as typed ahead of a commoner word")
        << QStringList() << u"kas kas kas"_s << u"kaş"_s << QStringList{u"kaş"_s, u"kas"_s};
    // Typed without marks, a headword spelt so is the word only when the text spells it so.
    QTest::newRow("the text's spelling ahead of a headword spelt as typed in ASCII")
        << QStringList{u"satir"_s, u"satır"_s} << u"bir satır, iki satır, satir"_s << u"satir"_s
        << QStringList{u"satır"_s, u"satir"_s};
    QTest::newRow("a headword spelt as typed in ASCII that the text uses so")
        << QStringList{u"satir"_s, u"satır"_s} << u"satir satir satır"_s << u"satir"_s
        << QStringList{u"satir"_s};
    // Of two close analyses, the one whose headword the text uses more.
    QTest::newRow("a common noun's plural ahead of a rare verb's aorist")
        << QStringList{u"dosya"_s, u"dosyalamak"_s}
        << u"dosya dosya dosya dosya dosya dosya dosya dosya dosyalamak"_s << u"dosyalar"_s
        << QStringList{u"dosya"_s, u"dosyalamak"_s};
    QTest::newRow("a rare noun's plural after a common verb's aorist")
        << QStringList{u"dosya"_s, u"dosyalamak"_s}
        << u"dosyalamak dosyalamak dosyalamak dosyalamak dosyalamak dosya"_s << u"dosyalar"_s
        << QStringList{u"dosyalamak"_s, u"dosya"_s};
    // A verbal noun in -mA gives way to its verb when the text uses the verb more.
    QTest::newRow("a verbal noun after its commoner verb")
        << QStringList{u"olma"_s, u"olmak"_s} << u"olmak olmak olma"_s << u"olmasına"_s
        << QStringList{u"olmak"_s};
    QTest::newRow("a noun in -mA that the text uses more than its verb")
        << QStringList{u"uygulama"_s, u"uygulamak"_s} << u"uygulama uygulama uygulamak"_s
        << u"uygulamaları"_s << QStringList{u"uygulama"_s, u"uygulamak"_s};
}

void TestSuggestions::byFrequency()
{
    QFETCH(QStringList, added);
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(QStringList, start);
    Dictionary dictionary(added);
    const WordCounts counts = WordCounts::of(text.toStdU16String());
    const QStringList found = dictionary.suggest(word, 10, kTable, &counts);
    QCOMPARE(found.mid(0, start.size()), start);
}

void TestSuggestions::none_data()
{
    QTest::addColumn<QString>("word");
    QTest::newRow("empty") << QString();
    QTest::newRow("blank") << u" \t"_s;
    QTest::newRow("far from every headword") << u"qqqzzz"_s;
    QTest::newRow("more than one typo") << u"ktpaa"_s;
}

void TestSuggestions::none()
{
    QFETCH(QString, word);
    QCOMPARE(m_dictionary->suggest(word), QStringList());
}

void TestSuggestions::typosOnlyWhenNothingBetter()
{
    // «kita» is a headword, one letter from «kitap»: the typo reading is not offered beside it.
    QCOMPARE(m_dictionary->suggest(u"kita"_s), QStringList{u"kita"_s});
    // «bala» is «bal» in the dative, and one letter from «baba».
    const QStringList found = m_dictionary->suggest(u"bala"_s);
    QCOMPARE(found.value(0), u"bal"_s);
    QVERIFY2(!found.contains(u"baba"_s), qPrintable(found.join(u' ')));
}

void TestSuggestions::atMostTheLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
    QTest::newRow("none") << 0;
}

void TestSuggestions::atMostTheLimit()
{
    QFETCH(int, limit);
    // «kaz» is one letter from kaş, kar, kız, az and more.
    const QStringList all = m_dictionary->suggest(u"kaz"_s, 100);
    QVERIFY2(all.size() > 2, qPrintable(all.join(u' ')));
    QCOMPARE(m_dictionary->suggest(u"kaz"_s, limit), all.mid(0, limit));
}

void TestSuggestions::onlyTheChosenDictionary()
{
    // «kitapçık» and «ışıklar» are headwords of the other table only.
    QVERIFY(!m_dictionary->suggest(u"kitapcik"_s).contains(u"kitapçık"_s));
    QVERIFY(!m_dictionary->suggest(u"ışıklar"_s).contains(u"ışıklar"_s));
    QCOMPARE(m_dictionary->suggest(u"ışıklar"_s).value(0), u"ışık"_s);
    QCOMPARE(m_dictionary->suggest(u"ışıklar"_s, 10, kOtherTable).value(0), u"ışıklar"_s);
    QVERIFY(!m_dictionary->suggest(u"kitabı"_s, 10, kOtherTable).contains(u"kitap"_s));
}

void TestSuggestions::testSet_data()
{
    QTest::addColumn<bool>("withFreeDictWords");
    QTest::newRow("everyday words") << false;
    QTest::newRow("with FreeDict's Turkish words") << true;
}

void TestSuggestions::testSet()
{
    // Typed forms of everyday words, each with the headword that a reader looks for, by kind.
    QFETCH(bool, withFreeDictWords);
    Dictionary dictionary(withFreeDictWords ? freeDictTurkishWords() : QStringList());
    QVERIFY(!withFreeDictWords || dictionary.suggest(u"sapiklik"_s).contains(u"sapıklık"_s));
    QMap<QString, QPair<int, int>> hits;
    QStringList missed;
    int found = 0;
    const QStringList pairs = linesOf(u"pairs.tsv"_s);
    QVERIFY(pairs.size() >= 100);
    for (const QString& line : pairs) {
        const QStringList fields = line.split(u'\t');
        QCOMPARE(fields.size(), 3);
        const QStringList shown = dictionary.suggest(fields[1], Shown);
        const bool hit = shown.contains(fields[2]);
        auto& [kindHits, kindCount] = hits[fields[0]];
        kindHits += hit ? 1 : 0;
        ++kindCount;
        found += hit ? 1 : 0;
        if (!hit)
            missed.append(u"%1 → %2 (%3)"_s.arg(fields[1], fields[2], shown.join(u", ")));
    }
    for (auto it = hits.cbegin(); it != hits.cend(); ++it)
        qInfo("%-10s %3d of %3d", qPrintable(it.key()), it->first, it->second);
    qInfo("%-10s %3d of %3d (%.1f %%)", "all", found, int(pairs.size()),
          100.0 * found / pairs.size());
    for (const QString& miss : missed)
        qInfo("missed: %s", qPrintable(miss));
    QVERIFY2(found * 100 >= 95 * pairs.size(), qPrintable(missed.join(u"; ")));
}

QTEST_GUILESS_MAIN(TestSuggestions)
#include "tst_suggestions.moc"
