/*
 * Unit tests for the sample database builder and the helpers it is built from: dictd base-64
 * numbers and definition parsing, headword mending, splitting Turkish senses into words, reversing
 * English-Turkish entries, composing descriptions, RTF output, graphic headers and whole builds.
 * The anonymous-namespace helpers write dictd fixtures into a temporary directory, as a
 * tab-separated index plus a gzip-compressed dict, and read built tables back through SqliteDb.
 * Each data-driven slot pairs with a "_data" slot that declares columns and adds rows, and QTest
 * runs the slot once per row. The build tests write fixture dictionaries and Hunspell files, run
 * SampleDb::build, then check tables, counts, rows and repair counters, and that no ".tmp" file is
 * left behind. buildFromFreeDict runs against real FreeDict data found through OutsideData.
 */
#include "data/Catalogue.h"
#include "data/EngineError.h"
#include "data/Sqlite.h"
#include "programs/dictd/Dictd.h"
#include "programs/sampledb/GraphicHeader.h"
#include "programs/sampledb/Headwords.h"
#include "programs/sampledb/Reversal.h"
#include "programs/sampledb/RtfWriter.h"
#include "programs/sampledb/SampleDbBuilder.h"
#include "programs/sampledb/TurkishEntries.h"
#include "tests/support/OutsideData.h"
#include "tests/unit/programs/sampledb/HunspellFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace {

// The two dictionary tables, named here because several checks single them out; allRows itself
// walks every table in Catalogue::tables().
const QString turEngTable = QStringLiteral("t_kavrel_turkce_ingilizce");
const QString engTurTable = QStringLiteral("t_kavrel_ingilizce_turkce");

// Compresses the whole buffer in one deflate call; returns an empty array if zlib cannot start or
// the stream does not end.
QByteArray gzip(const QByteArray& data)
{
    z_stream stream{};
    // Adding 16 to MAX_WBITS makes zlib write a gzip header and trailer instead of a zlib wrapper,
    // so the result reads as a .gz stream.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound gives the largest output this input can need, and 32 more bytes of slack are
    // added, so a single Z_FINISH call has room to finish the stream.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int rc = deflate(&stream, Z_FINISH);
    // total_out is what deflate actually wrote, so the unused tail of the oversized buffer is cut
    // off.
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return rc == Z_STREAM_END ? out : QByteArray();
}

// Writes a non-negative number in dictd's base-64 digits, most significant digit first. For 64,
// the first pass prepends digits[0] 'A' and leaves 1; the second prepends 'B', giving "BA". The
// do-while makes 0 come out as "A" rather than empty.
QString encodeNumber(qint64 value)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QString out;
    do {
        out.prepend(QLatin1Char(digits[value % 64]));
        value /= 64;
    } while (value > 0);
    return out;
}

// True only when the file opens for writing and every byte is written; an empty array counts as
// written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Writes "<base>.index" and "<base>.dict.dz" holding the given headwords and definitions.
bool writeDictd(const QString& base, const QList<std::pair<QString, QString>>& entries)
{
    // Definitions are concatenated into one dict buffer. Each index line records where its
    // definition starts in the uncompressed dict and how many UTF-8 bytes it takes.
    QByteArray dict;
    QString index;
    for (const auto& [headword, definition] : entries) {
        const QByteArray bytes = definition.toUtf8();
        // The offset is taken before the definition is appended, so the first entry starts at "A".
        // For "kuş\nbird\n" the length is 10 bytes, not 9 characters, because ş takes two bytes;
        // it is written as "K".
        index += QStringLiteral("%1\t%2\t%3\n")
                     .arg(headword, encodeNumber(dict.size()), encodeNumber(bytes.size()));
        dict += bytes;
    }
    // The whole dict goes into one gzip stream under the ".dict.dz" name.
    return writeFile(base + QStringLiteral(".index"), index.toUtf8()) &&
           writeFile(base + QStringLiteral(".dict.dz"), gzip(dict));
}

// Four entries each, after an information entry that the builder must skip; the
// English-Turkish one then has one whose Turkish word is a Turkish-English headword, four with
// headwords to mend and two whose Turkish words are misspelt: one of a Turkish-English headword,
// one garbled.
bool writeFixtureDictionaries(const QString& dir)
{
    // Both files open with the same information entry, which the builder has to skip in each.
    const auto info = std::pair{QStringLiteral("00databaseshort"), QStringLiteral("Fixture\n")};
    // "ırmak" is defined as "Irmak", and the Turkish-English rows expect "Irmak". "{wood}"
    // exercises RTF brace escaping, and "kuş" is the Turkish word that fowl lists twice, once
    // plainly and once under "(eski)".
    return writeDictd(dir + QStringLiteral("/freedict-tur-eng"),
                      {info,
                       {u"ağaç"_s, u"ağaç /aːˈatʃ/ <n>\n1. tree\n2. {wood}\n"_s},
                       {u"kuş"_s, u"kuş\nbird\n"_s},
                       {u"ırmak"_s, u"Irmak /ɯɾmˈak/\nriver\n"_s},
                       {u"satır"_s, u"satır\nline\n"_s}}) &&
           writeDictd(dir + QStringLiteral("/freedict-eng-tur"),
                      {info,
                       {u"book"_s, u"book /bˈʊk/\n1. kitap\n2. defter\n"_s},
                       {u"fowl"_s, u"fowl /fˈaʊl/\n1. kuş\n2. (eski) tavuk, kuş\n"_s},
                       {u"ice"_s, u"ice /ˈaɪs/\nbuz\n"_s},
                       {u"water"_s, u"water /wˈɔːtə/ <v>\nsulamak\n"_s},
                       {u"jail ýng gaol"_s, u"jail, (ýng.) gaol /dʒˈeɪl/\n1. cezaevi\n"_s},
                       {u"ear1"_s, u"ear(1) /ˈiə/\n1. kulak\n"_s},
                       {u"ear2"_s, u"ear(2) /ˈiə/\n1. başak\n"_s},
                       {u"cheers "_s, u"cheers\nşerefe\n"_s},
                       {u"row"_s, u"row\n1. satir\n"_s},
                       {u"printed"_s, u"printed\n1. basılmlş\n"_s}});
}

// The first four bytes of the graphic header, as graphicHeader_data shows them; a 32-bit
// little-endian length of the bitmap follows them.
QByteArray graphicHeaderStart()
{
    return QByteArray::fromHex("01000001");
}

