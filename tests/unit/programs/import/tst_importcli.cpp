/*
 * Runs the kavrel-import program as a child process against fixture sources and databases and
 * checks its exit code, standard output and standard error, and what the database holds
 * afterwards. writeFault turns one Fault value into a damaged source built with SourceFixtures.
 * fillDatabase seeds rows in the target table and in another table. A SHA-256 of the database file
 * taken before the run shows, after a failure, that not a byte changed. Successful imports are
 * read back through rowsThroughSearch, as the dictionary program would show them. Each run gets
 * its own temporary folder and database.
 */
#include "data/Catalogue.h"
#include "data/Sqlite.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/unit/programs/import/ReadBack.h"
#include "tests/unit/programs/import/SourceFixtures.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace SourceFixtures;

namespace {

// The caption handed to --sozluk in most tests. The import output expects it to map to ownTable.
const QString ownCaption = u"Sizin Ekledikleriniz"_s;
const QString ownTable = u"t_diger"_s;

struct Run {
    // Stays -1 when the process times out or crashes, so any exit code comparison then fails.
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits up to 100 seconds. An empty working directory leaves the child in the current one.
Run runImport(const QStringList& arguments, const QString& workingDirectory = QString())
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(KAVREL_IMPORT_BIN), arguments);
    // A crash or timeout returns the default Run, with empty output and exit code -1.
    if (!process.waitForFinished(100000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QStringList importArguments(const QString& database, const QString& source,
                            const QString& caption = ownCaption)
{
    // The source always comes last, after the options.
    return {u"--veritabani"_s, database, u"--sozluk"_s, caption, source};
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A missing file is read as empty and still rewritten with whatever `change` makes of it.
bool rewrite(const QString& path, const std::function<QByteArray(QByteArray)>& change)
{
    return writeFile(path, change(readAll(path)));
}

// Three entries with Turkish letters, their definitions long enough to span several chunks of a
// dictzip file of 64-byte chunks. Data: three information entries (40 bytes), then çiçek from
// byte 40 to 142, kuş and ağaç.
const QList<DictdEntry> dictdEntries = {
    {"çiçek", "çiçek\n" + QByteArray(93, 'f') + '\n'},
    {"kuş", "kuş\nbird\n"},
    {"ağaç", "ağaç\ntree\n"},
};

// Data: çiçek from byte 0 to 109 (its type, text and zero byte), kuş from 109 and ağaç from 115,
// 6 bytes each.
const QList<StarDictEntry> starDictEntries = {
    {"çiçek", {{'m', "flower " + QByteArray(100, 'f')}}},
    {"kuş", {{'m', "bird"}}},
    {"ağaç", {{'m', "tree"}}},
};

// Each value selects one case in writeFault. It travels through the test data as an int.
enum class Fault {
    DictdTruncatedIndex,
    DictdIndexLineWithoutLength,
    DictdOffsetPastData,
    DictdInvalidUtf8Definition,
    DictdInvalidUtf8Headword,
    DictdCorruptChunk,
    DictdTruncatedDictzip,
    DictdWrongChecksum,
    StarDictNotAnIfo,
    StarDictNoWordCount,
    StarDictWrongWordCount,
    StarDictWrongIndexSize,
    StarDictUnknownVersion,
    StarDict64BitOffsetsInOldVersion,
    StarDictTruncatedIndex,
    StarDictOffsetPastData,
    StarDictInvalidUtf8Headword,
    StarDictFieldWithoutEnd,
    StarDictCorruptChunk,
    TabInvalidUtf8,
    TabLineWithoutTab,
    TabEmptyHeadword,
    TabZeroByte,
    Empty,
};

// Writes a dictionary with the fault into the folder; returns the path to give the importer.
QString writeFault(Fault fault, const QString& dir)
{
    // The base name holds a non-ASCII letter, and every expected message names "sözlük" with it.
    const QString base = dir + u"/sözlük"_s;
    const QString index = base + u".index"_s;
    const QString dictzipFile = base + u".dict.dz"_s;
    const QString ifo = base + u".ifo"_s;
    const QString idx = base + u".idx"_s;
    const QString tab = base + u".txt"_s;
    // Gives the index path, or an empty string when writing failed.
    const auto dictd = [&] {
        return writeDictd(base, dictdEntries) ? index : QString();
    };
    const auto starDict = [&](const StarDictOptions& options = {}) {
        return writeStarDict(base, starDictEntries, options) ? ifo : QString();
    };
    const auto replaceIn = [](const QString& path, const QByteArray& before,
                              const QByteArray& after) {
        // Replaces every occurrence of `before`, not only the first.
        return rewrite(path, [&](QByteArray bytes) { return bytes.replace(before, after); });
    };
    switch (fault) {
    case Fault::DictdTruncatedIndex:
        dictd();
        rewrite(index, [](QByteArray bytes) { return bytes.chopped(3); });
        return index;
    case Fault::DictdIndexLineWithoutLength:
        dictd();
        rewrite(index, [](QByteArray bytes) {
            const qsizetype at = bytes.indexOf("kuş\t");
            // Replaces kuş's whole line with one that has an offset ("BA", which is 64) but no
            // length field.
            return bytes.left(at) + "kuş\tBA\n" + bytes.mid(bytes.indexOf('\n', at) + 1);
        });
        return index;
    case Fault::DictdOffsetPastData:
        dictd();
        // 142 is where kuş starts, right after çiçek. 100000 lies far beyond the 164 data bytes.
        replaceIn(index, "kuş\t" + indexNumber(142), "kuş\t" + indexNumber(100000));
        return index;
    case Fault::DictdInvalidUtf8Definition:
        // The lone byte 0xC5 starts a two-byte sequence that never completes. It sits at byte 2
        // counting from 0, as the message says, since "ku" fills bytes 0 and 1.
        writeDictd(base, {dictdEntries[0], {"kuş", "ku\xC5 bird\n"}, dictdEntries[2]});
        return index;
    case Fault::DictdInvalidUtf8Headword:
        dictd();
        replaceIn(index, "kuş\t", "ku\xFF\t");
        // The importer is handed the .dict.dz file, yet the expected message names sözlük.index.
        return dictzipFile;
    case Fault::DictdCorruptChunk:
        dictd();
        rewrite(dictzipFile, [](QByteArray bytes) {
            // Chunk 1 covers data bytes 64 to 127, inside çiçek (40 to 142). Messages count chunks
            // from 1, hence "parçası 2".
            const auto [at, size] = dictzipChunk(bytes, 1);
            return bytes.replace(at, size, QByteArray(size, '\xFF'));
        });
        return index;
    case Fault::DictdTruncatedDictzip:
        dictd();
        rewrite(dictzipFile, [](QByteArray bytes) {
            const auto [at, size] = dictzipChunk(bytes, 2);
            // Keeps half of chunk 2, which holds the end of çiçek, and drops the rest, the final
            // block and the trailer.
            return bytes.left(at + size / 2);
        });
        return index;
    case Fault::DictdWrongChecksum:
        dictd();
        rewrite(dictzipFile, [](QByteArray bytes) {
            // The last 8 bytes are CRC-32 then length, so this flips bits in the checksum's first
            // byte.
            bytes[bytes.size() - 8] = char(bytes[bytes.size() - 8] ^ 0x55);
            return bytes;
        });
        return index;
    case Fault::StarDictNotAnIfo:
        starDict();
        replaceIn(ifo, "StarDict's dict ifo file", "StarDict dict ifo");
        return ifo;
    case Fault::StarDictNoWordCount:
        starDict();
        // The entry count is 3, so this line exists. "synwordcount=1" does not match the pattern.
        replaceIn(ifo, "wordcount=3\n", "");
        return ifo;
    case Fault::StarDictWrongWordCount:
        starDict();
        replaceIn(ifo, "wordcount=3\n", "wordcount=5\n");
        return ifo;
    case Fault::StarDictWrongIndexSize:
        starDict();
        // Puts a 1 in front of the value, so the stated size no longer matches. The .idx path is
        // what the importer gets here.
        replaceIn(ifo, "idxfilesize=", "idxfilesize=1");
        return idx;
    case Fault::StarDictUnknownVersion:
        starDict();
        replaceIn(ifo, "version=2.4.2", "version=1.0");
        return ifo;
    case Fault::StarDict64BitOffsetsInOldVersion:
        // 64-bit offsets combined with the default version 2.4.2.
        starDict({.sameTypeSequence = {}, .offsetBits = 64});
        return ifo;
    case Fault::StarDictTruncatedIndex:
        starDict();
        // The cut falls inside the last record's size field.
        rewrite(idx, [](QByteArray bytes) { return bytes.chopped(3); });
        return ifo;
    case Fault::StarDictOffsetPastData:
        starDict();
        // kuş's record is rewritten so its size runs well past the 121 data bytes (109 + 6 + 6).
        replaceIn(idx, starDictRecord("kuş", 109, 6), starDictRecord("kuş", 109, 5000));
        return ifo;
    case Fault::StarDictInvalidUtf8Headword:
        starDict();
        // C0 80 is an overlong two-byte form and invalid UTF-8. It starts at byte 1.
        replaceIn(idx, QByteArray("kuş") + '\0', QByteArray("k\xC0\x80") + '\0');
        return ifo;
    case Fault::StarDictFieldWithoutEnd:
        starDict();
        // The last entry's field loses its zero byte: the text runs to the end of the data.
        rewrite(base + u".dict"_s, [](QByteArray bytes) { return bytes.chopped(1); });
        // The size drops to 5 so the record still ends inside the shortened data, but its text now
        // has no zero byte.
        replaceIn(idx, starDictRecord("ağaç", 115, 6), starDictRecord("ağaç", 115, 5));
        return ifo;
    case Fault::StarDictCorruptChunk:
        // Compressed with 64-byte chunks. Chunk 1 (data bytes 64 to 127) lies inside çiçek, which
        // spans bytes 0 to 108.
        starDict({.sameTypeSequence = {}, .compressed = true});
        rewrite(base + u".dict.dz"_s, [](QByteArray bytes) {
            const auto [at, size] = dictzipChunk(bytes, 1);
            return bytes.replace(at, size, QByteArray(size, '\xFF'));
        });
        return ifo;
    case Fault::TabInvalidUtf8:
        // In the second line, C3 28 is invalid UTF-8, and C3 is byte 7 of the line.
        writeFile(tab, "çiçek\tflower\nkuş\tbi\xC3\x28rd\n");
        return tab;
    case Fault::TabLineWithoutTab:
        writeFile(tab, "çiçek\tflower\nkuş\tbird\nağaç tree\n");
        return tab;
    case Fault::TabEmptyHeadword:
        // The headword is a single space, which the message expects to be reported as empty.
        writeFile(tab, "çiçek\tflower\n \tbird\n");
        return tab;
    case Fault::Empty:
        // Blank lines only, so the source has no entries at all.
        writeFile(tab, "\n\n");
        return tab;
    case Fault::TabZeroByte:
        // The explicit length keeps the bytes after the embedded zero byte, which the literal
        // alone would stop at.
        writeFile(tab, QByteArray("çiçek\tflo\0wer\n", 15));
        return tab;
    }
    return {};
}

// A database with rows in the table to fill and in another one.
void fillDatabase(FixtureDatabase& database)
{
    // Every catalogue table is created. ownTable and t_genel each get one row, so tests can tell
    // kept, replaced and untouched rows apart.
    for (const QString& table : Catalogue::tables())
        database.createTable(table);
    database.insert(ownTable, {u"mevcut"_s, u"{\\rtf1 mevcut}"_s});
    database.insert(u"t_genel"_s, {u"başka"_s, u"{\\rtf1 başka}"_s});
}

// One line on standard error that names the tool, then the message.
void verifyOneLineError(const Run& run, const QStringList& parts)
{
    // Exit status 2 and exactly one newline, at the end. Standard output must stay empty.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith(u"kavrel-import: "_s) && run.err.endsWith(u'\n') &&
                 run.err.count(u'\n') == 1,
             qPrintable(run.err));
    for (const QString& part : parts)
        QVERIFY2(run.err.contains(part), qPrintable(u"«%1» not in: %2"_s.arg(part, run.err)));
    QCOMPARE(run.out, QString());
}

QStringList headwords(const QString& database, const QString& caption)
{
    QStringList words;
    // Headwords come in the order the engine's search returns them.
    for (const ShownRow& row : rowsThroughSearch(database, caption))
        words.append(row.headword);
    return words;
}

} // namespace

class TestImportCli : public QObject {
    Q_OBJECT

private slots:
    void malformedSourceChangesNothing_data();
    void malformedSourceChangesNothing();
    void unusableDatabaseChangesNothing_data();
    void unusableDatabaseChangesNothing();
    void missingDatabaseIsNotCreated();
    void databaseIsNamedByAFileName_data();
    void databaseIsNamedByAFileName();
    void usageErrors_data();
    void usageErrors();
    void replaceOrAdd_data();
    void replaceOrAdd();
    void formatOptionOverridesTheName();
    void listPrintsTheCaptions();
    void defaultDatabaseIsBesideTheProgram();
    void longHeadwordIsCutWithAWarning();
    void controlCharactersPrintAsSpaces_data();
    void controlCharactersPrintAsSpaces();
    void longDescriptionIsImportedWithAWarning();
    void signalBeforeTheCommitRollsBack_data();
    void signalBeforeTheCommitRollsBack();
};

void TestImportCli::malformedSourceChangesNothing_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QStringList>("message");

    const auto row = [](const char* name, Fault fault, const QStringList& message) {
        QTest::newRow(name) << int(fault) << message;
    };
    row("dictd: index cut inside a line", Fault::DictdTruncatedIndex,
        {u"sözlük.index: satır 6: "_s, u"kesik"_s});
    row("dictd: index line without its length", Fault::DictdIndexLineWithoutLength,
        {u"sözlük.index: satır 5 «kuş»: "_s, u"biçiminde değil"_s});
    row("dictd: offset past the data", Fault::DictdOffsetPastData,
        {u"sözlük.index: satır 5 «kuş»: "_s, u"verinin sonunu aşıyor"_s});
    row("dictd: invalid UTF-8 in a definition", Fault::DictdInvalidUtf8Definition,
        {u"sözlük.index: satır 5 «kuş»: geçersiz UTF-8 (bayt 2)"_s});
    row("dictd: invalid UTF-8 in the index", Fault::DictdInvalidUtf8Headword,
        {u"sözlük.index: satır 5: geçersiz UTF-8 (bayt 2)"_s});
    row("dictd: corrupt dictzip chunk", Fault::DictdCorruptChunk,
        {u"sözlük.dict.dz: bozuk dictzip parçası 2"_s, u"satır 4 «çiçek»"_s});
    row("dictd: dictzip file cut short", Fault::DictdTruncatedDictzip,
        {u"sözlük.dict.dz: "_s, u"kesik"_s, u"satır 4 «çiçek»"_s});
    row("dictd: wrong checksum", Fault::DictdWrongChecksum,
        {u"sözlük.dict.dz: sağlama toplamı (CRC32) tutmuyor"_s});
    row("StarDict: not an .ifo", Fault::StarDictNotAnIfo,
        {u"sözlük.ifo: satır 1: StarDict .ifo dosyası değil"_s});
    row("StarDict: no word count", Fault::StarDictNoWordCount,
        {u"sözlük.ifo: \"wordcount\" satırı yok"_s});
    row("StarDict: word count differs", Fault::StarDictWrongWordCount,
        {u"sözlük.idx: 3 kayıt var"_s, u"\"wordcount\" 5 diyor"_s});
    row("StarDict: index size differs", Fault::StarDictWrongIndexSize,
        {u"sözlük.idx: dosya "_s, u"\"idxfilesize\""_s});
    row("StarDict: unknown version", Fault::StarDictUnknownVersion,
        {u"sözlük.ifo: desteklenmeyen sürüm \"version=1.0\""_s});
    row("StarDict: 64-bit offsets before 3.0.0", Fault::StarDict64BitOffsetsInOldVersion,
        {u"sözlük.ifo: geçersiz \"idxoffsetbits=64\""_s});
    row("StarDict: index cut inside a record", Fault::StarDictTruncatedIndex,
        {u"sözlük.idx: kayıt 3 «ağaç»: "_s, u"kesik"_s});
    row("StarDict: offset past the data", Fault::StarDictOffsetPastData,
        {u"sözlük.idx: kayıt 2 «kuş»: "_s, u"verinin sonunu aşıyor"_s});
    row("StarDict: invalid UTF-8 in a headword", Fault::StarDictInvalidUtf8Headword,
        {u"sözlük.idx: kayıt 2: geçersiz UTF-8 (bayt 1)"_s});
    row("StarDict: field without its end", Fault::StarDictFieldWithoutEnd,
        {u"sözlük.idx: kayıt 3 «ağaç»: \"m\" alanının sonu yok"_s});
    row("StarDict: corrupt dictzip chunk", Fault::StarDictCorruptChunk,
        {u"sözlük.dict.dz: bozuk dictzip parçası 2"_s, u"kayıt 1 «çiçek»"_s});
    row("tab: invalid UTF-8", Fault::TabInvalidUtf8,
        {u"sözlük.txt: satır 2: geçersiz UTF-8 (bayt 7)"_s});
    row("tab: line without a tab", Fault::TabLineWithoutTab, {u"sözlük.txt: satır 3: sekme yok"_s});
    row("tab: empty headword", Fault::TabEmptyHeadword, {u"sözlük.txt: satır 2: başlık boş"_s});
    row("no entries", Fault::Empty, {u"sözlük.txt: kaynakta hiç girdi yok"_s});
    row("tab: zero byte", Fault::TabZeroByte, {u"sözlük.txt: satır 1: sıfır baytı (bayt 11)"_s});
}

// A malformed source stops the import with exit status 2 and one line naming the file and the
// entry; the database file is the same, byte for byte, and no journal is left beside it.
void TestImportCli::malformedSourceChangesNothing()
{
    QFETCH(int, fault);
    QFETCH(QStringList, message);
    QTemporaryDir sources;
    // The int column is turned back into a Fault.
    const QString source = writeFault(Fault(fault), sources.path());
    QVERIFY(!source.isEmpty());
    FixtureDatabase database;
    fillDatabase(database);
    const QByteArray before = checksum(database.path());

    const Run run = runImport(importArguments(database.path(), source));
    verifyOneLineError(run, message);
    // Every malformed-source error ends with the same suffix.
    QVERIFY2(run.err.endsWith(u"; veritabanı değişmedi\n"_s), qPrintable(run.err));
    QCOMPARE(checksum(database.path()), before);
    // No SQLite rollback journal may remain beside the database.
    QVERIFY(!QFile::exists(database.path() + u"-journal"_s));
}

void TestImportCli::unusableDatabaseChangesNothing_data()
{
    // The setup column holds SQL run after t_genel exists. The special value "garbage" instead
    // writes a file that is not a database at all.
    QTest::addColumn<QByteArray>("setup");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("message");
    QTest::newRow("unknown caption")
        << QByteArray() << u"TARİH"_s << QStringList{u"«TARİH» adında bir sözlük yok"_s};
    // Captions match only with the same letter case.
    QTest::newRow("caption in other letter case")
        << QByteArray() << u"sizin ekledikleriniz"_s
        << QStringList{u"«sizin ekledikleriniz» adında bir sözlük yok"_s};
    QTest::newRow("table without a column")
        << QByteArray("CREATE TABLE t_diger (id INTEGER PRIMARY KEY, f_kelime TEXT, f_tur TEXT, "
                      "f_aciklama TEXT)")
        << ownCaption << QStringList{u"Kavrel.mdb: t_diger tablosunda \"f_resim\" sütunu yok"_s};
    QTest::newRow("a view in the table's place")
        << QByteArray("CREATE VIEW t_diger AS SELECT * FROM t_genel") << ownCaption
        << QStringList{u"Kavrel.mdb: t_diger is a view"_s};
    // The trigger aborts on ağaç, the second source line, after çiçek was inserted. The unchanged
    // checksum shows that row was rolled back too.
    QTest::newRow("insert refused after some rows")
        << QByteArray("CREATE TABLE t_diger (id INTEGER PRIMARY KEY, f_kelime, f_tur, f_aciklama, "
                      "f_resim); INSERT INTO t_diger (f_kelime) VALUES ('mevcut'); CREATE TRIGGER "
                      "refuse BEFORE INSERT ON t_diger WHEN NEW.f_kelime = 'ağaç' BEGIN SELECT "
                      "RAISE(ABORT, 'ağaç reddedildi'); END")
        << ownCaption << QStringList{u"Kavrel.mdb: ağaç reddedildi"_s};
    QTest::newRow("not a database") << QByteArray("garbage") << ownCaption
                                    << QStringList{u"Kavrel.mdb: "_s, u"not a database"_s};
}

// A caption that names no dictionary, a table that cannot take the rows, a row refused halfway
// and a file that is not a database stop the import as a malformed source does.
void TestImportCli::unusableDatabaseChangesNothing()
{
    QFETCH(QByteArray, setup);
    QFETCH(QString, caption);
    QFETCH(QStringList, message);
    QTemporaryDir dir;
    const QString source = dir.filePath(u"kaynak.txt"_s);
    QVERIFY(writeFile(source, "çiçek\tflower\nağaç\ttree\n"));
    const QString path = dir.filePath(u"Kavrel.mdb"_s);
    if (setup == "garbage") {
        // 4096 bytes of 'x', which SQLite cannot open as a database.
        QVERIFY(writeFile(path, QByteArray(4096, 'x')));
    } else {
        SqliteDb db(path, SqliteDb::Access::Create);
        db.exec(u"CREATE TABLE t_genel (id INTEGER PRIMARY KEY, f_kelime, f_tur, f_aciklama, "
                "f_resim)"_s);
        db.exec(u"INSERT INTO t_genel (f_kelime) VALUES ('başka')"_s);
        if (!setup.isEmpty())
            db.exec(QString::fromUtf8(setup));
    }
    const QByteArray before = checksum(path);
    const Run run = runImport(importArguments(path, source, caption));
    verifyOneLineError(run, message);
    QCOMPARE(checksum(path), before);
}

void TestImportCli::missingDatabaseIsNotCreated()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(u"kaynak.txt"_s);
    QVERIFY(writeFile(source, "çiçek\tflower\n"));
    const QString path = dir.filePath(u"Kavrel.mdb"_s);
    // Only the database's file name is checked in the message.
    verifyOneLineError(runImport(importArguments(path, source)), {u"Kavrel.mdb: "_s});
    QVERIFY(!QFile::exists(path));
}

