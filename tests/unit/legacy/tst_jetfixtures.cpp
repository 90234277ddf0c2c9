/*
 * Runs the external Python fixture writer to list and produce named Jet files, each with a JSON
 * expectation beside it, then puts every file through three ways in. Good fixtures are read by the
 * reader, converted into the program's SQLite database, or imported into a fixture database, and
 * their dictionary rows and count warnings are compared with the expectation. Bad fixtures must be
 * refused with a known reason. Foreign fixtures, holding no dictionary table, must be listed by
 * the reader and refused by the replacement and the importer. The source file's hash must stay
 * unchanged, and in the refusing cases so must the target and the directory.
 */
#include "data/Catalogue.h"
#include "data/EngineError.h"
#include "legacy/JetConversion.h"
#include "legacy/JetReplacement.h"
#include "legacy/MdbDatabase.h"
#include "programs/import/Importer.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/unit/legacy/JetCases.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

// The Jet writer's named fixtures, each read every way in: the good ones value for value against
// what the writer says they hold, the bad ones refused with their reason and left as they were,
// the foreign ones (another program's Access files) read but refused as not the old program's.
class TestJetFixtures : public QObject {
    Q_OBJECT
private slots:
    void goodFixtures_data();
    void goodFixtures();
    void badFixtures_data();
    void badFixtures();
    void foreignFixtures_data();
    void foreignFixtures();
};

namespace {

enum class Way { Reader, Conversion, Import };
// Names of the good fixtures' ways in index order. The bad and foreign tests use their own lists,
// where index 1 is the replacement.
const char* const wayNames[] = {"reader", "conversion", "import"};

QString writer()
{
    // The writer's path comes from the build through this macro.
    return QStringLiteral(KAVREL_JET_WRITER);
}

// The writer's fixtures of one kind: "good" or "bad".
QStringList fixtures(const QString& kind)
{
    QProcess list;
    // Asks the writer for its list; a timeout after a minute or a non-zero exit stops the whole
    // test run.
    list.start(QStringLiteral("python3"), {writer(), QStringLiteral("list")});
    if (!list.waitForFinished(60000) || list.exitCode() != 0)
        qFatal("the Jet writer cannot list its fixtures");
    QStringList names;
    for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split(u'\n')) {
        // Only lines of exactly two space-separated fields count, so the empty piece after the
        // last newline is dropped.
        const QStringList fields = line.split(u' ');
        if (fields.size() == 2 && fields[1] == kind)
            names.append(fields[0]);
    }
    return names;
}

// Writes the fixture and returns what the writer says it holds.
QJsonObject makeFixture(const QString& name, const QString& path)
{
    // The writer puts the expectation beside the fixture, at the same path with .json added.
    const QString expect = path + QStringLiteral(".json");
    QProcess make;
    // Forwarding the writer's output lets its messages appear in the test log.
    make.setProcessChannelMode(QProcess::ForwardedChannels);
    make.start(QStringLiteral("python3"),
               {writer(), QStringLiteral("fixture"), name, path, expect});
    // Making a fixture is allowed two minutes; failure stops the run.
    if (!make.waitForFinished(120000) || make.exitCode() != 0)
        qFatal("the Jet writer cannot make %s", qPrintable(name));
    QFile file(expect);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no expectation for %s", qPrintable(name));
    return QJsonDocument::fromJson(file.readAll()).object();
}

// One user table of the expectation: its name, its rows in file order, and the count its
// definition declares.
struct ExpectedTable {
    QString name;
    QList<JetFixture::Row> rows;
    // The row count that the table's definition declares.
    qint64 declared = 0;
};