// The pattern has to escape "_" because LIKE treats it as a one-character wildcard; escaped, the
// query matches only names that really begin with "t_".
QStringList tablesInFile(const SqliteDb& db)
{
    QStringList names;
    SqliteStatement query = db.prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 't\\_%' "
                       "ESCAPE '\\'"));
    while (query.step())
        names.append(query.text(0));
    return names;
}

// quoteIdentifier is used because a table name cannot be bound as a parameter. count(*) always
// yields one row, so a single step is enough.
qint64 rowCount(const SqliteDb& db, const QString& table)
{
    SqliteStatement query =
        db.prepare(QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(table)));
    query.step();
    return query.integer(0);
}

// One row of any catalogue table, tagged with its table; the defaulted == compares every field,
// picture bytes included, so two builds can be compared whole.
struct Row {
    QString table;
    QString word;
    QString type;
    QString description;
    QByteArray picture;

    bool operator==(const Row&) const = default;
};

// Tables come in Catalogue::tables() order and rows in id order, so the same database always
// yields the same list and the rebuild check can compare with ==.
QList<Row> allRows(const SqliteDb& db)
{
    QList<Row> rows;
    for (const QString& table : Catalogue::tables()) {
        SqliteStatement query = db.prepare(
            QStringLiteral("SELECT f_kelime, f_tur, f_aciklama, f_resim FROM %1 ORDER BY id")
                .arg(quoteIdentifier(table)));
        while (query.step())
            rows.append({table, query.text(0), query.text(1), query.text(2), query.bytes(3)});
    }
    return rows;
}

// A Turkish word and its labels as "word|label|label".
QStringList flattened(const QList<SampleDb::TurkishWord>& words)
{
    // For example, "darağacı" with labels {"eski"} becomes "darağacı|eski", and a word with no
    // labels stays bare.
    QStringList out;
    for (const SampleDb::TurkishWord& word : words)
        out.append((QStringList{word.word} + word.labels).join(u'|'));
    return out;
}

} // namespace

// Each "_data" slot fills the columns read by the slot of the same name; the remaining slots run
// once.
class TestSampleDb : public QObject {
    Q_OBJECT

private slots:
    void dictdNumber_data();
    void dictdNumber();
    void parseDefinition_data();
    void parseDefinition();
    void mendHeadword_data();
    void mendHeadword();
    void turkishWords_data();
    void turkishWords();
    void senseLines_data();
    void senseLines();
    void describe_data();
    void describe();
    void reversal();
    void rtfDocument();
    void graphicHeader_data();
    void graphicHeader();
    void buildFromFixture();
    void buildFailures_data();
    void buildFailures();
    void buildFromFreeDict();
};

void TestSampleDb::dictdNumber_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<qint64>("expected"); // -1: rejected

    QTest::newRow("A") << u"A"_s << qint64(0);
    QTest::newRow("B") << u"B"_s << qint64(1);
    QTest::newRow("slash") << u"/"_s << qint64(63);
    QTest::newRow("plus") << u"+"_s << qint64(62);
    QTest::newRow("BA") << u"BA"_s << qint64(64);
    // "JJn" reads as J = 9, J = 9, n = 39 in base 64, so the value is 9·4096 + 9·64 + 39 = 37 479.
    QTest::newRow("digits") << u"JJn"_s << qint64(9 * 4096 + 9 * 64 + 39);
    // Ten "/" digits are ten 6-bit groups, all ones, which gives 2^60 − 1.
    QTest::newRow("ten digits") << u"//////////"_s << qint64((1LL << 60) - 1);
    QTest::newRow("empty") << QString() << qint64(-1);
    QTest::newRow("bad digit") << u"A-B"_s << qint64(-1);
    // The value here would only be 1, so the rejection rests on the eleven-digit length, not on
    // the size of the number.
    QTest::newRow("too long") << u"AAAAAAAAAAB"_s << qint64(-1);
}

void TestSampleDb::dictdNumber()
{
    QFETCH(QString, digits);
    QFETCH(qint64, expected);
    // value_or(-1) maps a rejected input, an empty optional, onto the -1 that the data rows use
    // for it.
    QCOMPARE(Dictd::decodeNumber(digits).value_or(-1), expected);
}

