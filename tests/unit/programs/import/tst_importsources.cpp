/*
 * Tests the dictionary importer end to end. Each test writes source files in one of several
 * formats, imports them into a temporary fixture database, and reads the rows back through the
 * program's own search. writeFixture pairs each Kind of source with the rows and warning the
 * search must then show. importInto runs Import::importDictionary with a progress callback that
 * keeps the last count reported. Rows are compared as sorted (headword, lines) pairs, so the order
 * of search results does not matter. Other tests cover creating a missing table, a connection left
 * open during an import, and rolling back when a value is too long.
 */
#include "data/Catalogue.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/EngineError.h"
#include "data/Schema.h"
#include "data/Sqlite.h"
#include "programs/dictd/Dictd.h"
#include "programs/import/Importer.h"
#include "search/WordSearch.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/SqliteLengthLimit.h"
#include "tests/unit/programs/import/ReadBack.h"
#include "tests/unit/programs/import/SourceFixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace SourceFixtures;

namespace {

// Importing under this caption must land in ownTable: rowsReadBackThroughTheSearch checks
// result.table against it, and the open-connection test looks it up with Catalogue::tableFor.
const QString ownCaption = u"Sizin Ekledikleriniz"_s;
const QString ownTable = u"t_diger"_s;
// The longest value that the connections of a test that lowers it may hold, in bytes.
constexpr int ValueLimit = 4000;

// One row as the search must show it after import.
struct Expected {
    QString headword;
    // The description's lines, joined by "\n".
    QString lines;
    // A word that the description shows in bold; empty when nothing is bold.
    QString boldWord;
};

// What writeFixture made on disk and what importing it must produce.
struct Fixture {
    // The path given to the importer: any file of the dictionary, or their common name.
    QString source;
    // Order is free: both sides are sorted before they are compared.
    QList<Expected> rows;
    // Text that one of the warnings must hold.
    QString warning;
};

// One value for each source layout; the data-driven test stores it as an int column and casts it
// back.
enum class Kind {
    Tab,
    DictdPlain,
    DictdHtml,
    DictdUncompressed,
    StarDictPlain,
    StarDictHtml,
    StarDictMixed,
    StarDictVersion3Compressed,
};

// Plain text with Turkish letters, a line break and a duplicate headword, in every format.
const QList<Expected> plainRows = {
    {u"çiçek"_s, u"çiçek\nflower, bloom"_s, {}},
    {u"Işık"_s, u"light"_s, {}},
    {u"Işık"_s, u"ışık kaynağı\nlamba"_s, {}},
};

// The HTML form below must give this row: <br> becomes a line break and <b> makes "Ağaç" bold.
const Expected boldTree = {u"ağaç"_s, u"Ağaç tree\nodun, kereste"_s, u"Ağaç"_s};
const QByteArray boldTreeHtml = "<b>Ağaç</b> tree<br>odun, kereste";

// dictd definitions begin with the headword as written, which the rows keep: the index spells
// it in lower case.
QList<DictdEntry> dictdPlainEntries()
{
    // The first entry's trailing blank line must be dropped. The two "ışık" index entries must
    // come out with the definition's capitalised "Işık" as their headword.
    return {{"çiçek", "çiçek\nflower, bloom\n\n"},
            {"ışık", "Işık /ɯˈʃɯk/\nlight\n"},
            {"ışık", "Işık /ɯˈʃɯk/ <n>\nışık kaynağı\nlamba\n"}};
}

const QList<Expected> dictdPlainRows = {
    {u"çiçek"_s, u"çiçek\nflower, bloom"_s, {}},
    {u"Işık"_s, u"Işık /ɯˈʃɯk/\nlight"_s, {}},
    {u"Işık"_s, u"Işık /ɯˈʃɯk/ <n>\nışık kaynağı\nlamba"_s, {}},
};

// Writes the files for kind under dir. The base name holds non-ASCII letters, so each reader must
// cope with such paths. Returns the path to import and the rows it must yield.
Fixture writeFixture(Kind kind, const QString& dir)
{
    const QString base = dir + u"/sözlük"_s;
    switch (kind) {
    case Kind::Tab: {
        // The importer must handle these cases. A literal backslash-n in a description becomes a
        // line break, backslash-t becomes a tab and a double backslash becomes one backslash. A
        // CRLF ending is accepted and the blank line is skipped. Spaces around "  şemsiye " are
        // trimmed. "<n>" stays as text while "<b>" marks bold. That makes six lines but five rows.
        const QByteArray text = "çiçek\tçiçek\\nflower, bloom\n"
                                "Işık\tlight\r\n"
                                "\n"
                                "Işık\tışık kaynağı\\nlamba\n"
                                "ağaç\t<b>Ağaç</b> tree\\nodun, kereste\n"
                                "  şemsiye \tumbrella <n>\\tpl.\\\\s\n";
        // Extra bytes come before the first line, yet the first headword must still read as
        // "çiçek".
        writeFile(base + u".txt"_s, "\xEF\xBB\xBF" + text);
        return {base + u".txt"_s,
                plainRows +
                    QList<Expected>{boldTree, {u"şemsiye"_s, u"umbrella <n>\tpl.\\s"_s, {}}},
                {}};
    }
    // Plain dictd keeps markup as text: "<b>kitap</b>" gives no bold. "aarons rod" takes the
    // definition's spelling "Aaron's rod". For ankara the expected headword is the entry's third
    // value, "Ankara", not the definition's first line.
    case Kind::DictdPlain:
        writeDictd(base,
                   dictdPlainEntries() +
                       QList<DictdEntry>{{"aarons rod", "Aaron's rod /ˈɛəɹənz/ <n>\n1. bot.\n"},
                                         {"kitap", "<b>kitap</b>\n"},
                                         {"ankara", "ankara\ncapital\n", "Ankara"}});
        return {base + u".index"_s,
                dictdPlainRows +
                    QList<Expected>{{u"Aaron's rod"_s, u"Aaron's rod /ˈɛəɹənz/ <n>\n1. bot."_s, {}},
                                    {u"kitap"_s, u"<b>kitap</b>"_s, {}},
                                    {u"Ankara"_s, u"ankara\ncapital"_s, {}}},
                {}};
    // With the header line, definitions are read as HTML. List items become lines starting "• ",
    // and bold inside an item still counts as bold. Here the rows keep the index spelling "ışık".
    case Kind::DictdHtml:
        writeDictd(base,
                   {{"ağaç", boldTreeHtml},
                    {"ışık", "<i>light</i>"},
                    {"ışık", "ışık<br>lamba"},
                    {"çiçek", "<ul><li>flower</li><li><b>bloom</b></li></ul>"}},
                   true, "Content-Type: text/html; charset=utf-8\n");
        return {base + u".dict.dz"_s,
                {boldTree,
                 {u"ışık"_s, u"light"_s, {}},
                 {u"ışık"_s, u"ışık\nlamba"_s, {}},
                 {u"çiçek"_s, u"• flower\n• bloom"_s, u"bloom"_s}},
                {}};
    // Uncompressed dictd, named by its base path with no extension, must yield the same rows as
    // DictdPlain's first three.
    case Kind::DictdUncompressed:
        writeDictd(base, dictdPlainEntries(), false);
        return {base, dictdPlainRows, {}};
    // Type m text is taken as written: the CRLF becomes one line break and the trailing newline is
    // dropped.
    case Kind::StarDictPlain:
        writeStarDict(base,
                      {{"çiçek", {{'m', "çiçek\nflower, bloom\n"}}},
                       {"Işık", {{'m', "light"}}},
                       {"Işık", {{'m', "ışık kaynağı\r\nlamba"}}}},
                      {.sameTypeSequence = "m"});
        return {base + u".ifo"_s, plainRows, {}};
    // An ordered list numbers its items "1. ", "2. ", and each <p> becomes its own line.
    case Kind::StarDictHtml:
        writeStarDict(base,
                      {{"ağaç", {{'h', boldTreeHtml}}},
                       {"çiçek", {{'h', "<ol><li>flower</li><li>bloom</li></ol>"}}},
                       {"çiçek", {{'h', "<p><b>çiçek</b></p><p>flower</p>"}}}},
                      {.sameTypeSequence = "h"});
        return {base + u".idx"_s,
                {boldTree,
                 {u"çiçek"_s, u"1. flower\n2. bloom"_s, {}},
                 {u"çiçek"_s, u"çiçek\nflower"_s, u"çiçek"_s}},
                {}};
    // Several field types are mixed here. Bold in a g field's span counts as bold, and its double
    // space is kept. t and m fields are joined by a line break. The W field adds no text and must
    // give a warning naming the type with a count of 1.
    case Kind::StarDictMixed:
        writeStarDict(
            base,
            {{"ağaç",
              {{'g',
                "<span weight=\"bold\" foreground=\"#c00000\">Ağaç</span> tree\nodun,  kereste"}}},
             {"Işık", {{'t', "ˈɯʃɯk"}, {'m', "light"}}},
             {"Işık", {{'h', "<b>ışık</b> kaynağı"}, {'W', QByteArray("RIFF\0\0\0\0WAVE", 12)}}},
             {"çiçek", {{'m', "çiçek\nflower"}}}});
        return {base + u".dict"_s,
                {{u"ağaç"_s, u"Ağaç tree\nodun,  kereste"_s, u"Ağaç"_s},
                 {u"Işık"_s, u"ˈɯʃɯk\nlight"_s, {}},
                 {u"Işık"_s, u"ışık kaynağı"_s, u"ışık"_s},
                 {u"çiçek"_s, u"çiçek\nflower"_s, {}}},
                u"\"W\" türündeki 1 alan"_s};
    // Version 3.0.0 with 64-bit offsets, a compressed index and compressed data. Each entry's t
    // and m fields join with a line break.
    case Kind::StarDictVersion3Compressed:
        writeStarDict(base,
                      {{"çiçek", {{'t', "/tʃiˈtʃek/"}, {'m', "flower, bloom"}}},
                       {"Işık", {{'t', "/ɯˈʃɯk/"}, {'m', "light"}}},
                       {"Işık", {{'t', "/ɯˈʃɯk/"}, {'m', "lamba"}}}},
                      {.sameTypeSequence = "tm",
                       .version = "3.0.0",
                       .offsetBits = 64,
                       .compressed = true,
                       .compressedIndex = true});
        return {base,
                {{u"çiçek"_s, u"/tʃiˈtʃek/\nflower, bloom"_s, {}},
                 {u"Işık"_s, u"/ɯˈʃɯk/\nlight"_s, {}},
                 {u"Işık"_s, u"/ɯˈʃɯk/\nlamba"_s, {}}},
                {}};
    }
    // Not reached for any listed Kind; an empty Fixture would fail the test.
    return {};
}

using Row = std::pair<QString, QString>;

// Sorting turns the comparison into a multiset check, so duplicate headwords such as the two
// "Işık" rows must each appear.
QList<Row> sorted(QList<Row> rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The callback writes only the done count and ignores the total. When lastDone is given it ends
// holding the last value reported.
Import::Result importInto(const QString& database, const QString& caption, const QString& source,
                          qint64* lastDone = nullptr)
{
    Import::Options options;
    options.databasePath = database;
    options.caption = caption;
    options.sourcePath = source;
    return Import::importDictionary(options,
                                    [&](qint64 done, qint64) {
                                        if (lastDone)
                                            *lastDone = done;
                                    },
                                    {});
}

// A headword as a dictd index spells it: lower-case letters and digits only, the dotted and
// dotless i taken as one letter.
QString indexSpelling(const QString& headword)
{
    QString spelling;
    for (const QChar c : headword) {
        if (c.isLetterOrNumber())
            spelling += c == u'İ' || c == u'ı' ? u'i' : c.toLower();
    }
    return spelling;
}

} // namespace

class TestImportSources : public QObject {
    Q_OBJECT

private slots:
    void rowsReadBackThroughTheSearch_data();
    void rowsReadBackThroughTheSearch();
    void freeDictReadsBack_data();
    void freeDictReadsBack();
    void missingTableIsCreated();
    void openConnectionSeesRowsAtItsNextSearch();
    void valueTooBigRollsBack_data();
    void valueTooBigRollsBack();
};

void TestImportSources::rowsReadBackThroughTheSearch_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("tab file") << int(Kind::Tab);
    QTest::newRow("dictd, plain text, by its index") << int(Kind::DictdPlain);
    QTest::newRow("dictd, HTML, by its dictzip file") << int(Kind::DictdHtml);
    QTest::newRow("dictd, uncompressed, by its base name") << int(Kind::DictdUncompressed);
    QTest::newRow("StarDict, type m, by its .ifo") << int(Kind::StarDictPlain);
    QTest::newRow("StarDict, type h, by its .idx") << int(Kind::StarDictHtml);
    QTest::newRow("StarDict, typed fields, by its .dict") << int(Kind::StarDictMixed);
    QTest::newRow("StarDict 3.0.0, 64-bit offsets, .idx.gz, dictzip")
        << int(Kind::StarDictVersion3Compressed);
}

