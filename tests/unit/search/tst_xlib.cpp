/*
 * Checks the text, path and shell helpers with table-driven Qt tests: each row pairs a helper,
 * held as a plain function pointer, with an input and the result it must give. Path rows are built
 * from QDir::separator() so they hold on every platform, and the shell test installs a recorder
 * through Shell::setCurrent before it compares the calls.
 */
#include "search/Shell.h"
#include "search/XLib.h"

#include <QCoreApplication>
#include <QDir>
#include <QtTest>

using Function = QString (*)(const QString&);
// Lets a helper pointer travel through a QTest data column and back out through QFETCH.
Q_DECLARE_METATYPE(Function)

namespace {

// Keeps every target passed to open, in call order, so shellOpenAsksTheShell can compare them as
// one list.
class RecordingShell : public Shell {
public:
    void open(const QString& target) override { opened.append(target); }
    QStringList opened;
};

} // namespace

class TestXLib : public QObject {
    Q_OBJECT
private slots:
    void textFunctions_data();
    void textFunctions();
    void trimKeepsNoBreakSpace();
    void pathFunctions_data();
    void pathFunctions();
    void appFolderIsTheExecutablesFolder();
    void shellOpenAsksTheShell();
};

void TestXLib::textFunctions_data()
{
    QTest::addColumn<Function>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    const Function upper = TurkishUpperCase;
    const Function lower = TurkishLowerCase;
    const Function ascUpper = UpperCase;
    const Function ascLower = LowerCase;
    const Function literal = SqlLiteral;
    const Function firstLine = FirstLine;
    const Function trim = Trim;

    QTest::newRow("upper istanbul") << upper << u"istanbul"_qs << u"İSTANBUL"_qs;
    QTest::newRow("upper ılık") << upper << u"ılık"_qs << u"ILIK"_qs;
    QTest::newRow("upper trims") << upper << u"  çiçek  "_qs << u"ÇİÇEK"_qs;
    QTest::newRow("upper every pair") << upper << u"ıiçğöüş IİÇĞÖÜŞ"_qs << u"IİÇĞÖÜŞ IİÇĞÖÜŞ"_qs;
    QTest::newRow("upper leaves â é") << upper << u"âîûé"_qs << u"âîûé"_qs;
    QTest::newRow("lower ISPARTA") << lower << u"ISPARTA"_qs << u"ısparta"_qs;
    QTest::newRow("lower İZMİR") << lower << u"İZMİR"_qs << u"izmir"_qs;
    QTest::newRow("lower ŞİŞLİ") << lower << u"ŞİŞLİ"_qs << u"şişli"_qs;
    QTest::newRow("lower Âşık") << lower << u"Âşık"_qs << u"Âşık"_qs;
    QTest::newRow("lower trims tabs and newlines") << lower << u"\t\r\nKİTAP \n"_qs << u"kitap"_qs;
    // UpperCase and LowerCase change ASCII letters only and do not trim, so ç and İ pass through
    // untouched.
    QTest::newRow("ascii upper çiçek") << ascUpper << u"çiçek"_qs << u"çIçEK"_qs;
    QTest::newRow("ascii upper keeps spaces") << ascUpper << u" ab "_qs << u" AB "_qs;
    QTest::newRow("ascii lower ÇİÇEK") << ascLower << u"ÇİÇEK"_qs << u"ÇİÇek"_qs;
    // SqlLiteral gives Null for an empty string; otherwise it trims, writes each apostrophe as a
    // backtick and wraps the result in apostrophes, so blanks alone give ''.
    QTest::newRow("literal empty") << literal << QString() << u"Null"_qs;
    QTest::newRow("literal spaces") << literal << u"   "_qs << u"''"_qs;
    QTest::newRow("literal apostrophe") << literal << u" d'or "_qs << u"'d`or'"_qs;
    QTest::newRow("literal percent") << literal << u"%kitap%"_qs << u"'%kitap%'"_qs;
    QTest::newRow("literal lone apostrophe") << literal << u"'"_qs << u"'`'"_qs;
    // Only a CR LF pair ends the first line; a lone LF does not.
    QTest::newRow("first line crlf") << firstLine << u"abc\r\ndef"_qs << u"abc"_qs;
    QTest::newRow("first line lf only") << firstLine << u"abc\ndef"_qs << u"abc\ndef"_qs;
    QTest::newRow("first line empty") << firstLine << QString() << QString();
    // Trim removes control characters and spaces from both ends, and leaves an empty string when
    // nothing else remains.
    QTest::newRow("trim controls") << trim << u"\x01\x1f a b \x20"_qs << u"a b"_qs;
    QTest::newRow("trim only controls") << trim << u" \t\r\n"_qs << QString();
}

void TestXLib::textFunctions()
{
    QFETCH(Function, function);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(function(input), expected);
}

void TestXLib::trimKeepsNoBreakSpace()
{
    // A no-break space is not trimmed by Trim, SqlLiteral or TurkishUpperCase, while the plain
    // trailing space is removed by each.
    const QString text = QStringLiteral("\u00a0kitap\u00a0 ");
    QCOMPARE(Trim(text), QStringLiteral("\u00a0kitap\u00a0"));
    QCOMPARE(SqlLiteral(text), QStringLiteral("'\u00a0kitap\u00a0'"));
    QCOMPARE(TurkishUpperCase(text), QStringLiteral("\u00a0KİTAP\u00a0"));
}

void TestXLib::pathFunctions_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    const QString sep = QDir::separator();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("folder") << u"/home/okur/Sözlük"_qs << u"/home/okur/Sözlük"_qs + sep;
    // A trailing / is kept on every platform, but a trailing backslash counts only where it is the
    // native separator; elsewhere the separator is appended after it.
    QTest::newRow("ends with separator") << u"/home/okur/"_qs << u"/home/okur/"_qs;
    QTest::newRow("windows path gains the separator")
        << u"C:\\Dict"_qs << (sep == u"\\" ? u"C:\\Dict\\"_qs : u"C:\\Dict"_qs + sep);
    QTest::newRow("windows path with backslash")
        << u"C:\\Dict\\"_qs << (sep == u"\\" ? u"C:\\Dict\\"_qs : u"C:\\Dict\\"_qs + sep);
}

void TestXLib::pathFunctions()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(WithTrailingBackslash(path), expected);
}

void TestXLib::appFolderIsTheExecutablesFolder()
{
    const QString folder = AppFolder();
    // AppFolder ends in a forward slash even where the native separator differs.
    QVERIFY(folder.endsWith(u'/'));
    QCOMPARE(folder, QCoreApplication::applicationDirPath() + u'/');
    QVERIFY(
        QFileInfo::exists(folder + QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
}

void TestXLib::shellOpenAsksTheShell()
{
    RecordingShell shell;
    Shell::setCurrent(&shell);
    ShellOpen(QStringLiteral("https://example.org/kavrel"));
    ShellOpen(QStringLiteral("/tmp/Sözlük Klasörü/okuma.txt"));
    Shell::setCurrent(nullptr);
    QCOMPARE(shell.opened,
             QStringList({u"https://example.org/kavrel"_qs, u"/tmp/Sözlük Klasörü/okuma.txt"_qs}));
    // Clearing the current shell leaves Shell::current() returning some shell other than the
    // recorder.
    QVERIFY(&Shell::current() != &shell);
}

QTEST_GUILESS_MAIN(TestXLib)
#include "tst_xlib.moc"