void TestSampleDb::parseDefinition_data()
{
    QTest::addColumn<QString>("indexHeadword");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("headword");
    QTest::addColumn<QString>("pronunciation");
    QTest::addColumn<QString>("partOfSpeech");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("pronunciation")
        << u"almanya"_s << u"Almanya /aɫmˈanja/\nGermany\n"_s << u"Almanya"_s << u"/aɫmˈanja/"_s
        << QString() << QStringList{u"Germany"_s};
    // Runs of spaces in a sense collapse to one and blank lines are dropped, while the headword
    // keeps the comma the index headword lacks.
    QTest::newRow("part of speech")
        << u"coition coitus"_s << u"coition, coitus /kˈɔɪʃən/ <n>\n1.  a  b\n\n2. c\n"_s
        << u"coition, coitus"_s << u"/kˈɔɪʃən/"_s << u"n"_s << QStringList{u"1. a b"_s, u"2. c"_s};
    QTest::newRow("plain headword line") << u"kuş"_s << u"Kuş\nbird\n"_s << u"Kuş"_s << QString()
                                         << QString() << QStringList{u"bird"_s};
    // The headword line is not usable as a headword here, so the index headword takes its place,
    // but the pronunciation on that line is still read.
    QTest::newRow("garbled line: the index's headword")
        << u"colloquial"_s << u"(colloq.)uial /kˈɒlɒk jˈuːɪəl/\n1. konuşma diline ait\n"_s
        << u"colloquial"_s << u"/kˈɒlɒk jˈuːɪəl/"_s << QString()
        << QStringList{u"1. konuşma diline ait"_s};
    QTest::newRow("comma inside a word: the index's headword")
        << u"actuary"_s << u"actuar,y /ˈæktʃʊəri/ <n>\naktüer\n"_s << u"actuary"_s
        << u"/ˈæktʃʊəri/"_s << u"n"_s << QStringList{u"aktüer"_s};
    QTest::newRow("apostrophe and hyphen kept")
        << u"aint"_s << u"ain't /eɪnt/\ndeğil\n"_s << u"ain't"_s << u"/eɪnt/"_s << QString()
        << QStringList{u"değil"_s};
    QTest::newRow("dotted capital kept")
        << u"istanbul"_s << u"İstanbul /istanbuɫ/\nIstanbul\n"_s << u"İstanbul"_s << u"/istanbuɫ/"_s
        << QString() << QStringList{u"Istanbul"_s};
    // A different word on the line gives way to the index headword, yet the part of speech is
    // kept.
    QTest::newRow("other word on the headword line")
        << u"kedi"_s << u"köpek <n>\ndog\n"_s << u"kedi"_s << QString() << u"n"_s
        << QStringList{u"dog"_s};
    QTest::newRow("no headword line") << u"su"_s << u"water\nliquid\n"_s << u"su"_s << QString()
                                      << QString() << QStringList{u"water"_s, u"liquid"_s};
    // A pronunciation with an extra slash is dropped while the part of speech after it is still
    // read.
    QTest::newRow("slashes inside the pronunciation: a part of speech alone")
        << u"kedi"_s << u"kedi /ke/di/ <n>\ncat\n"_s << u"kedi"_s << QString() << u"n"_s
        << QStringList{u"cat"_s};
    QTest::newRow("two parts of speech: the last one")
        << u"kedi"_s << u"kedi <n> <v>\ncat\n"_s << u"kedi"_s << QString() << u"v"_s
        << QStringList{u"cat"_s};
    // Text after the part of speech disqualifies the line, so it stays among the sense lines
    // unchanged.
    QTest::newRow("words after the part of speech: no headword line")
        << u"kedi"_s << u"kedi /kedi/ <n> cat\nx\n"_s << u"kedi"_s << QString() << QString()
        << QStringList{u"kedi /kedi/ <n> cat"_s, u"x"_s};
    QTest::newRow("pronunciation without its end: no headword line")
        << u"kedi"_s << u"Kedi /kedi\nx\n"_s << u"kedi"_s << QString() << QString()
        << QStringList{u"Kedi /kedi"_s, u"x"_s};
    QTest::newRow("no space before the part of speech: no headword line")
        << u"kedi"_s << u"Kedi /kedi/<n>\nx\n"_s << u"kedi"_s << QString() << QString()
        << QStringList{u"Kedi /kedi/<n>"_s, u"x"_s};
    QTest::newRow("headword of two words")
        << u"kedi köpek"_s << u"Kedi  Köpek /p/ <n>\nx\n"_s << u"Kedi Köpek"_s << u"/p/"_s << u"n"_s
        << QStringList{u"x"_s};
    QTest::newRow("blank lines before the headword line")
        << u"almanya"_s << u"\n \t\n  Almanya   /aɫmˈanja/\nGermany\n"_s << u"Almanya"_s
        << u"/aɫmˈanja/"_s << QString() << QStringList{u"Germany"_s};
    QTest::newRow("carriage returns") << u"kuş"_s << u"Kuş\r\nbird\r\n"_s << u"Kuş"_s << QString()
                                      << QString() << QStringList{u"bird"_s};
    QTest::newRow("empty definition")
        << u"kuş"_s << u"\n\n"_s << u"kuş"_s << QString() << QString() << QStringList();
    // A letter outside the Basic Multilingual Plane counts as two UTF-16 units; these two rows
    // show it neither breaks the headword match nor the index headword.
    QTest::newRow("letter beyond the basic plane on the line")
        << u"ab"_s << u"a\U0001D49Cb <n>\nx\n"_s << u"ab"_s << QString() << u"n"_s
        << QStringList{u"x"_s};
    QTest::newRow("letter beyond the basic plane in the index's headword")
        << u"a\U0001D49Cb"_s << u"Ab <n>\nx\n"_s << u"a\U0001D49Cb"_s << QString() << u"n"_s
        << QStringList{u"x"_s};
}

void TestSampleDb::parseDefinition()
{
    QFETCH(QString, indexHeadword);
    QFETCH(QString, text);
    const Dictd::Definition definition = Dictd::parseDefinition(indexHeadword, text);
    // QTEST compares against the column of that name in the current data row.
    QTEST(definition.headword, "headword");
    QTEST(definition.pronunciation, "pronunciation");
    QTEST(definition.partOfSpeech, "partOfSpeech");
    QTEST(definition.lines, "lines");
    // The headword alone, as the importer reads it.
    QTEST(Dictd::definedHeadword(indexHeadword, text), "headword");
}

void TestSampleDb::mendHeadword_data()
{
    QTest::addColumn<QString>("headword");
    QTest::addColumn<QString>("mended");
    // Each flag says which repair mendHeadword applied; buildFromFixture checks the builder's
    // totals of them.
    QTest::addColumn<bool>("codePage");
    QTest::addColumn<bool>("homographMark");
    QTest::addColumn<bool>("punctuation");
    QTest::addColumn<bool>("commaSpacing");

    QTest::newRow("sound") << u"book"_s << u"book"_s << false << false << false << false;
    QTest::newRow("Turkish letters")
        << u"ağaç ırmak İzmir"_s << u"ağaç ırmak İzmir"_s << false << false << false << false;
    // "ý" in the note becomes "İ" and the note gets its stop, giving "İng.".
    QTest::newRow("İng. note") << u"jail ýng gaol"_s << u"jail İng. gaol"_s << true << false
                               << false << false;
    QTest::newRow("İng. note with its stop, comma after a space")
        << u"odor , ýng. odour"_s << u"odor, İng. odour"_s << true << false << false << true;
    QTest::newRow("kıs. note") << u"pc kýs"_s << u"pc kıs."_s << true << false << false << false;
    // Inside an English word "ý" becomes a plain "i", not the dotless "ı" it stands for in Turkish
    // words.
    QTest::newRow("English i lower-cased the Turkish way")
        << u"idee fýxe"_s << u"idee fixe"_s << true << false << false << false;
    QTest::newRow("ýng inside a word")
        << u"surfing, surfrýdýng"_s << u"surfing, surfriding"_s << true << false << false << false;
    QTest::newRow("ş and ğ") << u"fiance eril fiancee diþil"_s << u"fiance eril fiancee dişil"_s
                             << true << false << false << false;
    // Capitals follow the same mapping: Ý to İ, Þ to Ş, Ð to Ğ.
    QTest::newRow("capitals") << u"ÝÞÐ"_s << u"İŞĞ"_s << true << false << false << false;
    // A digit right after letters, or after a space, is dropped as a homograph number, but "k2"
    // and "ga11" keep theirs; buildFromFreeDict checks the real data with GLOB patterns for these
    // shapes.
    QTest::newRow("homograph number") << u"ear1"_s << u"ear"_s << false << true << false << false;
    QTest::newRow("homograph number after a space")
        << u"earth 2"_s << u"earth"_s << false << true << false << false;
    QTest::newRow("name with a digit") << u"k2"_s << u"k2"_s << false << false << false << false;
    QTest::newRow("digits inside") << u"ga11"_s << u"ga11"_s << false << false << false << false;
    QTest::newRow("trailing comma")
        << u"atrabilious,"_s << u"atrabilious"_s << false << false << true << false;
    QTest::newRow("trailing space")
        << u"cheers "_s << u"cheers"_s << false << false << true << false;
    // A trailing comma or space is dropped, but a trailing full stop stays, as abbreviations need
    // it.
    QTest::newRow("abbreviation keeps its stop")
        << u"cf."_s << u"cf."_s << false << false << false << false;
    QTest::newRow("comma inside kept")
        << u"coition, coitus"_s << u"coition, coitus"_s << false << false << false << false;
    // A headword can take several repairs at once: here the comma goes, then the number before it.
    QTest::newRow("number, then comma")
        << u"echo 1,"_s << u"echo"_s << false << true << true << false;
    QTest::newRow("space before a comma")
        << u"draft , draught"_s << u"draft, draught"_s << false << false << false << true;
}