void TestImportCli::databaseIsNamedByAFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    for (const bool exists : {false, true}) {
        // Names that SQLite would treat as an in-memory database or a URI, each tried with and
        // without a file of that literal name.
        for (const char* name : {":memory:", "file::memory:", "file:Kavrel.mdb?mode=memory"})
            QTest::addRow("%s, %s", name, exists ? "there" : "missing")
                << QString::fromLatin1(name) << exists;
    }
}

// The name of the database is the name of a file in the working folder: never an in-memory
// database or a URI. The rows go into that file, or, when there is none, nothing is made.
void TestImportCli::databaseIsNamedByAFileName()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    const QString source = dir.path() + u"/kaynak.txt"_s;
    QVERIFY(writeFile(source, "çiçek\tflower\n"));
    const QString file = dir.path() + u'/' + name;
    if (exists)
        SqliteDb(file, SqliteDb::Access::Create).exec(u"PRAGMA user_version = 1"_s);
    // A listing with hidden files included. Comparing it after the run shows that no journal,
    // temporary or in-memory-named file was left or made.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

    // The relative name resolves against the working folder given here.
    const Run run = runImport(importArguments(name, source), dir.path());
    if (exists) {
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(headwords(file, ownCaption), QStringList{u"çiçek"_s});
    } else {
        verifyOneLineError(run, {name + u": "_s, u"; veritabanı değişmedi"_s});
    }
    // The folder listing is compared after either outcome.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), files);
}

void TestImportCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown format")
        << QStringList{u"--sozluk"_s, ownCaption, u"--bicim"_s, u"xdxf"_s, u"kaynak"_s}
        << u"bilinmeyen biçim «xdxf»"_s;
    // These runs pass no --veritabani, and each fails on its arguments.
    QTest::newRow("no caption") << QStringList{u"kaynak"_s} << u"--sozluk gerekli"_s;
    QTest::newRow("no source") << QStringList{u"--sozluk"_s, ownCaption}
                               << u"tek bir KAYNAK gerekli"_s;
    QTest::newRow("two sources") << QStringList{u"--sozluk"_s, ownCaption, u"a"_s, u"b"_s}
                                 << u"tek bir KAYNAK gerekli"_s;
    // An option with a non-ASCII letter is unknown, and the message has to name it.
    QTest::newRow("unknown option")
        << QStringList{u"--sözlük"_s, ownCaption, u"a"_s} << u"sözlük"_s;
    QTest::newRow("empty database name")
        << QStringList{u"--veritabani"_s, QString(), u"--sozluk"_s, ownCaption, u"kaynak"_s}
        << u"--veritabani bir dosya adı ister"_s;
    QTest::newRow("missing source file")
        << QStringList{u"--sozluk"_s, ownCaption, u"/nonexistent/kaynak"_s}
        << u"/nonexistent/kaynak: dosya yok"_s;
}

