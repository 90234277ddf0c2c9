/*
 * Checks that Paths::withTrailingSeparator adds the platform separator only when the path lacks
 * one. Also checks that Paths::executableFolder is the running program's own folder, ending in
 * '/'.
 */
#include "desktop/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QtTest>

class TestPaths : public QObject {
    Q_OBJECT
private slots:
    void withTrailingSeparator_data();
    void withTrailingSeparator();
    void executableFolderIsTheExecutablesFolder();
};

void TestPaths::withTrailingSeparator_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // QDir::separator() is a backslash on Windows and '/' elsewhere, so off Windows a backslash is
    // not a separator and "C:\\Dict\\" still gains one.
    const QString sep = QDir::separator();
    // An empty path stays empty rather than becoming a lone separator.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("folder") << u"/home/okur/Sözlük"_qs << u"/home/okur/Sözlük"_qs + sep;
    QTest::newRow("ends with separator") << u"/home/okur/"_qs << u"/home/okur/"_qs;
    QTest::newRow("windows path gains the separator")
        << u"C:\\Dict"_qs << (sep == u"\\" ? u"C:\\Dict\\"_qs : u"C:\\Dict"_qs + sep);
    QTest::newRow("windows path with backslash")
        << u"C:\\Dict\\"_qs << (sep == u"\\" ? u"C:\\Dict\\"_qs : u"C:\\Dict\\"_qs + sep);
}

void TestPaths::withTrailingSeparator()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(Paths::withTrailingSeparator(path), expected);
}

void TestPaths::executableFolderIsTheExecutablesFolder()
{
    const QString folder = Paths::executableFolder();
    QVERIFY(folder.endsWith(u'/'));
    QCOMPARE(folder, QCoreApplication::applicationDirPath() + u'/');
    // Finding the running binary's file name in the folder proves that it is the executable's
    // folder.
    QVERIFY(
        QFileInfo::exists(folder + QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
}

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