void TestSampleDb::mendHeadword()
{
    QFETCH(QString, headword);
    const SampleDb::MendedHeadword mended = SampleDb::mendHeadword(headword);
    QTEST(mended.text, "mended");
    QTEST(mended.codePage, "codePage");
    QTEST(mended.homographMark, "homographMark");
    QTEST(mended.punctuation, "punctuation");
    QTEST(mended.commaSpacing, "commaSpacing");
}

void TestSampleDb::turkishWords_data()
{
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("sense");
    QTest::addColumn<QStringList>("words");

    // Items split on commas or semicolons; a final stop goes and a repeated word is kept once.
    QTest::newRow("items") << u"book"_s << u"kitap, defter"_s
                           << QStringList{u"kitap"_s, u"defter"_s};
    QTest::newRow("semicolons and a final stop")
        << u"okay"_s << u"tamam; peki."_s << QStringList{u"tamam"_s, u"peki"_s};
    QTest::newRow("same word twice") << u"book"_s << u"kitap, kitap"_s << QStringList{u"kitap"_s};
    // A parenthesised label at the front applies to every item after it, and one after a word
    // applies to that word.
    QTest::newRow("sense labels on every item")
        << u"tree"_s << u"(eski) darağacı, çarmıh"_s
        << QStringList{u"darağacı|eski"_s, u"çarmıh|eski"_s};
    QTest::newRow("label with a space, three words")
        << u"tree"_s << u"(k. dili) çıkmaza sokmak"_s << QStringList{u"çıkmaza sokmak|k. dili"_s};
    QTest::newRow("two labels and a comma between")
        << u"mensa"_s << u"(Lat.), (huk.) ayrılık"_s << QStringList{u"ayrılık|Lat.|huk."_s};
    QTest::newRow("label after the word")
        << u"light"_s << u"inmek (at veya arabadan)"_s << QStringList{u"inmek|at veya arabadan"_s};
    // Parenthesised notes of English forms such as "(-ed veya -lit)" or "(better, best)" are
    // dropped rather than taken as labels.
    QTest::newRow("notes of English inflected forms dropped")
        << u"light"_s << u"(-ed veya -lit) (k. dili) yakmak, parlak (better, best)"_s
        << QStringList{u"yakmak|k. dili"_s, u"parlak|k. dili"_s};
    QTest::newRow("label without parentheses")
        << u"rot"_s << u"t. çürümek, bozulmak"_s << QStringList{u"çürümek|t."_s, u"bozulmak|t."_s};
    // Text after a full stop, a colon or a run-on English derived word is not glossing and yields
    // nothing.
    QTest::newRow("phrases after a full stop")
        << u"aback"_s << u"(den.) faça. taken aback şaşırmış."_s << QStringList{u"faça|den."_s};
    QTest::newRow("example after a colon, affixes")
        << u"a"_s << u"her bir, -de, -ne: twice a year senede iki  defa"_s
        << QStringList{u"her bir"_s};
    QTest::newRow("full stop inside a label does not end the gloss")
        << u"tree"_s << u"ağaca çıkarmak (k. dili), tırmanmak"_s
        << QStringList{u"ağaca çıkarmak|k. dili"_s, u"tırmanmak"_s};
    QTest::newRow("run-on derived word")
        << u"abate"_s << u"hükmü kalmamak abatement  azaltma, azaltılma"_s
        << QStringList{u"hükmü kalmamak"_s};
    QTest::newRow("run-on derived word with a stray parenthesis")
        << u"abase"_s << u"alçaltmak, gururunu kırmak  abasement(  alçaltma, alçalma."_s
        << QStringList{u"alçaltmak"_s, u"gururunu kırmak"_s};
    QTest::newRow("run-on derived word with a stress mark")
        << u"abdicate"_s << u"feragat etmek abdica'tion  tacını terk etme"_s
        << QStringList{u"feragat etmek"_s};
    QTest::newRow("run-on derived words joined by a comma")
        << u"resplendent"_s << u"parlak, göz alıcı resplendence, resplendency  parlaklık"_s
        << QStringList{u"parlak"_s, u"göz alıcı"_s};
    QTest::newRow("run-on derived word after a Turkish word and a comma")
        << u"abbot"_s << u"başrahip, kilise, abbotship  başrahiplik"_s
        << QStringList{u"başrahip"_s, u"kilise"_s};
    QTest::newRow("two spaces inside Turkish text")
        << u"abbot"_s << u"baş  rahip, başrahip"_s << QStringList{u"baş rahip"_s, u"başrahip"_s};
    QTest::newRow("unpaired parenthesis")
        << u"a"_s << u"bir, herhangi bir (ünsüzle başlayan"_s << QStringList{u"bir"_s};
    // References with "(bak.)", spelt-out abbreviations, affixes and Latin names yield no Turkish
    // words.
    QTest::newRow("reference") << u"abode"_s << u"(bak.) abide."_s << QStringList();
    QTest::newRow("reference inside an item")
        << u"snowman"_s << u"kardan adam, (bak.) yeti"_s << QStringList{u"kardan adam"_s};
    QTest::newRow("reference after a colon")
        << u"began"_s << u"(eski) began: (bak.) begin"_s << QStringList();
    QTest::newRow("abbreviation spelt out")
        << u"au"_s << u"(kıs.) angstrom units."_s << QStringList();
    QTest::newRow("abbreviation's entry")
        << u"athl."_s << u"athlete, athletics."_s << QStringList();
    QTest::newRow("affix") << u"ab"_s << u"(önek) -(den.), uzağa"_s << QStringList();
    QTest::newRow("Latin name after a taxonomy label")
        << u"aaron's rod"_s << u"sığırkuyruğu, (bot.)  Verbascum."_s
        << QStringList{u"sığırkuyruğu"_s};
    QTest::newRow("Turkish word after a taxonomy label")
        << u"oyster"_s << u"(zool.) istiridye"_s << QStringList{u"istiridye|zool."_s};
    // Letters inside parentheses that join a word, as in "bir(den.)", are read back into the word,
    // while "(kıs.)assistant" stays a label before an English word.
    QTest::newRow("letters taken for a label before")
        << u"suddenly"_s << u"bir(den.), ansızın"_s << QStringList{u"birden"_s, u"ansızın"_s};
    QTest::newRow("letters taken for a label after")
        << u"accrue"_s << u"ziyadeleşmek, (çoğ.)almak, (huk.)uk"_s
        << QStringList{u"ziyadeleşmek"_s, u"çoğalmak"_s, u"hukuk"_s};
    QTest::newRow("abbreviation label before a word stays a label")
        << u"asst"_s << u"(kıs.)assistant"_s << QStringList();
    // A definition of four words, one with a connective such as "ve" or "yahut", or one of the
    // "bir cins" kind is not a translation, so it yields nothing; a lone connective still does.
    QTest::newRow("definition of four words")
        << u"aardvark"_s << u"karınca yiyen bir hayvan"_s << QStringList();
    QTest::newRow("connective") << u"abate"_s << u"kısmen yahut tamamen, ve sonra"_s
                                << QStringList();
    QTest::newRow("lone connective") << u"or"_s << u"(bağlaç.) yahut, veya"_s
                                     << QStringList{u"yahut|bağlaç."_s, u"veya|bağlaç."_s};
    QTest::newRow("what kind of thing")
        << u"marimba"_s << u"bir cins ksilofon, bir an"_s << QStringList{u"bir an"_s};
    QTest::newRow("apostrophe and hyphen inside, digits")
        << u"acre"_s << u"Afrika'da, alt-üst, 0404 dönüm"_s
        << QStringList{u"Afrika'da"_s, u"alt-üst"_s};
    // A lone vowel counts as a word and a lone consonant does not; an item with digits is dropped.
    QTest::newRow("single letters: a vowel is a word")
        << u"he"_s << u"o, t"_s << QStringList{u"o"_s};
    // The first item is 30 + 1 + 19 = 50 characters and is kept; the second is 51 and is dropped.
    QTest::newRow("fifty characters at most")
        << u"long"_s
        << QString(30, u'a') + u' ' + QString(19, u'b') + u", "_s + QString(30, u'a') + u' ' +
               QString(20, u'b')
        << QStringList{QString(30, u'a') + u' ' + QString(19, u'b')};
}