void TestImportCli::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    verifyOneLineError(runImport(arguments), {message});
}

void TestImportCli::replaceOrAdd_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QStringList>("headwords");
    QTest::newRow("added to the rows there")
        << false << QStringList{u"ağaç"_s, u"çiçek"_s, u"mevcut"_s};
    QTest::newRow("--degistir: in their place") << true << QStringList{u"ağaç"_s, u"çiçek"_s};
}

// The rows that the table holds stay unless --degistir replaces them; other tables keep theirs.
void TestImportCli::replaceOrAdd()
{
    QFETCH(bool, replace);
    QFETCH(QStringList, headwords);
    QTemporaryDir dir;
    const QString source = dir.filePath(u"kaynak.txt"_s);
    QVERIFY(writeFile(source, "çiçek\tflower\nağaç\ttree\n"));
    FixtureDatabase database;
    fillDatabase(database);

    QStringList arguments = importArguments(database.path(), source);
    if (replace)
        arguments.prepend(u"--degistir"_s);
    const Run run = runImport(arguments);
    QCOMPARE(run.exitCode, 0);
    // The text between the count and " sn" varies, so only the start and end are checked.
    QVERIFY2(run.out.startsWith(u"2 girdi eklendi: «Sizin Ekledikleriniz» (t_diger), "_s) &&
                 run.out.endsWith(u" sn\n"_s),
             qPrintable(run.out));
    // No progress line: standard error is not a terminal.
    QCOMPARE(run.err, QString());
    // `::` is needed because the local `headwords` hides the function. ağaç and çiçek come before
    // mevcut in search order.
    QCOMPARE(::headwords(database.path(), ownCaption), headwords);
    // The other caption still shows only its seeded row.
    QCOMPARE(::headwords(database.path(), u"Diğer Bilgiler"_s), QStringList{u"başka"_s});
}