// Every entry becomes one row in the table of the caption; the search shows the same headwords
// and description lines as the source, bold where the markup says, next to the rows that the
// table held before.
void TestImportSources::rowsReadBackThroughTheSearch()
{
    // Before the import, ownTable holds one row and another table holds one. Both must survive the
    // import untouched.
    QFETCH(int, kind);
    QTemporaryDir sources;
    const Fixture fixture = writeFixture(Kind(kind), sources.path());
    FixtureDatabase database;
    for (const QString& table : Catalogue::tables())
        database.createTable(table);
    database.insert(ownTable, {u"mevcut"_s, u"{\\rtf1 mevcut}"_s});
    database.insert(u"t_genel"_s, {u"başka"_s, u"{\\rtf1 başka}"_s});

    qint64 lastDone = 0;
    const Import::Result result =
        importInto(database.path(), ownCaption, fixture.source, &lastDone);
    QCOMPARE(result.table, ownTable);
    QCOMPARE(result.added, fixture.rows.size());
    // The last progress report must equal the number of entries added.
    QCOMPARE(lastDone, fixture.rows.size());
    if (fixture.warning.isEmpty())
        QCOMPARE(result.warnings, QStringList());
    else
        QVERIFY2(result.warnings.join(u'\n').contains(fixture.warning),
                 qPrintable(result.warnings.join(u'\n')));

    const QList<ShownRow> shown = rowsThroughSearch(database.path(), ownCaption);
    QList<Row> actual;
    for (const ShownRow& row : shown) {
        const QString lines = descriptionLines(row.description);
        actual.append({row.headword, lines});
        // The pane's one line is the same text.
        QCOMPARE(row.text, QString(lines).replace(u'\n', u' '));
    }
    // The row that was there before reads back through its RTF description as "mevcut".
    QList<Row> expected = {{u"mevcut"_s, u"mevcut"_s}};
    for (const Expected& row : fixture.rows)
        expected.append({row.headword, row.lines});
    QCOMPARE(sorted(actual), sorted(expected));

    for (const Expected& row : fixture.rows) {
        const auto it = std::find_if(shown.begin(), shown.end(), [&](const ShownRow& s) {
            return s.headword == row.headword && descriptionLines(s.description) == row.lines;
        });
        QVERIFY(it != shown.end());
        // With no bold expected, the description's text up to its first space must not be bold.
        // For the tab file's umbrella row that text is "umbrella".
        if (row.boldWord.isEmpty())
            QVERIFY2(!isBold(it->description, row.lines.section(u' ', 0, 0)),
                     qPrintable(row.lines));
        else
            QVERIFY2(isBold(it->description, row.boldWord), qPrintable(row.boldWord));
    }

    SqliteDb db(database.path(), SqliteDb::Access::ReadOnly);
    // The count of rows with both columns null and an RTF description must equal the number of
    // imported entries.
    SqliteStatement unset = db.prepare(
        u"SELECT count(*) FROM t_diger WHERE f_tur IS NULL AND f_resim IS NULL AND f_aciklama "
        "LIKE '{\\rtf1%'"_s);
    unset.step();
    QCOMPARE(unset.integer(0), fixture.rows.size());
    // Another dictionary's table is left alone.
    QCOMPARE(rowsThroughSearch(database.path(), u"Diğer Bilgiler"_s).size(), 1);
}