void TestSampleDb::turkishWords()
{
    QFETCH(QString, english);
    QFETCH(QString, sense);
    // flattened turns each word and its labels into one string, so the labels are compared too.
    QTEST(flattened(SampleDb::turkishWords(english, sense)), "words");
}

void TestSampleDb::senseLines_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QStringList>("senses");

    // Numbers are stripped from numbered lines and unnumbered lines among them are ignored, but
    // spaces inside a sense are kept as they are, unlike in parseDefinition.
    QTest::newRow("numbered") << u"book /bˈʊk/\n1. kitap\n2. cilt,  fasıl\n10. bap\nnot one\n"_s
                              << QStringList{u"kitap"_s, u"cilt,  fasıl"_s, u"bap"_s};
    QTest::newRow("unnumbered") << u"ice /ˈaɪs/\nbuz\n\nbuz  gibi\n"_s
                                << QStringList{u"buz"_s, u"buz  gibi"_s};
    // The first line is the headword line, so a definition with only that line has no senses.
    QTest::newRow("number on the headword line") << u"1. a\n"_s << QStringList();
}

void TestSampleDb::senseLines()
{
    QFETCH(QString, definition);
    QTEST(SampleDb::senseLines(definition), "senses");
}

void TestSampleDb::describe_data()
{
    using Groups = QList<SampleDb::EnglishGroup>;
    QTest::addColumn<QStringList>("own");
    QTest::addColumn<Groups>("groups");
    QTest::addColumn<QStringList>("lines");

    // An EnglishGroup pairs labels with English words; a lone group makes one unnumbered line.
    QTest::newRow("one group") << QStringList() << Groups{{{}, {u"book"_s, u"volume"_s}}}
                               << QStringList{u"book, volume"_s};
    QTest::newRow("labelled groups are numbered")
        << QStringList() << Groups{{{}, {u"tree"_s}}, {{u"eski"_s, u"şiir"_s}, {u"gallows"_s}}}
        << QStringList{u"1. tree"_s, u"2. (eski) (şiir) gallows"_s};
    // The unlabelled group moves first, and each labelled group is numbered with its labels in
    // parentheses.
    QTest::newRow("plain senses before labelled ones")
        << QStringList()
        << Groups{{{u"argo"_s}, {u"glim"_s}},
                  {{}, {u"lamp"_s, u"light"_s}},
                  {{u"biyol."_s}, {u"optimum"_s}}}
        << QStringList{u"1. lamp, light"_s, u"2. (argo) glim"_s, u"3. (biyol.) optimum"_s};
    QTest::newRow("own line, new words after it")
        << QStringList{u"bird"_s} << Groups{{{}, {u"bird"_s, u"fowl"_s}}}
        << QStringList{u"1. bird"_s, u"2. fowl"_s};
    // Words already in the entry's own lines are not repeated, whatever their case, and the own
    // lines keep their place at the top of the numbering.
    QTest::newRow("own numbered lines renumbered with the rest")
        << QStringList{u"1. tree"_s, u"2. wood, timber"_s}
        << Groups{{{}, {u"Wood"_s, u"Tree"_s}}, {{u"argo"_s}, {u"stick"_s}}}
        << QStringList{u"1. tree"_s, u"2. wood, timber"_s, u"3. (argo) stick"_s};
    // When the groups add no word, the own lines come back untouched, even unnumbered.
    QTest::newRow("nothing new: own lines as they are")
        << QStringList{u"Book"_s} << Groups{{{u"eski"_s}, {u"book"_s}}} << QStringList{u"Book"_s};
    QTest::newRow("own only") << QStringList{u"1. tree"_s} << Groups() << QStringList{u"1. tree"_s};
}

void TestSampleDb::describe()
{
    using Groups = QList<SampleDb::EnglishGroup>;
    QFETCH(QStringList, own);
    QFETCH(Groups, groups);
    QTEST(SampleDb::describe(own, groups), "lines");
}

