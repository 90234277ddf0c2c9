/*
 * Corrupts or locks a generated fixture file in one chosen way, then checks that the reader, the
 * replacement and the importer each refuse it with a message that holds the expected reason. Each
 * data row pairs one damage case with one way in. The test function writes the fixture, applies
 * the case's change to its bytes in place, then records the file's hash and the directory listing
 * before calling attempt. Both are compared afterwards, and for the importer attempt also checks
 * the target database's hash, so a refusal that modified anything fails even when its message is
 * right.
 */
#include "data/EngineError.h"
#include "legacy/JetReplacement.h"
#include "legacy/MdbDatabase.h"
#include "programs/import/Importer.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/JetFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// Files that cannot be read: each refused with its reason through every way in (the reader, the
// start-up's replacement, the importer), and every file left as it was, byte for byte.
class TestJetBadInput : public QObject {
    Q_OBJECT
private slots:
    void refusedWithItsReason_data();
    void refusedWithItsReason();
};

namespace {

using Change = std::function<void(QByteArray&)>;
constexpr int Page = 4096;

// Builds a 400-row table whose row 10 has a description of over 30000 characters stored chained,
// so the written file has long-value pages for the damage cases to find.
JetFixture::Table dictionary(const QString& name)
{
    JetFixture::Table table = JetFixture::manyRows(name, 400);
    table.rows[10].description = u"{\\rtf1 uzun "_qs + QString(30000, u'ğ') + u"}"_qs;
    table.rows[10].descriptionStorage = u"chained"_qs;
    return table;
}

// The numbers of the pages of a type; long-value pages are data pages marked "LVAL".
QList<int> pagesOf(const QByteArray& file, char type, bool longValues)
{
    QList<int> found;
    // Page 0 is skipped. Any page whose first byte lies inside the file is examined, so a cut last
    // page is still found.
    for (int n = 1; n * Page < file.size(); ++n) {
        const bool isLongValue = file.mid(n * Page + 4, 4) == "LVAL";
        if (file[n * Page] == type && isLongValue == longValues)
            found.append(n);
    }
    return found;
}

// Where a Jet 4.0 page keeps the count of its rows, and a table definition the count of the
// table's.
constexpr int PageRowCount = 12;
constexpr int DefinitionRowCount = 16;

// Reads a little-endian number of the given width: the loop starts at the highest byte and shifts
// each lower one in, so bytes 0x34 0x12 give 0x1234.
quint32 numberAt(const QByteArray& file, qsizetype at, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | quint8(file[at + i]);
    return value;
}

// Always writes four bytes, lowest first, whatever width was read.
void setNumberAt(QByteArray& file, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        file[at + i] = char(value >> (8 * i));
}

enum class Way { Reader, Replacement, Import };

// Tries the file one way; returns the error's message, or an empty string when it was read.
QString attempt(Way way, const QString& path)
{
    try {
        switch (way) {
        case Way::Reader: {
            const std::unique_ptr<LegacyDatabase> database = openJetDatabase(path);
            for (const QString& table : database->tables())
                database->readTable(table, [](const LegacyRow&) {});
            break;
        }
        case Way::Replacement:
            JetReplacement::replace(path, [](const JetConversion::Progress&) { return true; });
            break;
        case Way::Import: {
            // The fresh target is hashed before the import, so an import that fails after writing
            // to it returns a message holding no reason, and the test fails.
            FixtureDatabase target;
            const QByteArray before = JetFixture::sha256(target.path());
            Import::Options options;
            options.databasePath = target.path();
            options.sourcePath = path;
            options.format = Import::Format::Mdb;
            try {
                Import::importDictionary(options, [](qint64, qint64) {}, {});
            } catch (const EngineError&) {
                if (JetFixture::sha256(target.path()) != before)
                    return u"the target changed"_qs;
                // Rethrown so the outer handler returns the import's own message.
                throw;
            }
            break;
        }
        }
    } catch (const EngineError& error) {
        return error.message();
    }
    // An empty result never contains a reason, so a damaged file that is read without error fails
    // the check in the test.
    return {};
}

} // namespace