// --bicim reads a source in the format named, whatever its file is called.
void TestImportCli::formatOptionOverridesTheName()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(u"liste.index"_s);
    QVERIFY(writeFile(source, "çiçek\tflower\n"));
    FixtureDatabase database;
    fillDatabase(database);
    // A name ending in .index makes the importer read tab text as dictd, which fails.
    QCOMPARE(runImport(importArguments(database.path(), source)).exitCode, 2);
    const Run run =
        runImport(QStringList{u"--bicim"_s, u"tab"_s} + importArguments(database.path(), source));
    QCOMPARE(run.exitCode, 0);
    // Without --degistir the existing mevcut row stays.
    QCOMPARE(::headwords(database.path(), ownCaption), (QStringList{u"çiçek"_s, u"mevcut"_s}));
}

void TestImportCli::listPrintsTheCaptions()
{
    const Run run = runImport({u"--liste"_s});
    QCOMPARE(run.exitCode, 0);
    // One leaf caption per line, each ending in a newline, 42 in all.
    QCOMPARE(run.out, Catalogue::leafCaptions().join(u'\n') + u'\n');
    QCOMPARE(run.out.count(u'\n'), 42);
    QCOMPARE(run.err, QString());
}

// Without --veritabani the program fills the "Kavrel.mdb" in its own folder, as the dictionary
// program reads the one beside it; the working folder does not count.
void TestImportCli::defaultDatabaseIsBesideTheProgram()
{
    // The program folder's name has a space and a non-ASCII letter.
    FixtureDatabase database(u"Program Klasörü"_s);
    database.createTable(ownTable);
    const QString program = database.folder() + u"kavrel-import"_s;
    QVERIFY(QFile::copy(QStringLiteral(KAVREL_IMPORT_BIN), program));
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath(u"kaynak.txt"_s);
    QVERIFY(writeFile(source, "çiçek\tflower\n"));
    // A decoy in the working folder. Had it been used, the import could not succeed, since it is
    // not a database.
    QVERIFY(writeFile(elsewhere.filePath(u"Kavrel.mdb"_s), "not this one"));

    QProcess process;
    process.setWorkingDirectory(elsewhere.path());
    process.start(program, {u"--sozluk"_s, ownCaption, source});
    QVERIFY(process.waitForFinished(100000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(::headwords(database.path(), ownCaption), QStringList{u"çiçek"_s});
}

// A headword longer than the column's 50 characters is stored cut to them, with a warning that
// names the line and the whole headword; the import goes on.
void TestImportCli::longHeadwordIsCutWithAWarning()
{
    // 21 characters of prefix plus 40 of ş gives 61, over the 50-character limit.
    const QString longWord = u"Çok uzun bir başlık: "_s + QString(40, u'ş');
    // 50 emoji are 100 UTF-16 units, yet they must be stored whole with no warning, so the limit
    // counts characters, not units.
    const QString fifty = u"😀"_s.repeated(50);
    QTemporaryDir dir;
    // A file name with a percent sign: the messages do not take it for a placeholder.
    const QString source = dir.filePath(u"kaynak %1.txt"_s);
    QVERIFY(writeFile(
        source,
        (u"kısa\tshort\n"_s + longWord + u"\tlong\n"_s + fifty + u"\tfifty emoji\n"_s).toUtf8()));
    FixtureDatabase database;
    database.createTable(ownTable);
    const Run run = runImport(importArguments(database.path(), source));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, u"kavrel-import: uyarı: %1: satır 2: başlık 50 karakterden uzun, "
                      "kısaltıldı: «%2»\n"_s.arg(source, longWord));
    QStringList stored = ::headwords(database.path(), ownCaption);
    // Both lists are sorted, so the search order does not matter.
    stored.sort();
    QStringList expected = {u"kısa"_s, longWord.left(50), fifty};
    expected.sort();
    QCOMPARE(stored, expected);
}

void TestImportCli::controlCharactersPrintAsSpaces_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("shown");

    // Each control character, ESC or BEL, shows as one space in the message.
    QTest::newRow("window title in a headword")
        << u"kaynak.txt"_s << QByteArray("kuş\x1b]0;başlık\x07\tbird\n") << 2
        << u"kaynak.txt: satır 1 «kuş ]0;başlık »: "_s;
    QTest::newRow("clear screen in a headword")
        << u"kaynak.txt"_s << QByteArray("elma\tapple\nzil\x1b[2J\tbell\n") << 2
        << u"kaynak.txt: satır 2 «zil [2J»: "_s;
    // C2 9B encodes a C1 control character, shown as a single space.
    QTest::newRow("C1 escape in a headword") << u"kaynak.txt"_s
                                             << QByteArray("zil\xC2\x9B"
                                                           "2J\tbell\n")
                                             << 2 << u"kaynak.txt: satır 1 «zil 2J»: "_s;
    // The control characters sit in the file name. The line has no tab.
    QTest::newRow("escape and carriage return in the source's name")
        << u"sözlük\x1b[2J\r.txt"_s << QByteArray("kuş bird\n") << 2
        << u"sözlük [2J .txt: satır 1: sekme yok"_s;
    // Two fields only, so the line fails, and the carriage return in the headword prints as a
    // space.
    QTest::newRow("carriage return in a dictd headword")
        << u"sözlük.index"_s << QByteArray("ku\rş\tBA\n") << 2
        << u"sözlük.index: satır 1 «ku ş»: "_s;
}

