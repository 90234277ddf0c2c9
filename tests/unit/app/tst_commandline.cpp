/*
 * Table-driven tests of parseCommandLine, requestFor and mayHoldWindowOptions. Each _data slot
 * declares columns and rows; Qt Test then runs the matching slot once per row, which fetches the
 * row, calls the function and compares. parseCommandLine returns a variant holding a CommandLine,
 * a CommandLineError or a CommandLineAnswer: parses expects the first, refuses the second, answers
 * the third. request first parses, then passes the CommandLine with a given selected text to
 * requestFor.
 */
#include "app/CommandLine.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Needed so StartRequest can be a column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(StartRequest)

// The window program's command line: which words, dictionary and selection a start asks for,
// what it answers by itself, and what it refuses.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parses_data();
    void parses();
    void refuses_data();
    void refuses();
    void answers_data();
    void answers();
    void request_data();
    void request();
    void windowOptions_data();
    void windowOptions();
};

void TestCommandLine::parses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<int>("waitSeconds");

    // Every row without --bekleme expects 30, the wait used when the option is absent.
    QTest::newRow("nothing") << QStringList() << QString() << QString() << false << 30;
    QTest::newRow("one word") << QStringList{u"kitap"_s} << QString() << u"kitap"_s << false << 30;
    // Separate arguments are joined with one space, while spaces inside a single argument are
    // kept, as in the next row.
    QTest::newRow("words joined by one space")
        << QStringList{u"kitap"_s, u"okumak"_s, u"güzel"_s} << QString() << u"kitap okumak güzel"_s
        << false << 30;
    QTest::newRow("a word with its own spaces kept")
        << QStringList{u"kara  kedi"_s} << QString() << u"kara  kedi"_s << false << 30;
    // A value is taken either from the following argument or after "=", and the option may come
    // before or after the words.
    QTest::newRow("dictionary, then the word")
        << QStringList{u"--sozluk"_s, u"İngilizce - Türkçe"_s, u"book"_s} << u"İngilizce - Türkçe"_s
        << u"book"_s << false << 30;
    QTest::newRow("dictionary after the word")
        << QStringList{u"book"_s, u"--sozluk=İngilizce - Türkçe"_s} << u"İngilizce - Türkçe"_s
        << u"book"_s << false << 30;
    // A later --sozluk replaces an earlier one; with no words the word stays empty.
    QTest::newRow("the last dictionary counts")
        << QStringList{u"--sozluk=İngilizce - Türkçe"_s, u"--sozluk"_s, u"Türkçe - İngilizce"_s}
        << u"Türkçe - İngilizce"_s << QString() << false << 30;
    // Group captions and "TÜM KAVRELLER" are accepted like dictionary captions.
    QTest::newRow("a group") << QStringList{u"--sozluk=BİLİM"_s, u"hidrojen"_s} << u"BİLİM"_s
                             << u"hidrojen"_s << false << 30;
    QTest::newRow("every dictionary") << QStringList{u"--sozluk"_s, u"TÜM KAVRELLER"_s}
                                      << u"TÜM KAVRELLER"_s << QString() << false << 30;
    QTest::newRow("selection") << QStringList{u"--secim"_s} << QString() << QString() << true << 30;
    QTest::newRow("selection in a dictionary")
        << QStringList{u"--secim"_s, u"--sozluk=İngilizce - Türkçe"_s} << u"İngilizce - Türkçe"_s
        << QString() << true << 30;
    // After "--" every argument is a word, so "--secim" here sets no selection.
    QTest::newRow("a word after -- may begin with a dash")
        << QStringList{u"--"_s, u"--secim"_s, u"-kitap"_s} << QString() << u"--secim -kitap"_s
        << false << 30;
    // A lone "-" and one-dash arguments such as "-x" are words, not options.
    QTest::newRow("one dash is a word")
        << QStringList{u"-"_s, u"-x"_s} << QString() << u"- -x"_s << false << 30;
    // Only the first "--" ends the options; the second is a word.
    QTest::newRow("a second -- is a word")
        << QStringList{u"--"_s, u"--"_s} << QString() << u"--"_s << false << 30;
    // An empty argument gives the same empty word as no argument at all.
    QTest::newRow("an empty word") << QStringList{u""_s} << QString() << QString() << false << 30;
    QTest::newRow("the hand-over's wait")
        << QStringList{u"--bekleme"_s, u"3"_s, u"kitap"_s} << QString() << u"kitap"_s << false << 3;
    // A wait of 0 is accepted; a negative one is refused in refuses_data.
    QTest::newRow("no wait") << QStringList{u"--bekleme=0"_s} << QString() << QString() << false
                             << 0;
    // A one-dash word keeps its place among the words, and a later "--" still lets "okumak" join
    // after it.
    QTest::newRow("words keep their order around a one-dash word")
        << QStringList{u"kitap"_s, u"-lik"_s, u"--sozluk=İngilizce - Türkçe"_s, u"--"_s,
                       u"okumak"_s}
        << u"İngilizce - Türkçe"_s << u"kitap -lik okumak"_s << false << 30;
    // Because it comes after "--", "--help" is a word here and gives a CommandLine rather than an
    // answer.
    QTest::newRow("--help after -- is a word")
        << QStringList{u"--"_s, u"--help"_s} << QString() << u"--help"_s << false << 30;
}

