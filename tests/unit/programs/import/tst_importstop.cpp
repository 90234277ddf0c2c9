#include "programs/import/Importer.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/unit/programs/import/SourceFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace SourceFixtures;

namespace {

const QString ownCaption = u"Sizin Ekledikleriniz"_s;
const QString ownTable = u"t_diger"_s;

enum class Kind { PlainText, Html, StarDictFields };

// A source of three entries; returns the path to give the importer.
QString writeSource(Kind kind, const QString& dir)
{
    const QString tab = dir + u"/kaynak.txt"_s;
    switch (kind) {
    case Kind::PlainText:
        return writeFile(tab, "elma\tapple\narmut\tpear\nkiraz\tcherry\n") ? tab : QString();
    case Kind::Html:
        return writeFile(tab, "elma\t<b>apple</b>\narmut\t<p><i>pear</i><p>armut\n"
                              "kiraz\t<ul><li>cherry</ul>\n")
                   ? tab
                   : QString();
    case Kind::StarDictFields:
        return writeStarDict(dir + u"/sözlük"_s, {{"elma", {{'g', "<b>apple</b>"}, {'m', "elma"}}},
                                                  {"armut", {{'g', "<i>pear</i>"}, {'m', "armut"}}},
                                                  {"kiraz", {{'m', "cherry"}}}})
                   ? dir + u"/sözlük.ifo"_s
                   : QString();
    }
    return {};
}

// What the importer did, in order: "check" for each question to the stop check, "row <n>" for
// each progress report.
struct Run {
    QStringList events;
    bool interrupted = false;
    qint64 added = 0;
};

// Imports the source; the stop check says to stop when `stopWhen` says so of the events so far.
Run importStoppingWhen(const QString& database, const QString& source,
                       const std::function<bool(const QStringList&)>& stopWhen)
{
    Import::Options options;
    options.databasePath = database;
    options.caption = ownCaption;
    options.sourcePath = source;
    Run run;
    try {
        run.added = Import::importDictionary(
                        options, [&](qint64 done, qint64) { run.events << u"row %1"_s.arg(done); },
                        [&] {
                            run.events << u"check"_s;
                            return stopWhen(run.events);
                        })
                        .added;
    } catch (const Import::Interrupted&) {
        run.interrupted = true;
    }
    return run;
}

qsizetype checks(const QStringList& events)
{
    return events.count(u"check"_s);
}

// The checks after the last row reported.
qsizetype checksSinceLastRow(const QStringList& events)
{
    qsizetype count = 0;
    for (qsizetype i = events.size() - 1; i >= 0 && events[i] == u"check"_s; --i)
        ++count;
    return count;
}

} // namespace

class TestImportStop : public QObject {
    Q_OBJECT

private slots:
    void stopAtEachStage_data();
    void stopAtEachStage();
    void stopAtEveryCheck_data();
    void stopAtEveryCheck();
};

void TestImportStop::stopAtEachStage_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("stage");
    const QList<std::pair<const char*, Kind>> kinds = {
        {"plain text", Kind::PlainText},
        {"HTML", Kind::Html},
        {"StarDict fields", Kind::StarDictFields},
    };
    const QStringList stages = {
        u"before the first entry"_s,
        u"between entries"_s,
        u"inside the conversion of an entry"_s,
        u"after the last entry, before the commit"_s,
    };
    for (const auto& [name, kind] : kinds) {
        for (qsizetype stage = 0; stage < stages.size(); ++stage)
            QTest::addRow("%s, %s", name, qPrintable(stages[stage])) << int(kind) << int(stage);
    }
}

// Whenever the stop comes before the commit, the import ends interrupted and the file is as it
// was, byte for byte, with no journal beside it.
void TestImportStop::stopAtEachStage()
{
    QFETCH(int, kind);
    QFETCH(int, stage);
    const std::function<bool(const QStringList&)> stopWhen[] = {
        [](const QStringList&) { return true; },
        [](const QStringList& events) { return events.contains(u"row 1"_s); },
        // The first check after a row is the next entry's own; the second is inside its
        // conversion.
        [](const QStringList& events) {
            return events.contains(u"row 1"_s) && checksSinceLastRow(events) == 2;
        },
        [](const QStringList& events) { return events.contains(u"row 3"_s); },
    };
    QTemporaryDir dir;
    const QString source = writeSource(Kind(kind), dir.path());
    QVERIFY(!source.isEmpty());
    FixtureDatabase database;
    database.createTable(ownTable);
    database.insert(ownTable, {u"mevcut"_s, u"{\\rtf1 mevcut}"_s});
    const QByteArray before = checksum(database.path());

    const Run run = importStoppingWhen(database.path(), source, stopWhen[stage]);
    QVERIFY2(run.interrupted, qPrintable(run.events.join(u", "_s)));
    QCOMPARE(checksum(database.path()), before);
    QVERIFY(!QFile::exists(database.path() + u"-journal"_s));
}

void TestImportStop::stopAtEveryCheck_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("plain text") << int(Kind::PlainText);
    QTest::newRow("HTML") << int(Kind::Html);
    QTest::newRow("StarDict fields") << int(Kind::StarDictFields);
}

// The stop check is asked before each entry, inside the conversion of each and after the last
// row; a stop at any of these questions leaves the file as it was, and an import never stopped
// adds every entry.
void TestImportStop::stopAtEveryCheck()
{
    QFETCH(int, kind);
    QTemporaryDir dir;
    const QString source = writeSource(Kind(kind), dir.path());
    QVERIFY(!source.isEmpty());

    FixtureDatabase whole;
    whole.createTable(ownTable);
    const Run unstopped =
        importStoppingWhen(whole.path(), source, [](const QStringList&) { return false; });
    QVERIFY(!unstopped.interrupted);
    QCOMPARE(unstopped.added, 3);
    const QString trace = unstopped.events.join(u", "_s);
    QVERIFY2(checksSinceLastRow(unstopped.events) >= 1, qPrintable(trace));
    for (int row = 1; row <= 3; ++row) {
        const qsizetype at = unstopped.events.indexOf(u"row %1"_s.arg(row));
        const qsizetype previous =
            row == 1 ? 0 : unstopped.events.indexOf(u"row %1"_s.arg(row - 1));
        QVERIFY2(checks(unstopped.events.mid(previous, at - previous)) >= 2, qPrintable(trace));
    }

    FixtureDatabase database;
    database.createTable(ownTable);
    database.insert(ownTable, {u"mevcut"_s, u"{\\rtf1 mevcut}"_s});
    const QByteArray before = checksum(database.path());
    for (qsizetype stopAt = 1; stopAt <= checks(unstopped.events); ++stopAt) {
        const Run run = importStoppingWhen(database.path(), source, [&](const QStringList& events) {
            return checks(events) == stopAt;
        });
        QVERIFY2(run.interrupted, qPrintable(u"check %1 of: %2"_s.arg(stopAt).arg(trace)));
        QCOMPARE(checksum(database.path()), before);
        QVERIFY(!QFile::exists(database.path() + u"-journal"_s));
    }
}

QTEST_MAIN(TestImportStop)
#include "tst_importstop.moc"