void TestSampleDb::reversal()
{
    SampleDb::Reversal reversal;
    // Each sense is split into Turkish words, and a label on a sense goes with every word taken
    // from it.
    reversal.addEntry(u"book"_s, {u"kitap, cilt"_s, u"(müz.) libretto"_s});
    reversal.addEntry(u"volume"_s, {u"cilt"_s, u"(fiz.) hacim"_s});
    reversal.addEntry(u"tome"_s, {u"cilt, kitap"_s});
    reversal.addEntry(u"opus"_s, {u"(müz.) eser, kitap"_s});
    // Headwords come out in the order they first appear across the entries.
    QCOMPARE(reversal.headwords(),
             (QStringList{u"kitap"_s, u"cilt"_s, u"libretto"_s, u"hacim"_s, u"eser"_s}));
    using Groups = QList<SampleDb::EnglishGroup>;
    // For each Turkish word, the unlabelled English words come first in the order added, followed
    // by one group per label; an unknown word gives no groups.
    QCOMPARE(reversal.groups(u"kitap"_s),
             (Groups{{{}, {u"book"_s, u"tome"_s}}, {{u"müz."_s}, {u"opus"_s}}}));
    QCOMPARE(reversal.groups(u"cilt"_s), (Groups{{{}, {u"book"_s, u"volume"_s, u"tome"_s}}}));
    QCOMPARE(reversal.groups(u"hacim"_s), (Groups{{{u"fiz."_s}, {u"volume"_s}}}));
    QCOMPARE(reversal.groups(u"defter"_s), Groups());
}

void TestSampleDb::rtfDocument()
{
    const QString expected = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset162 Tahoma;}}"
        "{\\colortbl;\\red0\\green0\\blue128;}\n\\viewkind4\\uc1\\pard\\f0\\fs20 "
        "\\cf1\\b a\\'f0a\\'e7\\cf0\\b0  /a\\u720?/\\par\n"
        "1. tree\\par\n"
        "2. \\{wood\\}\\par\n"
        "}");
    QCOMPARE(Rtf::document(u"ağaç"_s, {u"1. tree"_s, u"2. {wood}"_s}, u"/aː/"_s), expected);
}

void TestSampleDb::graphicHeader_data()
{
    QTest::addColumn<QByteArray>("bmp");
    QTest::addColumn<QByteArray>("header");

    // The header is 01 00 00 01 followed by the bitmap's byte count as a 32-bit little-endian
    // number, so an empty input gets a count of 0 and nothing after it.
    QTest::newRow("empty") << QByteArray() << QByteArray::fromHex("0100000100000000");
    QTest::newRow("short") << QByteArray("BMxyz") << QByteArray::fromHex("0100000105000000");
    // 300 is 0x012C, written low byte first as 2c 01 00 00; 70 000 is 0x011170, written as 70 11
    // 01 00.
    QTest::newRow("300 bytes") << QByteArray("BM").append(298, 'x')
                               << QByteArray::fromHex("010000012c010000");
    QTest::newRow("70000 bytes") << QByteArray("BM").append(69998, 'x')
                                 << QByteArray::fromHex("0100000170110100");
}

void TestSampleDb::graphicHeader()
{
    QFETCH(QByteArray, bmp);
    QFETCH(QByteArray, header);
    // The header is prepended whether or not the input is a well-formed bitmap.
    QCOMPARE(withGraphicHeader(bmp), header + bmp);
}