void TestJetBadInput::refusedWithItsReason_data()
{
    QTest::addColumn<QList<JetFixture::Table>>("tables");
    QTest::addColumn<JetFixture::Options>("options");
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("way");

    const QList<JetFixture::Table> good = {dictionary(u"t_diger"_qs)};
    JetFixture::Table missing = dictionary(u"t_genel"_qs);
    missing.columns.removeAll(u"f_resim"_qs);
    JetFixture::Options encrypted;
    encrypted.encodingKey = 0x5a17c0de;
    JetFixture::Options password;
    password.password = u"gizli"_qs;
    const Change none = [](QByteArray&) {
    };

    struct Bad {
        const char* name;
        QList<JetFixture::Table> tables;
        JetFixture::Options options;
        Change change;
        QString reason;
    };
    // Each case holds the tables to write, the writer's options, the change made to the written
    // bytes, and a piece of text the refusal must contain.
    const QList<Bad> bad = {
        {"jet 3", good, {}, [](QByteArray& f) { f[0x14] = 0; }, u"eski bir biçimde (Jet 3"_qs},
        {"encrypted", good, encrypted, none, u"şifrelenmiş"_qs},
        {"password", good, password, none, u"parolayla korunuyor"_qs},
        {"cut inside a page", good, {}, [](QByteArray& f) { f.chop(Page / 2); }, u"Dosya kesik"_qs},
        {"cut at a page's end",
         good,
         {},
         [](QByteArray& f) { f.truncate((pagesOf(f, 1, true).first() + 1) * Page); },
         u"(bozuk sayfa)"_qs},
        {"damaged row offsets",
         good,
         {},
         [](QByteArray& f) {
             // Fills 16 bytes from offset 0x0e of the last ordinary data page with 0xff, the
             // region this case treats as that page's row offsets.
             const int page = pagesOf(f, 1, false).last();
             for (int i = 0x0e; i < 0x0e + 16; ++i)
                 f[page * Page + i] = char(0xff);
         },
         u"(bozuk sayfa)"_qs},
        {"damaged long-value page",
         good,
         {},
         [](QByteArray& f) {
             // Zeroes all but the first 8 bytes of the first long-value page, so its type byte and
             // LVAL mark still identify it while its contents are gone.
             const int page = pagesOf(f, 1, true).first();
             f.replace(page * Page + 8, Page - 8, QByteArray(Page - 8, '\0'));
         },
         u"değeri okunamadı (bozuk sayfa)"_qs},
        {"damaged data page type",
         good,
         {},
         [](QByteArray& f) { f[pagesOf(f, 1, false).last() * Page] = 7; },
         u"(bozuk sayfa)"_qs},
        // The table's definition counts the rows of the pages that read: the damage shows in the
        // page alone.
        {"damaged data page type, the count forged to the rows of the others",
         good,
         {},
         [](QByteArray& f) {
             // Subtracts this page's 2-byte row count from the definition's 4-byte total before
             // retyping the page. If 400 were declared and the page held 40, 360 would remain,
             // matching the other pages, so only the page itself betrays the damage.
             const int page = pagesOf(f, 1, false).last();
             const int definition = pagesOf(f, 2, false).last();
             const qsizetype at = definition * Page + DefinitionRowCount;
             setNumberAt(
                 f, at, numberAt(f, at, 4) - numberAt(f, qsizetype(page) * Page + PageRowCount, 2));
             f[page * Page] = 7;
         },
         u"(bozuk sayfa)"_qs},
        {"missing column", {missing}, {}, none, u"f_resim sütunu yok"_qs},
    };
    // Every case is added once per way, named case first and then way, such as "jet 3, reader".
    for (const Bad& b : bad) {
        for (const auto& [way, wayName] :
             {std::pair{Way::Reader, "reader"}, std::pair{Way::Replacement, "replacement"},
              std::pair{Way::Import, "import"}})
            QTest::addRow("%s, %s", b.name, wayName)
                << b.tables << b.options << b.change << b.reason << int(way);
    }
}

void TestJetBadInput::refusedWithItsReason()
{
    QFETCH(QList<JetFixture::Table>, tables);
    QFETCH(JetFixture::Options, options);
    QFETCH(Change, change);
    QFETCH(QString, reason);
    QFETCH(int, way);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Kavrel.mdb"_qs);
    JetFixture::write(path, tables, options);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    change(bytes);
    // The damaged bytes replace the file's whole contents: it is resized to zero, the position is
    // moved to the start, and the bytes are written.
    QVERIFY(file.resize(0) && file.seek(0) && file.write(bytes) == bytes.size());
    file.close();
    // The hash and file names are taken after the damage, so they describe the file as the way in
    // receives it.
    const QByteArray before = JetFixture::sha256(path);
    const QStringList names = QDir(dir.path()).entryList(QDir::Files);

    const QString message = attempt(Way(way), path);
    QVERIFY2(message.contains(reason), qPrintable(message));
    QCOMPARE(JetFixture::sha256(path), before);
    // Nothing renamed, nothing left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), names);
}

QTEST_GUILESS_MAIN(TestJetBadInput)
#include "tst_jetbadinput.moc"
