/*
 * Checks three helpers against QCommandLineParser. Cli::spelled gives the name an option is shown
 * by, Cli::unknownOption words the refusal for an unknown option, and Cli::standardAnswer gives
 * the text for --help or --version, or nothing. The help must equal what Cli::helpText builds and
 * be worded in Turkish throughout.
 */
#include "cli/OptionSpelling.h"
#include "cli/StandardOptions.h"

#include <QCommandLineParser>
#include <QtTest>

using namespace Qt::StringLiterals;

// How a command names an option in its refusals, and what --help and --version answer.
class TestOptionSpelling : public QObject {
    Q_OBJECT
private slots:
    void spelledWithItsFirstName();
    void unknownOption_data();
    void unknownOption();
    void standardAnswer_data();
    void standardAnswer();
};

void TestOptionSpelling::spelledWithItsFirstName()
{
    // Of the names "sozluk" and "s", the first is shown, with two dashes before it.
    QCOMPARE(Cli::spelled(QCommandLineOption({u"sozluk"_s, u"s"_s}, u"Sözlük."_s)), u"--sozluk"_s);
}

void TestOptionSpelling::unknownOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("alone") << QStringList{u"kitap"_s, u"--liste"_s, u"--yok"_s}
                           << QStringList{u"yok"_s} << u"bilinmeyen seçenek: --yok"_s;
    // The argument is quoted as written, with its value, though the list holds only the name.
    QTest::newRow("with a value attached")
        << QStringList{u"--liste=evet"_s, u"kitap"_s} << QStringList{u"help"_s, u"liste"_s}
        << u"bilinmeyen seçenek: --liste=evet"_s;
    // The refusal follows the order of the arguments, not the order of the names.
    QTest::newRow("the first of several")
        << QStringList{u"--b"_s, u"--a"_s} << QStringList{u"a"_s, u"b"_s}
        << u"bilinmeyen seçenek: --b"_s;
    // Only two dashes followed by the exact name match, so "liste", "-liste" and "--listesi" are
    // passed over.
    QTest::newRow("a word of the same name is not the option")
        << QStringList{u"liste"_s, u"-liste"_s, u"--listesi"_s, u"--liste"_s}
        << QStringList{u"liste"_s} << u"bilinmeyen seçenek: --liste"_s;
    // When no argument carries a listed name, the last argument is named instead.
    QTest::newRow("none names one: the last argument")
        << QStringList{u"--a"_s, u"son"_s} << QStringList{u"b"_s} << u"bilinmeyen seçenek: son"_s;
}

void TestOptionSpelling::unknownOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, names);
    QFETCH(QString, refusal);
    QCOMPARE(Cli::unknownOption(arguments, names), refusal);
}

void TestOptionSpelling::standardAnswer_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("answer");

    QTest::newRow("nothing asked") << QStringList{u"kitap"_s} << QString();
    QTest::newRow("version") << QStringList{u"--version"_s}
                             << QStringLiteral("komut " KAVREL_VERSION "\n");
    QTest::newRow("help") << QStringList{u"--help"_s} << u"help"_s;
    // With both asked, help is answered even though --version comes first.
    QTest::newRow("help before version") << QStringList{u"--version"_s, u"--help"_s} << u"help"_s;
}

void TestOptionSpelling::standardAnswer()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, answer);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Bir komut."_s);
    parser.addOptions({Cli::helpOption(), Cli::versionOption()});
    // This positional argument gives the usage line its KELİME and the help its Argümanlar
    // section, which the checks below look for.
    parser.addPositionalArgument(u"KELİME"_s, u"Aranacak kelime."_s);
    QVERIFY(parser.parse(QStringList{u"komut"_s} + arguments));
    const std::optional<QString> given = Cli::standardAnswer(parser, u"komut"_s);
    // A null answer stands for no answer, and "help" for whatever Cli::helpText gives; any other
    // text is compared as it stands.
    if (answer.isNull()) {
        QCOMPARE(given, std::nullopt);
    } else if (answer == u"help") {
        QVERIFY(given);
        QCOMPARE(*given, Cli::helpText(parser));
        // The parser's own words are Turkish too.
        QVERIFY2(given->startsWith(u"Kullanım: "_s), qPrintable(*given));
        // The usage line carries the Turkish placeholder for the options, then the positional
        // argument's name.
        QVERIFY(given->contains(u" [seçenekler] KELİME\n"_s));
        QVERIFY(given->contains(u"\nSeçenekler:\n"_s));
        QVERIFY(given->contains(u"\nArgümanlar:\n"_s));
        QVERIFY(given->contains(u"Bu yardımı gösterir."_s));
        QVERIFY(given->contains(u"Programın sürümünü gösterir."_s));
    } else {
        QCOMPARE(given, answer);
    }
}

QTEST_GUILESS_MAIN(TestOptionSpelling)
#include "tst_optionspelling.moc"