void TestSampleDb::buildFromFixture()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFixtureDictionaries(dir.path()));
    QVERIFY(writeFixtureHunspell(dir.path()));
    // --force replaces whatever is there.
    const QString output = dir.filePath(u"Kavrel.mdb"_s);
    // A file that is not a database sits at the output path, so the build must replace it.
    QVERIFY(writeFile(output, "not a database"));

    SampleDb::Options options;
    options.outputPath = output;
    options.dictDir = dir.path();
    options.hunspellDir = dir.path();
    options.force = true;
    const SampleDb::Result result = SampleDb::build(options);
    // The build leaves no ".tmp" file beside the output once it finishes.
    QVERIFY(!QFileInfo::exists(output + u".tmp"_s));

    SqliteDb db(output, SqliteDb::Access::ReadOnly);
    QStringList tables = tablesInFile(db);
    tables.sort();
    QStringList expectedTables = Catalogue::tables();
    expectedTables.sort();
    QCOMPARE(tables, expectedTables);
    // The result reports one count per catalogue table, and each must match the rows actually in
    // the file.
    QCOMPARE(result.counts.size(), expectedTables.size());
    for (const SampleDb::TableCount& count : result.counts)
        QCOMPARE(rowCount(db, count.table), count.rows);
    QCOMPARE(rowCount(db, u"t_diger"_s), 0);
    QCOMPARE(rowCount(db, u"t_cografya_turkiye"_s), 81);
    QCOMPARE(rowCount(db, u"t_bilim_element"_s), 118);

    const QList<Row> rows = allRows(db);
    QStringList turEng;
    QStringList engTur;
    int withHeader = 0;
    bool plainText = false;
    bool pictureWithoutDescription = false;
    // One pass collects the two dictionaries' words and types and checks that their descriptions
    // are RTF. It also notes whether any description elsewhere is plain multi-line text and checks
    // each picture.
    for (const Row& row : rows) {
        if (row.table == turEngTable)
            turEng << row.word + u'|' + row.type;
        if (row.table == engTurTable)
            engTur << row.word + u'|' + row.type;
        if (row.table == turEngTable || row.table == engTurTable)
            QVERIFY2(row.description.startsWith(u"{\\rtf1"_s), qPrintable(row.word));
        if (!row.description.startsWith(u"{\\rtf"_s) && row.description.contains(u'\n'))
            plainText = true;
        if (row.picture.isEmpty())
            continue;
        if (row.description.isEmpty())
            pictureWithoutDescription = true;
        qsizetype bmpStart = 0;
        // A picture either starts straight with "BM" or carries the 8-byte header, whose length
        // field must equal the size of what follows it.
        if (row.picture.startsWith(graphicHeaderStart())) {
            ++withHeader;
            QCOMPARE(qFromLittleEndian<qint32>(row.picture.constData() + 4),
                     row.picture.size() - 8);
            bmpStart = 8;
        }
        QVERIFY2(row.picture.mid(bmpStart, 2) == "BM", qPrintable(row.word));
    }
    // The Turkish-English entries, then the Turkish words of the English-Turkish ones that are
    // not among them, less the misspelt "satir" (gone into "satır") and the garbled "basılmlş".
    QCOMPARE(turEng, (QStringList{u"ağaç|n"_s, u"kuş|"_s, u"Irmak|"_s, u"satır|"_s, u"kitap|"_s,
                                  u"defter|"_s, u"tavuk|"_s, u"buz|"_s, u"sulamak|"_s,
                                  u"cezaevi|"_s, u"kulak|"_s, u"başak|"_s, u"şerefe|"_s}));
    // "kuş" is the one reversed Turkish word that already had a Turkish-English entry; "satir" is
    // merged into "satır" and "basılmlş" is dropped as misspelt.
    QCOMPARE(result.reversal.added, 11);
    QCOMPARE(result.reversal.merged, 1);
    QCOMPARE(result.spelling.merged, 1);
    QCOMPARE(result.spelling.dropped, 1);
    QCOMPARE(engTur,
             (QStringList{u"book|"_s, u"fowl|"_s, u"ice|"_s, u"water|v"_s, u"jail İng. gaol|"_s,
                          u"ear|"_s, u"ear|"_s, u"cheers|"_s, u"row|"_s, u"printed|"_s}));
    // One code-page repair ("jail ýng gaol"), two homograph numbers ("ear1", "ear2") and one
    // punctuation repair ("cheers ").
    QCOMPARE(result.repairs.codePage, 1);
    QCOMPARE(result.repairs.homographMarks, 2);
    QCOMPARE(result.repairs.punctuation, 1);
    QCOMPARE(result.repairs.commaSpacing, 0);
    QCOMPARE(withHeader, 1);
    QVERIFY(plainText);
    QVERIFY(pictureWithoutDescription);

    SqliteStatement tree =
        db.prepare(u"SELECT f_aciklama FROM t_kavrel_turkce_ingilizce WHERE f_kelime = 'ağaç'"_s);
    QVERIFY(tree.step());
    QVERIFY(tree.text(0).contains(u"\\cf1\\b a\\'f0a\\'e7\\cf0\\b0"_s));
    QVERIFY(tree.text(0).contains(u"2. \\{wood\\}\\par"_s));

    // A Turkish-English entry keeps its own lines and gets the English words it lacked.
    SqliteStatement bird =
        db.prepare(u"SELECT f_aciklama FROM t_kavrel_turkce_ingilizce WHERE f_kelime = 'kuş'"_s);
    QVERIFY(bird.step());
    // The own line "bird" stays first, and fowl's two senses add "fowl" once unlabelled and once
    // under "(eski)".
    QVERIFY2(bird.text(0).contains(u"\\par\n1. bird\\par\n2. fowl\\par\n3. (eski) fowl\\par\n}"_s),
             qPrintable(bird.text(0)));
    SqliteStatement hen =
        db.prepare(u"SELECT f_aciklama FROM t_kavrel_turkce_ingilizce WHERE f_kelime = 'tavuk'"_s);
    QVERIFY(hen.step());
    // "tavuk" has only fowl's "(eski)" sense, so its single group stays unnumbered.
    QVERIFY2(hen.text(0).contains(u"\\cf1\\b tavuk\\cf0\\b0\\par\n(eski) fowl\\par\n}"_s),
             qPrintable(hen.text(0)));

    // The description's headword is the mended one.
    SqliteStatement ear = db.prepare(
        u"SELECT f_aciklama FROM t_kavrel_ingilizce_turkce WHERE f_kelime = 'ear' ORDER BY id"_s);
    QVERIFY(ear.step());
    QVERIFY(ear.text(0).contains(u"\\cf1\\b ear\\cf0\\b0"_s));

    // The misspelt reversed word's English went to the entry of its right spelling.
    SqliteStatement line =
        db.prepare(u"SELECT f_aciklama FROM t_kavrel_turkce_ingilizce WHERE f_kelime = 'satır'"_s);
    QVERIFY(line.step());
    // "satır" keeps its own "line" and gains "row" from the misspelt "satir".
    QVERIFY2(line.text(0).contains(u"\\par\n1. line\\par\n2. row\\par\n}"_s),
             qPrintable(line.text(0)));

    // Building again gives the same rows.
    options.outputPath = dir.filePath(u"again.mdb"_s);
    SampleDb::build(options);
    QVERIFY(allRows(SqliteDb(options.outputPath, SqliteDb::Access::ReadOnly)) == rows);
}

void TestSampleDb::buildFailures_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");

    // Each row names a damage done to otherwise sound fixtures and a piece of text that the error
    // message must contain.
    QTest::newRow("dictionary missing") << u"remove eng-tur index"_s << u"FreeDict file missing"_s;
    QTest::newRow("output exists") << u"existing output"_s << u"--force"_s;
    QTest::newRow("corrupt dict.dz") << u"truncate tur-eng dict"_s << u"gzip"_s;
    // The entry "zaman" starts at A (0) and claims ZZZ bytes, 25·4096 + 25·64 + 25 = 104 025, far
    // beyond the small fixture dict.
    QTest::newRow("offset past the end") << u"bad tur-eng index"_s << u"malformed index line"_s;
    QTest::newRow("Hunspell dictionary missing")
        << u"remove tr_TR.dic"_s << u"Hunspell dictionary missing"_s;
}

void TestSampleDb::buildFailures()
{
    QFETCH(QString, damage);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFixtureDictionaries(dir.path()));
    QVERIFY(writeFixtureHunspell(dir.path()));
    const QString output = dir.filePath(u"Kavrel.mdb"_s);
    const QString turEngBase = dir.filePath(u"freedict-tur-eng"_s);

    if (damage == u"remove tr_TR.dic") {
        QVERIFY(QFile::remove(dir.filePath(u"tr_TR.dic"_s)));
    } else if (damage == u"remove eng-tur index") {
        QVERIFY(QFile::remove(dir.filePath(u"freedict-eng-tur.index"_s)));
    } else if (damage == u"existing output") {
        QVERIFY(writeFile(output, "keep me"));
    } else if (damage == u"truncate tur-eng dict") {
        QFile dict(turEngBase + u".dict.dz"_s);
        // Cutting the compressed file in half loses the end of the gzip stream.
        QVERIFY(dict.resize(dict.size() / 2));
    } else if (damage == u"bad tur-eng index") {
        QFile index(turEngBase + u".index"_s);
        QVERIFY(index.open(QIODevice::Append));
        index.write("zaman\tA\tZZZ\n");
    }

    SampleDb::Options options;
    options.outputPath = output;
    options.dictDir = dir.path();
    options.hunspellDir = dir.path();
    QString error;
    // If the build returns without throwing, error stays empty and the check below fails.
    try {
        SampleDb::build(options);
    } catch (const EngineError& e) {
        error = e.message();
    }
    QVERIFY2(error.contains(message), qPrintable(error));
    // Without --force an existing output must be left as it was; with any other damage no output
    // may appear at all.
    QVERIFY(!QFileInfo::exists(output + u".tmp"_s));
    if (damage == u"existing output") {
        QFile kept(output);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep me"));
    } else {
        QVERIFY(!QFileInfo::exists(output));
    }
}

