#include "data/Sqlite.h"
#include "legacy/JetHeader.h"
#include "legacy/JetReplacement.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/JetFixture.h"
#include "tests/unit/legacy/JetCases.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// The start-up's replacement of a Jet file, and a kill at each of its steps: the folder as the
// kill leaves it is copied aside, checked to hold the untouched original or the complete result,
// and started on again.
class TestJetReplacement : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void convertsAndKeepsTheOriginal();
    void killedAtEachStep_data();
    void killedAtEachStep();
    void keepsAnEarlierOriginal();
    void convertsForThisRunInAFolderThatCannotBeWritten();

private:
    QTemporaryDir m_dir;
    QString m_fixture;
    QByteArray m_original;
};

namespace {

const QString databaseName = u"Kavrel.mdb"_qs;

JetFixture::Table ownEntries()
{
    return JetFixture::manyRows(u"t_diger"_qs, 300);
}

// Copies the files of a folder into a new one, as they are at this moment.
void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden))
        QFile::copy(from + u"/"_qs + name, to + u"/"_qs + name);
}

qint64 ownRows(const QString& path)
{
    return JetCases::readBack(path, u"t_diger"_qs).size();
}

// What the next start does: clear what was left half done, and convert when the file is still
// the original.
QString nextStart(const QString& path)
{
    JetReplacement::clearLeftovers(path);
    if (JetHeader::isJetFile(path))
        return JetReplacement::replace(path, [](const JetConversion::Progress&) { return true; })
            .openPath;
    return path;
}

} // namespace

void TestJetReplacement::initTestCase()
{
    m_fixture = m_dir.filePath(u"fixture.mdb"_qs);
    JetFixture::write(m_fixture, {ownEntries()});
    m_original = JetFixture::sha256(m_fixture);
}

void TestJetReplacement::convertsAndKeepsTheOriginal()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(databaseName);
    QVERIFY(QFile::copy(m_fixture, path));
    QList<JetReplacement::Step> steps;
    const JetReplacement::Result result = JetReplacement::replace(
        path, [](const JetConversion::Progress&) { return true; },
        [&](JetReplacement::Step step) { steps.append(step); });
    QCOMPARE(result.openPath, path);
    QVERIFY(result.kept);
    QCOMPARE(steps, (QList<JetReplacement::Step>{JetReplacement::Step::ResultWritten,
                                                 JetReplacement::Step::OriginalKept,
                                                 JetReplacement::Step::ResultInPlace}));
    QVERIFY(!JetHeader::isJetFile(path));
    QCOMPARE(ownRows(path), 300);
    QCOMPARE(JetFixture::sha256(path + u".jet"_qs), m_original);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             (QStringList{databaseName, databaseName + u".jet"_qs}));
    // The next start opens the result as it is.
    QCOMPARE(nextStart(path), path);
    QCOMPARE(JetFixture::sha256(path + u".jet"_qs), m_original);
}

void TestJetReplacement::killedAtEachStep_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("row");
    QTest::newRow("while the first rows are written") << -1 << 1;
    QTest::newRow("while the last rows are written") << -1 << 299;
    QTest::newRow("after the result is written") << int(JetReplacement::Step::ResultWritten) << 0;
    QTest::newRow("after the original is kept") << int(JetReplacement::Step::OriginalKept) << 0;
    QTest::newRow("after the result is in place") << int(JetReplacement::Step::ResultInPlace) << 0;
}

void TestJetReplacement::killedAtEachStep()
{
    QFETCH(int, step);
    QFETCH(int, row);
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"run"_qs);
    const QString killed = dir.filePath(u"killed"_qs);
    QDir().mkpath(folder);
    const QString path = folder + u"/"_qs + databaseName;
    QVERIFY(QFile::copy(m_fixture, path));
    JetReplacement::replace(
        path,
        [&](const JetConversion::Progress& progress) {
            if (step < 0 && progress.done == row)
                copyFolder(folder, killed);
            return true;
        },
        [&](JetReplacement::Step done) {
            if (int(done) == step)
                copyFolder(folder, killed);
        });

    // As the kill left it: the untouched original at the path, or the complete result with the
    // original kept beside it.
    const QString left = killed + u"/"_qs + databaseName;
    if (JetFixture::sha256(left) != m_original) {
        QCOMPARE(ownRows(left), 300);
        QCOMPARE(JetFixture::sha256(left + u".jet"_qs), m_original);
    }
    // The next start ends with the result in place, the original kept, nothing else.
    QCOMPARE(nextStart(left), left);
    QVERIFY(!JetHeader::isJetFile(left));
    QCOMPARE(ownRows(left), 300);
    QCOMPARE(JetFixture::sha256(left + u".jet"_qs), m_original);
    QCOMPARE(QDir(killed).entryList(QDir::Files),
             (QStringList{databaseName, databaseName + u".jet"_qs}));
}

void TestJetReplacement::keepsAnEarlierOriginal()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(databaseName);
    QVERIFY(QFile::copy(m_fixture, path));
    QFile earlier(path + u".jet"_qs);
    QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("an earlier original") > 0);
    earlier.close();
    const JetReplacement::Result result =
        JetReplacement::replace(path, [](const JetConversion::Progress&) { return true; });
    QCOMPARE(result.keptOriginal, path + u".jet.2"_qs);
    QCOMPARE(JetFixture::sha256(path + u".jet.2"_qs), m_original);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("an earlier original"));
}

void TestJetReplacement::convertsForThisRunInAFolderThatCannotBeWritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(databaseName);
    QVERIFY(QFile::copy(m_fixture, path));
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    JetReplacement::Result result;
    {
        FilePermissionsEnforced enforced;
        QVERIFY(enforced.ok());
        result = JetReplacement::replace(path, [](const JetConversion::Progress&) { return true; });
    }
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!result.kept);
    QVERIFY(result.openPath != path);
    QCOMPARE(ownRows(result.openPath), 300);
    // The copy is the result's for this run: it goes with it.
    QVERIFY(result.temporary != nullptr);
    result.temporary.reset();
    QVERIFY(!QFile::exists(result.openPath));
    QCOMPARE(JetFixture::sha256(path), m_original);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{databaseName});
}

QTEST_GUILESS_MAIN(TestJetReplacement)
#include "tst_jetreplacement.moc"
