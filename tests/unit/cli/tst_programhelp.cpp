/*
 * Runs each built program with --help and checks three things. The output must begin with the
 * Turkish usage line, hold none of the English wording, and list every long option that the
 * program's manual page describes under OPTIONS. manualOptions reads those options from the troff
 * source of the page.
 */
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The long options that a manual page describes in its OPTIONS section.
QStringList manualOptions(const QString& manualPage)
{
    QFile file(manualPage);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Troff escapes dashes, so a line ".BR \-\-sozluk" becomes ".BR --sozluk", and the pattern
    // then yields "--sozluk".
    const QString text = QString::fromUtf8(file.readAll()).replace(u"\\-"_qs, u"-"_qs);
    static const QRegularExpression option(u"^\\.(?:B|BI|BR)\\s+--([a-z][a-z-]*)"_qs);
    QStringList options;
    bool inOptions = false;
    bool afterTag = false;
    for (const QString& line : text.split(u'\n')) {
        if (line.startsWith(u".SH"))
            inOptions = line == u".SH OPTIONS";
        else if (inOptions && afterTag) {
            if (const QRegularExpressionMatch match = option.match(line); match.hasMatch())
                options.append(u"--"_qs + match.captured(1));
        }
        // This is set after each line, so only the line right after a .TP tag is read as an
        // option.
        afterTag = line == u".TP";
    }
    return options;
}

} // namespace

// Each program's --help is wholly in Turkish and offers what its manual page describes.
class TestProgramHelp : public QObject {
    Q_OBJECT
private slots:
    void helpIsTurkishAndComplete_data();
    void helpIsTurkishAndComplete();
};

void TestProgramHelp::helpIsTurkishAndComplete_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("manualPage");
    const QString man = QStringLiteral(KAVREL_MAN_DIR);
    QTest::newRow("kavrel") << QStringLiteral(KAVREL_BIN) << man + u"/kavrel.1"_qs;
    QTest::newRow("kavrel-ara") << QStringLiteral(KAVREL_ARA_BIN) << man + u"/kavrel-ara.1"_qs;
    QTest::newRow("kavrel-import")
        << QStringLiteral(KAVREL_IMPORT_BIN) << man + u"/kavrel-import.1"_qs;
}

void TestProgramHelp::helpIsTurkishAndComplete()
{
    QFETCH(QString, program);
    QFETCH(QString, manualPage);
    QProcess run;
    run.start(program, {u"--help"_qs});
    // Waits up to 60 seconds; a program that hangs fails the row with the process's error text.
    QVERIFY2(run.waitForFinished(60000), qPrintable(run.errorString()));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
    const QString help = QString::fromUtf8(run.readAllStandardOutput());

    QVERIFY2(help.startsWith(u"Kullanım: "), qPrintable(help));
    // These are the words of QCommandLineParser's own help text and help option, which must not
    // show through.
    for (const QString& english : {u"Usage:"_qs, u"Options:"_qs, u"Arguments:"_qs, u"Displays"_qs,
                                   u"--help-all"_qs, u"[options]"_qs, u"-h,"_qs})
        QVERIFY2(!help.contains(english), qPrintable(english + u" in:\n"_qs + help));

    const QStringList options = manualOptions(manualPage);
    // A missing or unreadable manual page gives no options, so this check fails in that case too.
    QVERIFY2(options.contains(u"--help"_qs) && options.contains(u"--version"_qs),
             qPrintable(options.join(u' ')));
    for (const QString& option : options) {
        // An option counts as listed when it follows two spaces and is followed by a space, a line
        // break or a '['.
        QVERIFY2(help.contains(u"  "_qs + option + u' ') ||
                     help.contains(u"  "_qs + option + u'\n') ||
                     help.contains(u"  "_qs + option + u'['),
                 qPrintable(option + u" missing from:\n"_qs + help));
    }
}

QTEST_GUILESS_MAIN(TestProgramHelp)
#include "tst_programhelp.moc"