void TestImportSources::freeDictReadsBack_data()
{
    // Paths of system-installed FreeDict files, with the entry count each must yield.
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("entries");
    QTest::newRow("Turkish-English")
        << u"/usr/share/dictd/freedict-tur-eng"_s << u"Türkçe - İngilizce"_s << 1026;
    QTest::newRow("English-Turkish")
        << u"/usr/share/dictd/freedict-eng-tur"_s << u"İngilizce - Türkçe"_s << 36589;
}

// Debian's FreeDict dictionaries, read back through the search, hold every entry of the source:
// its headword (spelled as the index spells it, or with the capitals and apostrophes of the
// definition's first line) and its definition's lines.
void TestImportSources::freeDictReadsBack()
{
    QFETCH(QString, base);
    QFETCH(QString, caption);
    QFETCH(int, entries);
    const QString index = base + u".index"_s;
    const QString data = base + u".dict.dz"_s;
    QVERIFY2(QFileInfo::exists(index) && QFileInfo::exists(data),
             "scripts/setup.sh installs dict-freedict-tur-eng and dict-freedict-eng-tur");

    FixtureDatabase database;
    const Import::Result result = importInto(database.path(), caption, index);
    QCOMPARE(result.added, entries);

    // The source as the sample builder's own reader sees it.
    QList<Row> expected;
    // Trailing blank lines are dropped and the lines are joined with spaces to match row.text.
    // Both sides pass through indexSpelling, so headwords the importer respelled still match.
    for (const Dictd::Entry& entry : Dictd::read(index, data)) {
        QStringList lines = entry.definition.split(u'\n');
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        expected.append({indexSpelling(entry.headword), lines.join(u' ')});
    }
    QCOMPARE(expected.size(), entries);

    QList<Row> actual;
    int respelled = 0;
    for (const ShownRow& row : rowsThroughSearch(database.path(), caption)) {
        actual.append({indexSpelling(row.headword), row.text});
        // A headword that has an apostrophe or starts with a capital can only come from the
        // definition's spelling, since indexSpelling-style index headwords have neither.
        respelled += row.headword.contains(u'\'') || row.headword.front().isUpper() ? 1 : 0;
    }
    QCOMPARE(sorted(actual), sorted(expected));
    // Some headwords take the definition's spelling: "Almanya", "Aaron's rod".
    QVERIFY(respelled > 0);
}