// Text of the source (headwords, file names) prints with its control characters as spaces: each
// message stays one line and nothing in a dictionary commands the terminal.
void TestImportCli::controlCharactersPrintAsSpaces()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(int, exitCode);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    const QString source = dir.filePath(fileName);
    QVERIFY(writeFile(source, bytes));
    if (source.endsWith(u".index"_s))
        QVERIFY(writeFile(dir.filePath(u"sözlük.dict"_s), "kuş\nbird\n"));
    FixtureDatabase database;
    database.createTable(ownTable);
    const Run run =
        runImport(QStringList{u"--bicim"_s, source.endsWith(u".index"_s) ? u"dictd"_s : u"tab"_s} +
                  importArguments(database.path(), source));
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.startsWith(u"kavrel-import: "_s) && run.err.endsWith(u'\n'),
             qPrintable(run.err));
    QCOMPARE(run.err.count(u'\n'), 1);
    // Every character but the closing newline is checked. On failure the message is
    // percent-encoded so the report itself carries no control characters.
    for (const QChar c : run.err.chopped(1))
        QVERIFY2(c.category() != QChar::Other_Control,
                 qPrintable(run.err.toUtf8().toPercentEncoding()));
    QVERIFY2(run.err.contains(shown), qPrintable(run.err));
}