// The user tables of the expectation, their rows in the file's order.
QList<ExpectedTable> expectedTables(const QJsonObject& expectation)
{
    QList<ExpectedTable> tables;
    for (const QJsonValue& value : expectation[u"tables"_qs].toArray()) {
        const QJsonObject table = value.toObject();
        // System tables are skipped, so only user tables are compared.
        if (table[u"system"_qs].toBool())
            continue;
        QStringList columns;
        // Column names are gathered in order so each row's value array can be looked up by name.
        for (const QJsonValue& column : table[u"columns"_qs].toArray())
            columns.append(column.toObject()[u"name"_qs].toString());
        ExpectedTable expected{
            table[u"name"_qs].toString(), {}, qint64(table[u"row_count"_qs].toDouble())};
        for (const QJsonValue& rowValue : table[u"rows"_qs].toArray()) {
            const QJsonArray values = rowValue.toArray();
            const auto at = [&](const char* name) {
                return values[columns.indexOf(QLatin1String(name))];
            };
            const auto text = [&](const char* name) {
                // A JSON null becomes a null QString, keeping an absent value apart from an empty
                // one.
                return at(name).isNull() ? QString() : at(name).toString();
            };
            JetFixture::Row row;
            // A null id leaves the row's id at its default.
            if (!at("id").isNull())
                row.id = qint64(at("id").toDouble());
            row.headword = text("f_kelime");
            row.kind = text("f_tur");
            row.description = text("f_aciklama");
            // A picture is given as an object whose hex field holds its bytes.
            if (!at("f_resim").isNull())
                row.picture =
                    QByteArray::fromHex(at("f_resim").toObject()[u"hex"_qs].toString().toLatin1());
            // If decoding left a present picture null, an empty non-null array takes its place, so
            // an empty picture stays distinct from a missing one.
            if (row.picture.isNull() && !at("f_resim").isNull())
                row.picture = QByteArray("");
            expected.rows.append(row);
        }
        tables.append(expected);
    }
    return tables;
}

bool isDictionary(const QString& table)
{
    return Catalogue::tables().contains(table);
}

QList<JetFixture::Row> byId(QList<JetFixture::Row> rows)
{
    // Sorts a copy by id. Because the sort is stable, rows that share an id keep their file order.
    std::stable_sort(
        rows.begin(), rows.end(),
        [](const JetFixture::Row& a, const JetFixture::Row& b) { return a.id < b.id; });
    return rows;
}

// The warnings of the tables whose definitions declare another count than their rows, of every
// table or of the dictionaries only, sorted.
QStringList countWarnings(const QList<ExpectedTable>& tables, bool dictionariesOnly)
{
    QStringList warnings;
    for (const ExpectedTable& table : tables) {
        // A table warns only when its declared count differs from its rows. With dictionariesOnly,
        // tables outside the catalogue are dropped. Sorting lets the result be compared with
        // warnings given in any order.
        if (table.declared != table.rows.size() && (!dictionariesOnly || isDictionary(table.name)))
            warnings.append(JetCases::countWarning(table.name, table.declared, table.rows.size()));
    }
    warnings.sort();
    return warnings;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

void addWays(const QStringList& names, const char* const* ways)
{
    for (const QString& name : names) {
        // Adds three rows per fixture, one per way, passing the way as its index into ways.
        for (int way = 0; way < 3; ++way)
            QTest::addRow("%s, %s", qPrintable(name), ways[way]) << name << way;
    }
}

} // namespace

void TestJetFixtures::goodFixtures_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("way");
    addWays(fixtures(u"good"_qs), wayNames);
}