// A file that holds only some of the tables gets the missing one, made as the schema makes it.
void TestImportSources::missingTableIsCreated()
{
    QTemporaryDir sources;
    const Fixture fixture = writeFixture(Kind::Tab, sources.path());
    FixtureDatabase database;
    // Only another table exists, so the import has to create t_diger itself.
    database.createTable(u"t_kavrel_turkce_ingilizce"_s);
    importInto(database.path(), ownCaption, fixture.source);

    SqliteDb db(database.path(), SqliteDb::Access::ReadOnly);
    SqliteStatement schema =
        db.prepare(u"SELECT sql FROM sqlite_master WHERE tbl_name = 't_diger' ORDER BY type"_s);
    QStringList statements;
    while (schema.step())
        statements.append(schema.text(0));
    QCOMPARE(statements,
             (QStringList{Schema::createIndexSql(ownTable), Schema::createTableSql(ownTable)}));
    QCOMPARE(rowsThroughSearch(database.path(), ownCaption).size(), fixture.rows.size());
}

// The program keeps its connection open while an import runs beside it: its next search shows
// the new rows.
void TestImportSources::openConnectionSeesRowsAtItsNextSearch()
{
    QTemporaryDir sources;
    const Fixture fixture = writeFixture(Kind::Tab, sources.path());
    FixtureDatabase database;
    database.createTable(ownTable);
    database.insert(ownTable, {u"mevcut"_s, u"{\\rtf1 mevcut}"_s});

    // The connection and its query stay open while importInto writes through a separate path.
    DbConnection connection;
    connection.setPath(database.path());
    connection.open();
    DbQuery query(&connection);
    // Empty search text lists every row, so the one existing row is counted.
    WordSearch::run(query, {{Catalogue::tableFor(ownCaption)}, QString(), false, false});
    QCOMPARE(query.recordCount(), 1);

    importInto(database.path(), ownCaption, fixture.source);
    // Among the five imported headwords and "mevcut", "ağ" matches only "ağaç". Finding it shows
    // the open connection sees the new rows.
    WordSearch::run(query, {{Catalogue::tableFor(ownCaption)}, u"ağ"_s, false, false});
    QCOMPARE(query.recordCount(), 1);
    QCOMPARE(query.fieldText(u"f_kelime"_s), u"ağaç"_s);
    WordSearch::run(query, {{Catalogue::tableFor(ownCaption)}, QString(), false, false});
    // Here 1 existing row plus the tab fixture's 5 gives 6.
    QCOMPARE(query.recordCount(), 1 + fixture.rows.size());
}