void TestCommandLine::parses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, caption);
    QFETCH(QString, word);
    QFETCH(bool, selection);
    QFETCH(int, waitSeconds);

    const auto parsed = parseCommandLine(arguments);
    const auto* line = std::get_if<CommandLine>(&parsed);
    // QFAIL leaves the slot, so line is never used while null; the message is the parser's own.
    if (!line)
        QFAIL(qPrintable(std::get<CommandLineError>(parsed).message));
    QCOMPARE(line->caption, caption);
    QCOMPARE(line->word, word);
    QCOMPARE(line->selection, selection);
    // The rows give the wait in seconds, which is what handOverWait.count() is compared with.
    QCOMPARE(int(line->handOverWait.count()), waitSeconds);
}

void TestCommandLine::refuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // A caption must match a known name exactly: case differs in the next row, and "--sozluk="
    // gives an empty name, whereas a --sozluk with nothing after it gets its own message.
    QTest::newRow("unknown dictionary")
        << QStringList{u"--sozluk"_s, u"Klingonca - Türkçe"_s, u"kitap"_s}
        << u"bilinmeyen sözlük: Klingonca - Türkçe"_s;
    QTest::newRow("names compare exactly") << QStringList{u"--sozluk=ingilizce - türkçe"_s}
                                           << u"bilinmeyen sözlük: ingilizce - türkçe"_s;
    QTest::newRow("empty dictionary") << QStringList{u"--sozluk="_s} << u"bilinmeyen sözlük: "_s;
    QTest::newRow("dictionary without a name")
        << QStringList{u"kitap"_s, u"--sozluk"_s} << u"--sozluk bir sözlük adı ister"_s;
    QTest::newRow("unknown option")
        << QStringList{u"--kelime"_s, u"kitap"_s} << u"bilinmeyen seçenek: --kelime"_s;
    // An option that takes no value is refused whole as unknown when given one, as --help is
    // below.
    QTest::newRow("option with a value it does not take")
        << QStringList{u"--secim=evet"_s} << u"bilinmeyen seçenek: --secim=evet"_s;
    // Options match whole names only; a longer name is not read as --sozluk.
    QTest::newRow("a prefix of an option")
        << QStringList{u"--sozlukler"_s} << u"bilinmeyen seçenek: --sozlukler"_s;
    // --secim takes no words at all, not even words after "--".
    QTest::newRow("selection with a word")
        << QStringList{u"--secim"_s, u"kitap"_s} << u"--secim bir kelime almaz: kitap"_s;
    QTest::newRow("selection with a word after --")
        << QStringList{u"--secim"_s, u"--"_s, u"-k"_s} << u"--secim bir kelime almaz: -k"_s;
    // A missing, non-numeric or negative wait all give this one message.
    QTest::newRow("wait without seconds")
        << QStringList{u"kitap"_s, u"--bekleme"_s} << u"--bekleme bir saniye sayısı ister"_s;
    QTest::newRow("wait that is no number")
        << QStringList{u"--bekleme=uzun"_s} << u"--bekleme bir saniye sayısı ister"_s;
    QTest::newRow("negative wait")
        << QStringList{u"--bekleme"_s, u"-1"_s} << u"--bekleme bir saniye sayısı ister"_s;
    // The argument after --sozluk is taken as its value even when it begins with a dash, and is
    // then checked as a caption.
    QTest::newRow("a dictionary that begins with a dash")
        << QStringList{u"--sozluk"_s, u"-x"_s} << u"bilinmeyen sözlük: -x"_s;
    QTest::newRow("unknown option with a value") << QStringList{u"kitap"_s, u"--kelime=içinde"_s}
                                                 << u"bilinmeyen seçenek: --kelime=içinde"_s;
    QTest::newRow("help with a value")
        << QStringList{u"--help=evet"_s} << u"bilinmeyen seçenek: --help=evet"_s;
    // An unknown option is refused even beside --help or --version, in either order, so the help
    // and version answers need every option in the line to be known.
    QTest::newRow("unknown option beside --help")
        << QStringList{u"--help"_s, u"--yardim"_s} << u"bilinmeyen seçenek: --yardim"_s;
    QTest::newRow("unknown option beside --version")
        << QStringList{u"--yok"_s, u"--version"_s} << u"bilinmeyen seçenek: --yok"_s;
}