// A description longer than the description pane shows is imported whole, with a one-line
// warning that names the line.
void TestImportCli::longDescriptionIsImportedWithAWarning()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(u"uzun.txt"_s);
    QByteArray description;
    // Repeats "anlam " until the text passes 1,000,000 bytes, then cuts it to 1,000,001. All
    // ASCII, so that is 1,000,001 characters, one over the limit.
    while (description.size() <= 1'000'000)
        description += "anlam ";
    description.truncate(1'000'001);
    QVERIFY(writeFile(source, "kısa\tshort\nuzun\t" + description + '\n'));
    FixtureDatabase database;
    database.createTable(ownTable);
    const Run run = runImport(importArguments(database.path(), source));
    QCOMPARE(run.exitCode, 0);
    // The warning writes the numbers with dots between the thousands.
    QCOMPARE(
        run.err,
        u"kavrel-import: uyarı: %1: satır 2: açıklama 1.000.000 karakterden uzun "
        "(1.000.001 karakter); Kavrel yalnızca ilk 1.000.000 karakterini gösterir\n"_s.arg(source));
    const QList<ShownRow> rows = rowsThroughSearch(database.path(), ownCaption);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1].headword, u"uzun"_s);
    // The whole text comes back, not only the part the pane shows.
    QCOMPARE(rows[1].text, QString::fromLatin1(description));
}