void TestJetFixtures::goodFixtures()
{
    QFETCH(QString, fixture);
    QFETCH(int, way);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Kavrel.mdb"_qs);
    // Making the fixture also writes the JSON file beside it; the hash covers the .mdb only.
    const QList<ExpectedTable> tables = expectedTables(makeFixture(fixture, path));
    const QByteArray before = JetFixture::sha256(path);
    QStringList unknown;
    // Tables outside the catalogue are gathered in file order for the unknown-table checks.
    for (const ExpectedTable& table : tables) {
        if (!isDictionary(table.name))
            unknown.append(table.name);
    }

    switch (Way(way)) {
    case Way::Reader: {
        const std::unique_ptr<LegacyDatabase> database = openJetDatabase(path);
        QStringList names;
        for (const ExpectedTable& table : tables)
            names.append(table.name);
        // The reader must list every user table, dictionary or not, in the expectation's order.
        QCOMPARE(database->tables(), names);
        for (const ExpectedTable& table : tables) {
            QList<LegacyRow> read;
            database->readTable(table.name, [&](const LegacyRow& row) { read.append(row); });
            const QString different = JetCases::difference(read, table.rows);
            QVERIFY2(different.isEmpty(), qPrintable(table.name + u": "_qs + different));
        }
        // The reader warns about every table whose declared count is off, including non-dictionary
        // ones.
        QCOMPARE(sorted(database->warnings()), countWarnings(tables, false));
        break;
    }
    case Way::Conversion: {
        const QString target = dir.filePath(u"converted.sqlite"_qs);
        const std::unique_ptr<LegacyDatabase> database = openJetDatabase(path);
        const JetConversion::Outcome outcome = JetConversion::convert(
            *database, target, [](const JetConversion::Progress&) { return true; });
        QCOMPARE(outcome.unknownTables, unknown);
        // The conversion warns only for dictionary tables.
        QCOMPARE(sorted(outcome.warnings), countWarnings(tables, true));
        for (const ExpectedTable& table : tables) {
            if (!isDictionary(table.name))
                continue;
            // The rows keep their ids; a moved row comes last in the old file.
            const QString different =
                JetCases::difference(JetCases::readBack(target, table.name), byId(table.rows));
            QVERIFY2(different.isEmpty(), qPrintable(table.name + u": "_qs + different));
        }
        break;
    }
    case Way::Import: {
        FixtureDatabase target;
        Import::Options options;
        options.databasePath = target.path();
        options.sourcePath = path;
        const Import::Result result = Import::importDictionary(options, [](qint64, qint64) {}, {});
        const QStringList counts = countWarnings(tables, true);
        // The import's warnings are expected to start with one per unknown table, followed by the
        // count warnings. Only the count warnings are compared by content, after sorting.
        QCOMPARE(result.warnings.size(), unknown.size() + counts.size());
        QCOMPARE(sorted(result.warnings.mid(unknown.size())), counts);
        for (const ExpectedTable& table : tables) {
            // Tables outside the catalogue and empty tables are not read back from the target.
            if (!isDictionary(table.name) || table.rows.isEmpty())
                continue;
            const QString different = JetCases::difference(
                JetCases::readBack(target.path(), table.name), table.rows, false);
            QVERIFY2(different.isEmpty(), qPrintable(table.name + u": "_qs + different));
        }
        break;
    }
    }
    // None of the ways may change the source file.
    QCOMPARE(JetFixture::sha256(path), before);
}

void TestJetFixtures::foreignFixtures_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("way");
    static const char* const ways[] = {"reader", "replacement", "import"};
    addWays(fixtures(u"foreign"_qs), ways);
}

void TestJetFixtures::foreignFixtures()
{
    QFETCH(QString, fixture);
    QFETCH(int, way);
    const QString none = u"Dosyada Kavrel'in sözlük tablolarından hiçbiri yok"_qs;
    // Each foreign fixture's expected message: a common opening, then what the file's table list
    // shows.
    static const QHash<QString, QString> reasons = {
        {u"other-tables"_qs, none + u"; dosyadaki tablolar: «Müşteriler», «Siparişler»"_qs},
        {u"no-tables"_qs, none + u"; dosyada hiç tablo yok"_qs},
        {u"rows-in-unknown-tables"_qs,
         none + u"; dosyadaki tablolar: «Eski Notlarım», «Müşteriler»"_qs},
    };
    // A fixture the writer lists but this table does not know fails here, rather than passing
    // against an empty reason.
    QVERIFY2(reasons.contains(fixture), qPrintable(u"no reason known for "_qs + fixture));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Kavrel.mdb"_qs);
    const QList<ExpectedTable> tables = expectedTables(makeFixture(fixture, path));
    // The expectation file is removed so the final listing expects the .mdb alone.
    QFile::remove(path + u".json"_qs);
    const QByteArray before = JetFixture::sha256(path);
    FixtureDatabase target;
    const QByteArray targetBefore = JetFixture::sha256(target.path());

    QString message;
    try {
        // The reader way returns here, so the hash and listing checks below do not run for it.
        if (way == 0) {
            // A whole file: the reader lists its tables, none of them the catalogue's.
            QStringList names;
            for (const ExpectedTable& table : tables)
                names.append(table.name);
            QCOMPARE(openJetDatabase(path)->tables(), names);
            QVERIFY(std::none_of(names.cbegin(), names.cend(), isDictionary));
            return;
        }
        if (way == 1) {
            JetReplacement::replace(path, [](const JetConversion::Progress&) { return true; });
        } else {
            Import::Options options;
            options.databasePath = target.path();
            options.sourcePath = path;
            Import::importDictionary(options, [](qint64, qint64) {}, {});
        }
    } catch (const EngineError& error) {
        message = error.message();
    }
    // The replacement's message is the reason alone; the importer's starts with the source path
    // and a colon.
    const QString expected = way == 1 ? reasons[fixture] : path + u": "_qs + reasons[fixture];
    QCOMPARE(message, expected);
    QCOMPARE(JetFixture::sha256(path), before);
    QCOMPARE(JetFixture::sha256(target.path()), targetBefore);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"Kavrel.mdb"_qs});
}