void TestCommandLine::refuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const auto parsed = parseCommandLine(arguments);
    const auto* error = std::get_if<CommandLineError>(&parsed);
    QVERIFY(error);
    QCOMPARE(error->message, message);
    // Each refusal is a single line.
    QVERIFY(!error->message.contains(u'\n'));
}

void TestCommandLine::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("named");
    QTest::addColumn<QStringList>("hidden");

    // Names that the help text must contain; --bekleme must stay out of it.
    const QStringList options{u"--sozluk <SÖZLÜK>"_s, u"--secim"_s, u"--help"_s, u"--version"_s,
                              u"[--] [KELİME...]"_s};
    const QStringList hidden{u"--bekleme"_s};
    QTest::newRow("help") << QStringList{u"--help"_s} << options << hidden;
    QTest::newRow("help among words and options")
        << QStringList{u"kitap"_s, u"--secim"_s, u"--help"_s, u"--sozluk=Yok"_s} << options
        << hidden;
    // When both are given, help wins regardless of order.
    QTest::newRow("help before version")
        << QStringList{u"--version"_s, u"--help"_s} << options << hidden;
    // The version text must hold no "--", so no help is mixed in, and must not echo a word given
    // with it.
    QTest::newRow("version") << QStringList{u"--version"_s} << QStringList{u"kavrel "_s}
                             << QStringList{u"--"_s};
    QTest::newRow("version among words") << QStringList{u"kitap"_s, u"--version"_s}
                                         << QStringList{u"kavrel "_s} << QStringList{u"kitap"_s};
}

// --help and --version answer whatever else the command line holds, as long as each option in it
// is known; the hand-over's wait is left out of the help.
void TestCommandLine::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, named);
    QFETCH(QStringList, hidden);

    const auto parsed = parseCommandLine(arguments);
    const auto* answer = std::get_if<CommandLineAnswer>(&parsed);
    QVERIFY(answer);
    // Every answer ends with a newline.
    QVERIFY(answer->text.endsWith(u'\n'));
    for (const QString& name : std::as_const(named))
        QVERIFY2(answer->text.contains(name), qPrintable(name + u":\n"_s + answer->text));
    for (const QString& name : std::as_const(hidden))
        QVERIFY2(!answer->text.contains(name), qPrintable(name + u":\n"_s + answer->text));
    // For version rows only, the whole text must be "kavrel " followed by two or three
    // dot-separated numbers and a newline.
    if (named == QStringList{u"kavrel "_s})
        QVERIFY2(QRegularExpression(u"^kavrel \\d+\\.\\d+(\\.\\d+)?\n$"_s)
                     .match(answer->text)
                     .hasMatch(),
                 qPrintable(answer->text));
}