void TestSampleDb::buildFromFreeDict()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SampleDb::Options options;
    // The default options point at the outside FreeDict directory, and the test fails with a
    // message when that data is absent.
    QVERIFY2(OutsideData::hasFreeDict(options.dictDir), OutsideData::FreeDictMissing);
    options.outputPath = dir.filePath(u"Kavrel.mdb"_s);
    SampleDb::build(options);

    SqliteDb db(options.outputPath, SqliteDb::Access::ReadOnly);
    QVERIFY(rowCount(db, turEngTable) > 500);
    QVERIFY(rowCount(db, engTurTable) > 500);
    for (const auto& [table, word] :
         {std::pair{turEngTable, u"kitap"_s}, std::pair{turEngTable, u"Almanya"_s},
          std::pair{engTurTable, u"book"_s}}) {
        SqliteStatement query = db.prepare(
            u"SELECT f_aciklama FROM %1 WHERE f_kelime = ?"_s.arg(quoteIdentifier(table)));
        query.bindText(1, word);
        QVERIFY2(query.step(), qPrintable(word));
        QVERIFY(query.text(0).startsWith(u"{\\rtf1"_s));
    }
    // Headwords come out as the index has them, not as a garbled headword line spells them.
    for (const QString& table : {turEngTable, engTurTable}) {
        // A headword beginning with "(" would be the text of a garbled headword line rather than
        // the index headword.
        SqliteStatement garbled =
            db.prepare(u"SELECT f_kelime FROM %1 WHERE substr(f_kelime, 1, 1) = '('"_s.arg(
                quoteIdentifier(table)));
        QVERIFY2(!garbled.step(), qPrintable(table + u": "_s + garbled.text(0)));
    }
    // No headword keeps the code page slip, a homograph number or a trailing comma or space.
    SqliteStatement junk = db.prepare(
        u"SELECT f_kelime FROM %1 WHERE f_kelime GLOB '*[ýÝþÞðÐ]*' OR f_kelime GLOB '*[, ]' "
        "OR f_kelime GLOB '*[a-z][a-z][1-9]' OR f_kelime GLOB '*[a-z][a-z] [1-9]'"_s.arg(
            quoteIdentifier(engTurTable)));
    QVERIFY2(!junk.step(), qPrintable(junk.text(0)));
    // Homographs stay as separate rows, so "ear" and "earth" have two rows each once their numbers
    // are gone.
    for (const auto& [word, rows] :
         {std::pair{u"ear"_s, 2}, std::pair{u"earth"_s, 2}, std::pair{u"jail İng. gaol"_s, 1},
          std::pair{u"idee fixe"_s, 1}, std::pair{u"cheers"_s, 1}, std::pair{u"k2"_s, 1}}) {
        SqliteStatement query = db.prepare(
            u"SELECT count(*) FROM %1 WHERE f_kelime = ?"_s.arg(quoteIdentifier(engTurTable)));
        query.bindText(1, word);
        query.step();
        QVERIFY2(query.integer(0) == rows, qPrintable(word));
    }
    // The Turkish-English table holds the English-Turkish entries turned around, one row a
    // headword, each a word or short phrase.
    QVERIFY(rowCount(db, turEngTable) > 30000);
    SqliteStatement distinct =
        db.prepare(u"SELECT count(DISTINCT f_kelime) FROM %1"_s.arg(quoteIdentifier(turEngTable)));
    distinct.step();
    // The distinct count equals the row count only if no Turkish headword appears twice.
    QCOMPARE(distinct.integer(0), rowCount(db, turEngTable));
    // Turkish headwords may hold no parentheses, digits, trailing punctuation or space, or leading
    // space or hyphen, and none may be longer than 50 characters.
    SqliteStatement unlike = db.prepare(
        u"SELECT f_kelime FROM %1 WHERE f_kelime GLOB '*[()]*' OR f_kelime GLOB '*[.,;:!? -]' "
        "OR f_kelime GLOB '[ -]*' OR f_kelime GLOB '*[0-9]*' OR length(f_kelime) > 50"_s.arg(
            quoteIdentifier(turEngTable)));
    QVERIFY2(!unlike.step(), qPrintable(unlike.text(0)));
    // Common words carry their English; so do the right spellings of the source's slips, and a
    // lone connective is a headword of its own.
    for (const auto& [word, english] :
         {std::pair{u"kitap"_s, u"book"_s}, std::pair{u"ağaç"_s, u"tree"_s},
          std::pair{u"ışık"_s, u"light"_s}, std::pair{u"göz"_s, u"eye"_s},
          std::pair{u"bölüm"_s, u"chapter"_s}, std::pair{u"çıkarmak"_s, u"unhitch"_s},
          std::pair{u"dönmek"_s, u"rotate"_s}, std::pair{u"veya"_s, u"or"_s}}) {
        SqliteStatement query = db.prepare(
            u"SELECT f_aciklama FROM %1 WHERE f_kelime = ?"_s.arg(quoteIdentifier(turEngTable)));
        query.bindText(1, word);
        QVERIFY2(query.step(), qPrintable(word));
        // The English word must follow a space or a stop and precede a comma or a backslash, the
        // start of an RTF control such as \par, so that it matches as a whole word.
        QVERIFY2(query.text(0).contains(QRegularExpression(u"[ .]%1[,\\\\]"_s.arg(english))),
                 qPrintable(query.text(0)));
    }

    // Headwords that the source misspelt are gone.
    for (const QString& misspelt : {u"bolüm"_s, u"onceki"_s, u"ozellik"_s, u"aşagı"_s,
                                    u"cıkarmak"_s, u"dömek"_s, u"çoçuk"_s, u"kedı"_s}) {
        SqliteStatement query = db.prepare(
            u"SELECT count(*) FROM %1 WHERE f_kelime = ?"_s.arg(quoteIdentifier(turEngTable)));
        query.bindText(1, misspelt);
        query.step();
        QVERIFY2(query.integer(0) == 0, qPrintable(misspelt));
    }

    // The garbled headword line of "colloquial" still leaves exactly one row under the index's
    // spelling.
    SqliteStatement colloquial =
        db.prepare(u"SELECT count(*) FROM %1 WHERE f_kelime = 'colloquial'"_s.arg(
            quoteIdentifier(engTurTable)));
    colloquial.step();
    QCOMPARE(colloquial.integer(0), 1);
}

// QTEST_MAIN supplies main() to run the slots; the .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestSampleDb)
#include "tst_sampledb.moc"