void TestImportCli::signalBeforeTheCommitRollsBack_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<int>("signal");

    QByteArray many;
    // 300,000 lines keep the writing going long enough to send the signal while rows are still
    // being written.
    for (int i = 0; i < 300000; ++i)
        many += "kelime" + QByteArray::number(i) + "\tanlam " + QByteArray::number(i) + '\n';
    QTest::newRow("SIGINT while the rows are written") << many << SIGINT;

    // Tens of thousands of paragraphs, each with a bold word: the last entry takes a while.
    QByteArray slow;
    for (int i = 0; i < 40000; ++i)
        slow += "<p><b>kalın</b> " + QByteArray::number(i);
    // elma goes in quickly and starts the journal. The signal then lands while armut's long
    // description is converted.
    const QByteArray slowLast = "elma\tapple\narmut\t" + slow + '\n';
    QTest::newRow("SIGINT during a slow entry") << slowLast << SIGINT;
    QTest::newRow("SIGTERM during a slow entry") << slowLast << SIGTERM;
    QTest::newRow("SIGHUP during a slow entry") << slowLast << SIGHUP;
}

// A signal that comes after the first row is written and before the commit (while more rows are
// written, or while the last entry is converted) rolls the transaction back: exit status 130,
// the file as it was and no journal left.
void TestImportCli::signalBeforeTheCommitRollsBack()
{
    QFETCH(QByteArray, lines);
    QFETCH(int, signal);
    QTemporaryDir dir;
    const QString source = dir.filePath(u"büyük.txt"_s);
    QVERIFY(writeFile(source, lines));
    FixtureDatabase database;
    fillDatabase(database);
    const QByteArray before = checksum(database.path());
    const QString journal = database.path() + u"-journal"_s;

    QProcess process;
    process.start(QStringLiteral(KAVREL_IMPORT_BIN), importArguments(database.path(), source));
    QVERIFY(process.waitForStarted());
    // The journal appears with the transaction's first written row.
    const QDeadlineTimer deadline(60000);
    // Polls every half millisecond until the journal appears, the process ends, or 60 seconds
    // pass.
    while (!QFile::exists(journal) && process.state() == QProcess::Running &&
           !deadline.hasExpired())
        QThread::usleep(500);
    QVERIFY2(QFile::exists(journal), "the import never started writing");
    // The signal is sent straight to the child's process id.
    QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
    QVERIFY(process.waitForFinished(60000));
    // A normal exit with status 130 shows that the program caught the signal and exited on its
    // own, rather than being killed by it.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 130);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             u"kavrel-import: kesildi; veritabanı değişmedi\n"_s);
    // Rolled back: the same bytes as before and no journal.
    QCOMPARE(checksum(database.path()), before);
    QVERIFY(!QFile::exists(journal));
}

QTEST_MAIN(TestImportCli)
#include "tst_importcli.moc"