void TestJetFixtures::badFixtures_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("way");
    static const char* const ways[] = {"reader", "replacement", "import"};
    addWays(fixtures(u"bad"_qs), ways);
}

void TestJetFixtures::badFixtures()
{
    QFETCH(QString, fixture);
    QFETCH(int, way);
    // Each bad fixture's reason only has to appear somewhere within the message.
    static const QHash<QString, QString> reasons = {
        {u"jet3"_qs, u"eski bir biçimde (Jet 3, Access 97)"_qs},
        {u"encrypted"_qs, u"şifrelenmiş"_qs},
        {u"password"_qs, u"parolayla korunuyor"_qs},
        {u"truncated"_qs, u"Dosya kesik"_qs},
        {u"damaged-page-type"_qs, u"(bozuk sayfa)"_qs},
        {u"damaged-offsets"_qs, u"(bozuk sayfa)"_qs},
        {u"damaged-long-value"_qs, u"f_aciklama değeri okunamadı (bozuk sayfa)"_qs},
        {u"damaged-catalogue"_qs, u"tablo listesi okunamadı (bozuk sayfa)"_qs},
        {u"missing-column"_qs, u"f_resim sütunu yok"_qs},
    };
    QVERIFY2(reasons.contains(fixture), qPrintable(u"no reason known for "_qs + fixture));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Kavrel.mdb"_qs);
    makeFixture(fixture, path);
    QFile::remove(path + u".json"_qs);
    const QByteArray before = JetFixture::sha256(path);

    QString message;
    // The target is created and hashed for every way, so the final comparison holds even when the
    // importer is not used.
    FixtureDatabase target;
    const QByteArray targetBefore = JetFixture::sha256(target.path());
    try {
        if (way == 0) {
            const std::unique_ptr<LegacyDatabase> database = openJetDatabase(path);
            for (const QString& table : database->tables())
                database->readTable(table, [](const LegacyRow&) {});
        } else if (way == 1) {
            JetReplacement::replace(path, [](const JetConversion::Progress&) { return true; });
        } else {
            Import::Options options;
            options.databasePath = target.path();
            options.sourcePath = path;
            options.format = Import::Format::Mdb;
            Import::importDictionary(options, [](qint64, qint64) {}, {});
        }
    } catch (const EngineError& error) {
        message = error.message();
    }
    // If no way threw, the message stays empty and cannot contain the reason, so a bad file that
    // reads without error fails.
    QVERIFY2(message.contains(reasons[fixture]), qPrintable(message));
    QCOMPARE(JetFixture::sha256(path), before);
    QCOMPARE(JetFixture::sha256(target.path()), targetBefore);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"Kavrel.mdb"_qs});
}

QTEST_GUILESS_MAIN(TestJetFixtures)
#include "tst_jetfixtures.moc"