void TestCommandLine::request_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<StartRequest>("request");

    using A = StartRequest::Action;
    // A default StartRequest is the plain request to show the window with no caption or word;
    // blank words give it too.
    QTest::newRow("plain start shows the window") << QStringList() << QString() << StartRequest{};
    QTest::newRow("words are searched") << QStringList{u"kitap"_s, u"okumak"_s} << QString()
                                        << StartRequest{A::Search, QString(), u"kitap okumak"_s};
    QTest::newRow("blank words show the window")
        << QStringList{u" "_s, u"\t"_s} << QString() << StartRequest{};
    // Cleaning trims the ends and turns the inner newline into one space: "\tkitap\nokumak "
    // becomes "kitap okumak".
    QTest::newRow("words are cleaned as a selection is")
        << QStringList{u"\tkitap\nokumak "_s} << QString()
        << StartRequest{A::Search, QString(), u"kitap okumak"_s};
    // 300 characters are cut down to the first 255.
    QTest::newRow("words are cut at the word box's limit")
        << QStringList{QString(300, u'a')} << QString()
        << StartRequest{A::Search, QString(), QString(255, u'a')};
    // A dictionary with no word gives Show with that caption.
    QTest::newRow("dictionary alone is chosen, the window shown")
        << QStringList{u"--sozluk=İngilizce - Türkçe"_s} << QString()
        << StartRequest{A::Show, u"İngilizce - Türkçe"_s, QString()};
    QTest::newRow("selected text is searched") << QStringList{u"--secim"_s} << u"kitap"_s
                                               << StartRequest{A::Search, QString(), u"kitap"_s};
    // With --secim but nothing selected, the action is Clear.
    QTest::newRow("nothing selected empties the word box")
        << QStringList{u"--secim"_s} << QString() << StartRequest{A::Clear, QString(), QString()};
    QTest::newRow("selection in a dictionary")
        << QStringList{u"--sozluk"_s, u"İngilizce - Türkçe"_s, u"--secim"_s} << u"book"_s
        << StartRequest{A::Search, u"İngilizce - Türkçe"_s, u"book"_s};
    // The selected text is ignored unless --secim was given.
    QTest::newRow("a selection is not asked for without --secim")
        << QStringList() << u"kitap"_s << StartRequest{};
}

void TestCommandLine::request()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, selected);
    QFETCH(StartRequest, request);

    const auto parsed = parseCommandLine(arguments);
    QVERIFY(std::holds_alternative<CommandLine>(parsed));
    const StartRequest made = requestFor(std::get<CommandLine>(parsed), selected);
    // The actions are compared as their int values.
    QCOMPARE(int(made.action), int(request.action));
    QCOMPARE(made.caption, request.caption);
    QCOMPARE(made.word, request.word);
}

void TestCommandLine::windowOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("mayHold");

    // True only for lines that may hold options meant for the window toolkit rather than for this
    // program.
    QTest::newRow("nothing") << QStringList() << false;
    QTest::newRow("words") << QStringList{u"kitap"_s, u"okumak"_s} << false;
    // "-x" here is the value of --sozluk, so it does not count.
    QTest::newRow("own options") << QStringList{u"--sozluk"_s, u"-x"_s, u"--secim"_s} << false;
    QTest::newRow("own option with its value attached")
        << QStringList{u"--sozluk=Lazca - Türkçe"_s, u"kitap"_s} << false;
    QTest::newRow("the hand-over's wait")
        << QStringList{u"--bekleme"_s, u"5"_s, u"--bekleme=2"_s, u"kitap"_s} << false;
    // After "--" nothing counts, not even "-platform".
    QTest::newRow("words after --") << QStringList{u"--"_s, u"-platform"_s, u"-x"_s} << false;
    QTest::newRow("-platform") << QStringList{u"-platform"_s, u"offscreen"_s, u"kitap"_s} << true;
    QTest::newRow("--style") << QStringList{u"kitap"_s, u"--style=Fusion"_s} << true;
    QTest::newRow("-reverse after a word") << QStringList{u"kitap"_s, u"-reverse"_s} << true;
    QTest::newRow("one dash, a word") << QStringList{u"-"_s} << false;
    // False although parsing refuses it: our option's name decides, whatever value is attached.
    QTest::newRow("own option with a value it does not take")
        << QStringList{u"--secim=evet"_s} << false;
    // True although parsing treats "-lik" as a word: any one-dash argument other than "-" counts.
    QTest::newRow("a word that begins with one dash") << QStringList{u"-lik"_s} << true;
    // A double-dash option that is not ours also counts.
    QTest::newRow("an unknown option of ours") << QStringList{u"--kelime"_s} << true;
}

void TestCommandLine::windowOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, mayHold);
    QCOMPARE(mayHoldWindowOptions(arguments), mayHold);
}

// Runs the tests without a GUI application object, which these functions do not need.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