void TestImportSources::valueTooBigRollsBack_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("refused"); // empty: every entry fits
    // On its own the text is as long as the limit. Stored descriptions begin with "{\rtf1", so the
    // stored value is longer and cannot fit.
    const QByteArray big = QByteArray(ValueLimit, 'x');
    QTest::newRow("every entry fits") << QByteArray("elma\tapple\nkuş\tbird\n") << QString();
    QTest::newRow("the first entry too big")
        << QByteArray("elma\t" + big + "\nkuş\tbird\n") << u"elma"_s;
    QTest::newRow("the last entry too big")
        << QByteArray("elma\tapple\nkuş\tbird\nağaç\t" + big + "\n") << u"ağaç"_s;
}

// A description that the database cannot hold is an error naming its entry, and no entry is
// added: the file stays as it was, byte for byte. It never goes in as null.
void TestImportSources::valueTooBigRollsBack()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, refused);
    QTemporaryDir sources;
    const QString path = sources.filePath(u"kaynak.txt"_s);
    QVERIFY(writeFile(path, source));
    FixtureDatabase database;
    database.createTable(ownTable);
    database.insert(ownTable, {u"mevcut"_s, u"{\\rtf1 mevcut}"_s});
    // A checksum of the database file, so a failed import can be shown to leave it byte for byte
    // the same.
    const QByteArray before = checksum(database.path());
    {
        // The limit holds only in this block, so the reads below run without it.
        const SqliteLengthLimit limit(ValueLimit);
        if (refused.isEmpty()) {
            // Both entries fit, so two are added. Together with "mevcut", the search then shows 3
            // rows.
            QCOMPARE(importInto(database.path(), ownCaption, path).added, 2);
        } else {
            try {
                importInto(database.path(), ownCaption, path);
                // Reached only if importInto returned without throwing.
                QFAIL("the import should have failed");
            } catch (const EngineError& error) {
                // The message must name the refused entry's headword in the expected wording.
                QVERIFY2(error.message().contains(
                             u"«%1» girdisi veritabanına sığmayacak"_s.arg(refused)),
                         qPrintable(error.message()));
            }
        }
    }
    if (refused.isEmpty()) {
        QCOMPARE(rowsThroughSearch(database.path(), ownCaption).size(), 3);
    } else {
        QCOMPARE(checksum(database.path()), before);
        // Only the row that was there before remains, so none of the entries, not even one that
        // fit, went in.
        QCOMPARE(rowsThroughSearch(database.path(), ownCaption).size(), 1);
    }
}

QTEST_MAIN(TestImportSources)
#include "tst_importsources.moc"
