/*
 * Feeds arguments through Cli::marked before QCommandLineParser parses them. It then takes the
 * marks off the positional words with Cli::unmarkedWords and off the option's value with
 * Cli::unmarked, and asks Cli::isLeftOut whether the value was left out. The second test checks
 * that text with nothing to mark passes through all three functions unchanged.
 */
#include "cli/ArgumentMarks.h"

#include <QCommandLineParser>
#include <QtTest>

using namespace Qt::StringLiterals;

// The marks let the parser read a word that begins with one dash as a word, and an option whose
// value is left out as set; taken off again, the words and values are as they were written.
class TestArgumentMarks : public QObject {
    Q_OBJECT
private slots:
    void parsedWithMarks_data();
    void parsedWithMarks();
    void unmarkedLeavesPlainText_data();
    void unmarkedLeavesPlainText();
};

void TestArgumentMarks::parsedWithMarks_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("optionalSet");
    QTest::addColumn<bool>("leftOut");
    QTest::addColumn<QString>("value");

    // Without the marks the parser would read "-lik" and "-x" as short options it does not know,
    // and parse would fail.
    QTest::newRow("one-dash words")
        << QStringList{u"-lik"_s, u"-x"_s, u"kitap"_s}
        << QStringList{u"-lik"_s, u"-x"_s, u"kitap"_s} << false << false << QString();
    QTest::newRow("a lone dash") << QStringList{u"-"_s} << QStringList{u"-"_s} << false << false
                                 << QString();
    // A plain parser would take "kitap" as the option's value; here the option is set with its
    // value left out, and "kitap" stays a word.
    QTest::newRow("value left out") << QStringList{u"--istege-bagli"_s, u"kitap"_s}
                                    << QStringList{u"kitap"_s} << true << true << QString();
    QTest::newRow("value given") << QStringList{u"--istege-bagli=hayır"_s} << QStringList() << true
                                 << false << u"hayır"_s;
    QTest::newRow("a one-dash value")
        << QStringList{u"--istege-bagli=-1"_s} << QStringList() << true << false << u"-1"_s;
    // After "--" every argument is a word, so the option is not set and its name comes back as
    // written.
    QTest::newRow("after -- the option is a word")
        << QStringList{u"--"_s, u"--istege-bagli"_s, u"-lik"_s}
        << QStringList{u"--istege-bagli"_s, u"-lik"_s} << false << false << QString();
}

void TestArgumentMarks::parsedWithMarks()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, words);
    QFETCH(bool, optionalSet);
    QFETCH(bool, leftOut);
    QFETCH(QString, value);

    QCommandLineParser parser;
    const QCommandLineOption optional(u"istege-bagli"_s, u"Değeri yazılmayabilir."_s, u"DEĞER"_s);
    parser.addOption(optional);
    // The first element is the program's name, which parse skips. Only "--istege-bagli" is named
    // to marked as an option whose value may be left out.
    QVERIFY2(parser.parse(QStringList{u"komut"_s} + Cli::marked(arguments, {u"--istege-bagli"_s})),
             qPrintable(parser.errorText()));
    QCOMPARE(Cli::unmarkedWords(parser.positionalArguments()), words);
    QCOMPARE(parser.isSet(optional), optionalSet);
    QCOMPARE(Cli::isLeftOut(parser.value(optional)), leftOut);
    // A left-out value is a mark rather than text, so it is compared only when a value was
    // written.
    if (!leftOut)
        QCOMPARE(Cli::unmarked(parser.value(optional)), value);
}

void TestArgumentMarks::unmarkedLeavesPlainText_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("word") << u"kitap"_s;
    QTest::newRow("ends with an equals sign") << u"--a="_s;
    QTest::newRow("two dashes") << u"--sozluk"_s;
}

void TestArgumentMarks::unmarkedLeavesPlainText()
{
    QFETCH(QString, text);
    QCOMPARE(Cli::unmarked(text), text);
    QVERIFY(!Cli::isLeftOut(text));
    // Called with the list alone, marked leaves such text as it is.
    QCOMPARE(Cli::marked({text}), QStringList{text});
}

QTEST_GUILESS_MAIN(TestArgumentMarks)
#include "tst_argumentmarks.moc"
