/*
 * Tests the kavrel-ara lookup command: how its arguments parse into options or a usage error, and
 * what it prints and returns when run in process through runCommand or started as the built
 * program through QProcess. fill and fillGroups write SQLite fixtures that hold only some tables
 * of the catalogue, and the tests compare standard output line by line, the single line on
 * standard error and the exit status. Several tests take their expectation from other runs of the
 * same command: a group search must equal the searches of its dictionaries merged in Turkish
 * order, and each caption that --liste prints is fed back to --sozluk. The tests that start the
 * program need KAVREL_ARA_BIN, and the memory test runs only under the address sanitizer.
 */
#include "data/Catalogue.h"
#include "programs/ara/AraCommand.h"
#include "programs/ara/AraOptions.h"
#include "programs/ara/Guard.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/VersionWriter.h"
#include "tests/unit/programs/ara/AraRun.h"
#include "text/TurkishCollator.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <new>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

using namespace Qt::StringLiterals;

// Lets VersionWriter::Program be a QTest data column, so answersWhileAnotherProgramWrites can
// fetch it with QFETCH.
Q_DECLARE_METATYPE(VersionWriter::Program)

namespace {

// The two tables fill() writes; kEngTur's "book" row is also the one everyListedCaptionIsSearched
// expects each caption that covers it to find.
const QString kTurEng = u"t_kavrel_turkce_ingilizce"_s;
const QString kEngTur = u"t_kavrel_ingilizce_turkce"_s;

// Both dictionaries of the first group; every other table of the catalogue is missing.
void fill(FixtureDatabase& fixture)
{
    // Only these two tables are created, so a known dictionary such as Tarvenik has no table here,
    // and its search fails in failures().
    fixture.createTable(kTurEng);
    fixture.createTable(kEngTur);
    // An RTF description: the command must print its shown text, "book volume", with the paragraph
    // break as a space, and a description search for "rtf" must find nothing.
    fixture.insert(kTurEng, {u"kitap"_s, u"{\\rtf1 {\\b book}\\par volume}"_s});
    // Capital K, ç and dotless ı: found by a lowercase "kitap" and by "KİTAP" at headword
    // beginnings, and sorted after "kitap" in Turkish order.
    fixture.insert(kTurEng, {u"Kitapçı"_s, u"bookseller"_s});
    // Holds "kitap" only inside the headword, so it is found when searching inside headwords and
    // left out at headword beginnings; it sorts before "kitap".
    fixture.insert(kTurEng, {u"ekitap"_s, u"e-book"_s});
    // The headword that the misspelt "deftre" must be led to by --oneri.
    fixture.insert(kTurEng, {u"defter"_s, u"notebook"_s});
    fixture.insert(kTurEng, {u"ılık"_s, u"lukewarm"_s});
    // RTF that names no code page, written on a Turkish system.
    fixture.insert(kTurEng, {u"kalın"_s, u"{\\rtf1\\ansi {\\b kal\\'fdn yar\\'fdm}}"_s});
    // Text that would command a terminal, and a tab and line break that would split the line.
    fixture.insert(kTurEng, {u"zil\x1b[2J"_s, u"bell\tring\r\nchime"_s});
    // The English dictionary's only RTF row; "BOOK" must find it case-insensitively and print
    // "kitap", and --oneri "boko" proposes it.
    fixture.insert(kEngTur, {u"book"_s, u"{\\rtf1 kitap}"_s});
    // A plain apostrophe, reached by a typographic one typed on the command line.
    fixture.insert(kEngTur, {u"aren't"_s, u"değiller"_s});
    // A grave accent, reached by a typed plain apostrophe.
    fixture.insert(kEngTur, {u"o`clock"_s, u"saat"_s});
}

// fill()'s dictionaries and three of the group «BİLİM», whose headwords meet theirs and each
// other's: the same headword in two dictionaries, Turkish letters that sort apart from their
// Latin ones. The other tables of «BİLİM» and every other group's are missing.
QStringList fillGroups(FixtureDatabase& fixture)
{
    // The returned list names the tables the file holds, so searchUnderAGroup skips the
    // catalogue's other tables, as the command does.
    fill(fixture);
    // Catalogue::tableFor turns a dictionary's caption into its table's name; the three tables are
    // created empty and filled below.
    const QString physics = Catalogue::tableFor(u"Fizik Terimleri"_s);
    const QString chemistry = Catalogue::tableFor(u"Kimya Terimleri"_s);
    const QString elements = Catalogue::tableFor(u"Elementler"_s);
    for (const QString& table : {physics, chemistry, elements})
        fixture.createTable(table);
    // "hidrojen" is a headword here and in chemistry and appears in the physics description, so a
    // search with both boxes under the root reaches three dictionaries.
    fixture.insert(elements, {u"hidrojen"_s, u"En hafif element; kitap sayfası değil."_s});
    fixture.insert(elements, {u"Helyum"_s, u"Soy gaz."_s});
    fixture.insert(elements, {u"Çinko"_s, u"Metal."_s});
    // The same headword as in elements, for the case of equal headwords in two dictionaries: they
    // stay in catalogue order.
    fixture.insert(chemistry, {u"hidrojen"_s, u"{\\rtf1 {\\b H} k\\'fdsaltmas\\'fd}"_s});
    fixture.insert(chemistry, {u"kimyasal bağ"_s, u"Atomları bir arada tutan kuvvet."_s});
    // Dotless ı at the start of a headword, to check that Turkish order is kept across
    // dictionaries.
    fixture.insert(physics, {u"ışık"_s, u"Görünür ışınım; hidrojen çizgileri."_s});
    fixture.insert(physics, {u"Kütle"_s, u"Madde miktarı."_s});
    // A plain "zil" beside the first dictionary's "zil" with an escape sequence: searching "zil"
    // under the root reaches two dictionaries.
    fixture.insert(physics, {u"zil"_s, u"Titreşen çan."_s});
    // The same headword as in the first dictionary, so "KİTAP" at headword beginnings under the
    // root finds entries in two dictionaries.
    fixture.insert(physics, {u"kitap"_s, u"Fizik kitabı."_s});
    return {kTurEng, kEngTur, physics, chemistry, elements};
}

// The lines of a command's output, without the last one's line break.
QStringList linesOf(const QByteArray& out)
{
    // Output that ends in a line break splits into a trailing empty string, removed below; empty
    // output gives one empty string, so the result is an empty list.
    QStringList lines = QString::fromUtf8(out).split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A failure is one line on standard error that names the command and says what went wrong.
void verifyOneErrorLine(const QByteArray& err, const QString& fragment)
{
    // The line must begin with the program's name and a colon, as the program prints it.
    QVERIFY2(err.startsWith("kavrel-ara: "), err.constData());
    // Exactly one line break, and it is the last byte: a message with a break inside fails here.
    QVERIFY2(err.endsWith('\n') && err.count('\n') == 1, err.constData());
    // Decoded as UTF-8, since the fragments hold Turkish letters.
    QVERIFY2(QString::fromUtf8(err).contains(fragment), err.constData());
}

} // namespace

// Each slot with a _data twin runs once per row of its table; QFETCH and QTEST read the row's
// columns by name.
class TestAra : public QObject {
    Q_OBJECT
private slots:
    void parseArguments_data();
    void parseArguments();
    void usageErrors_data();
    void usageErrors();
    void answers_data();
    void answers();
    void lookUp_data();
    void lookUp();
    void searchUnderAGroup_data();
    void searchUnderAGroup();
    void suggestions_data();
    void suggestions();
    void failures_data();
    void failures();
    void namedFileOfAnyName();
    void namesAreFileNames_data();
    void namesAreFileNames();
    void fileLeftMidWrite_data();
    void fileLeftMidWrite();
    void listPrintsTheCatalogueTree();
    void everyListedCaptionIsSearched();
    void failedWriteIsAFailure();
    void programThroughASymlink_data();
    void programThroughASymlink();
    void answersWhileAnotherProgramWrites_data();
    void answersWhileAnotherProgramWrites();
    void escapedExceptionIsAFailure_data();
    void escapedExceptionIsAFailure();
    void memoryRunningOutIsAFailure();
};

void TestAra::parseArguments_data()
{
    // The columns are the Ara::Options fields each row expects after parsing.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("insideWord");
    QTest::addColumn<bool>("insideDescription");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("word");

    // Rows that name no --sozluk expect the catalogue's default caption.
    const QString start = Catalogue::defaultCaption();
    // The window starts with "Kelime içinde" checked and "Açıklama içinde" not.
    QTest::newRow("the window's start")
        << QStringList{u"kitap"_s} << start << true << false << QString() << u"kitap"_s;
    // A switch with no value turns its box on; the order of the switches does not matter.
    QTest::newRow("both boxes") << QStringList{u"--aciklama-icinde"_s, u"--kelime-icinde"_s,
                                               u"kitap"_s}
                                << start << true << true << QString() << u"kitap"_s;
    // "hayır" turns the box off; the description box stays at its start, off.
    QTest::newRow("headword beginnings only") << QStringList{u"--kelime-icinde=hayır"_s, u"kitap"_s}
                                              << start << false << false << QString() << u"kitap"_s;
    // "hayir", typed with a plain i, is taken as no too.
    QTest::newRow("hayir without the dotless i")
        << QStringList{u"--kelime-icinde=hayir"_s, u"--aciklama-icinde=evet"_s, u"kitap"_s} << start
        << false << true << QString() << u"kitap"_s;
    // A value may follow as the next argument or after "="; the path keeps its space and
    // semicolon.
    QTest::newRow("values apart and attached")
        << QStringList{u"--sozluk"_s, u"İngilizce - Türkçe"_s, u"--veritabani=/a b/K;1.mdb"_s,
                       u"book"_s}
        << u"İngilizce - Türkçe"_s << true << false << u"/a b/K;1.mdb"_s << u"book"_s;
    // After "--" each argument is the word, even one named as an option.
    QTest::newRow("a word after the options end") << QStringList{u"--"_s, u"--liste"_s} << start
                                                  << true << false << QString() << u"--liste"_s;
    // The word may come before the options, and its surrounding spaces are kept.
    QTest::newRow("word first, spaces kept")
        << QStringList{u" ana dil "_s, u"--sozluk"_s, u"Tarvenik"_s} << u"Tarvenik"_s << true
        << false << QString() << u" ana dil "_s;
    // A lone dash is not an option, so it is the word.
    QTest::newRow("a single dash is a word")
        << QStringList{u"-"_s} << start << true << false << QString() << u"-"_s;
    // An empty argument is a word, not a missing one: the empty word lists the whole dictionary.
    QTest::newRow("empty word: the whole dictionary")
        << QStringList{QString()} << start << true << false << QString() << QString();
    // --kelime-icinde without "=" takes no value, so "-lik" is not read as its value but as the
    // word.
    QTest::newRow("a word that begins with one dash")
        << QStringList{u"--kelime-icinde"_s, u"-lik"_s} << start << true << false << QString()
        << u"-lik"_s;
    // An option that needs a value takes the next argument whatever it begins with: --veritabani
    // takes "--kelime-icinde" as its file, so the box stays at its start.
    QTest::newRow("values that begin with a dash")
        << QStringList{u"--sozluk"_s, u"-x"_s, u"--veritabani"_s, u"--kelime-icinde"_s, u"a"_s}
        << u"-x"_s << true << false << u"--kelime-icinde"_s << u"a"_s;
    // The first --aciklama-icinde is a switch; the one after "--" is the word.
    QTest::newRow("a switch's name after the options end")
        << QStringList{u"--aciklama-icinde"_s, u"--"_s, u"--aciklama-icinde"_s} << start << true
        << true << QString() << u"--aciklama-icinde"_s;
    // After "--", "--help" is a word to look up, not a request for help.
    QTest::newRow("--help after the options end")
        << QStringList{u"--"_s, u"--help"_s} << start << true << false << QString() << u"--help"_s;
}

// parseArguments gives a variant of Options or UsageError; a row that parses to an error fails
// with the parser's message.
void TestAra::parseArguments()
{
    QFETCH(QStringList, arguments);
    const auto parsed = Ara::parseArguments(arguments);
    const auto* options = std::get_if<Ara::Options>(&parsed);
    if (!options)
        QFAIL(qPrintable(std::get<Ara::UsageError>(parsed).message));
    QTEST(options->caption, "caption");
    QTEST(options->insideWord, "insideWord");
    QTEST(options->insideDescription, "insideDescription");
    QTEST(options->database, "database");
    QTEST(options->word, "word");
    // No row here asks for the list, so the list flag must stay off.
    QVERIFY(!options->listCaptions);
}

void TestAra::usageErrors_data()
{
    // message is the beginning of the parser's message and a fragment of the line the command
    // prints.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no word") << QStringList{} << u"aranacak kelime yok; kullanım: kavrel-ara"_s;
    QTest::newRow("two words") << QStringList{u"ana"_s, u"dil"_s} << u"tek bir kelime"_s;
    QTest::newRow("unknown option")
        << QStringList{u"--yardim"_s, u"a"_s} << u"bilinmeyen seçenek: --yardim"_s;
    // A switch takes no value, so "--liste=evet" is read as an unknown option as a whole.
    QTest::newRow("a value for a switch")
        << QStringList{u"--liste=evet"_s} << u"bilinmeyen seçenek: --liste=evet"_s;
    QTest::newRow("caption without its value")
        << QStringList{u"a"_s, u"--sozluk"_s} << u"--sozluk bir değer ister"_s;
    QTest::newRow("file without its value")
        << QStringList{u"--veritabani"_s} << u"--veritabani bir değer ister"_s;
    // A present but empty value has its own message, apart from a missing value.
    QTest::newRow("empty file name") << QStringList{u"--veritabani"_s, QString(), u"a"_s}
                                     << u"--veritabani bir dosya adı ister"_s;
    // The attached form with nothing after "=" gives the same message as an empty separate value.
    QTest::newRow("empty attached file name")
        << QStringList{u"--veritabani="_s, u"a"_s} << u"--veritabani bir dosya adı ister"_s;
    QTest::newRow("neither yes nor no") << QStringList{u"--aciklama-icinde=1"_s, u"a"_s}
                                        << u"--aciklama-icinde için evet ya da hayır"_s;
    // --liste takes no word, and the message names the stray word.
    QTest::newRow("list with a word")
        << QStringList{u"--liste"_s, u"a"_s} << u"--liste bir kelime almaz: a"_s;
    QTest::newRow("suggestions without a word")
        << QStringList{u"--oneri"_s} << u"aranacak kelime yok; kullanım: kavrel-ara"_s;
    QTest::newRow("a value for the suggestions")
        << QStringList{u"--oneri=evet"_s, u"a"_s} << u"bilinmeyen seçenek: --oneri=evet"_s;
    QTest::newRow("suggestions and the list")
        << QStringList{u"--liste"_s, u"--oneri"_s} << u"--liste ile --oneri birlikte yazılmaz"_s;
    QTest::newRow("prepare with a word")
        << QStringList{u"--hazirla"_s, u"a"_s} << u"--hazirla bir kelime almaz: a"_s;
    // --hazirla goes with none of the other actions; the message names all three.
    QTest::newRow("prepare and the list")
        << QStringList{u"--hazirla"_s, u"--liste"_s}
        << u"--hazirla, --liste ya da --oneri ile birlikte yazılmaz"_s;
    QTest::newRow("unknown option with a value")
        << QStringList{u"a"_s, u"--yok=1"_s} << u"bilinmeyen seçenek: --yok=1"_s;
    QTest::newRow("a value for the help")
        << QStringList{u"--help=evet"_s} << u"bilinmeyen seçenek: --help=evet"_s;
    // --help does not hide an unknown option beside it, nor does --version in the row below.
    QTest::newRow("unknown option beside --help")
        << QStringList{u"--help"_s, u"--yardim"_s} << u"bilinmeyen seçenek: --yardim"_s;
    QTest::newRow("unknown option beside --version")
        << QStringList{u"--yok"_s, u"--version"_s} << u"bilinmeyen seçenek: --yok"_s;
    // An empty value after "=" is neither yes nor no, and the message ends where the value would
    // be.
    QTest::newRow("an empty yes or no") << QStringList{u"--kelime-icinde="_s, u"a"_s}
                                        << u"--kelime-icinde için evet ya da hayır yazın: "_s;
}

// Each usage error is checked twice: from the parser, and through the whole command on a filled
// database, which must fail with nothing on standard output and one line on standard error.
void TestAra::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const auto parsed = Ara::parseArguments(arguments);
    const auto* error = std::get_if<Ara::UsageError>(&parsed);
    QVERIFY(error);
    // A prefix match, so a row's message may stop before the end of the parser's message.
    QVERIFY2(error->message.startsWith(message), qPrintable(error->message));
    // A break inside the message would split the single error line that verifyOneErrorLine
    // requires.
    QVERIFY(!error->message.contains(u'\n'));

    FixtureDatabase fixture;
    fill(fixture);
    const Ran ran = runCommand(arguments, fixture.folder());
    QCOMPARE(ran.status, int(Ara::Failed));
    QCOMPARE(ran.out, QByteArray());
    verifyOneErrorLine(ran.err, message);
}

void TestAra::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("named");

    // Each option's line of the help text, as the help must name it; a row passes when each string
    // is found anywhere in the output.
    const QStringList options{u"--sozluk <SÖZLÜK>"_s,
                              u"--kelime-icinde <evet|hayır>"_s,
                              u"--aciklama-icinde <evet|hayır>"_s,
                              u"--veritabani <DOSYA>"_s,
                              u"--oneri"_s,
                              u"--liste"_s,
                              u"--help"_s,
                              u"--version"_s,
                              u"[--] KELİME"_s};
    QTest::newRow("help") << QStringList{u"--help"_s} << options;
    // --help wins over the word, --oneri and even an unknown dictionary caption, since no lookup
    // is done.
    QTest::newRow("help with a word and options")
        << QStringList{u"kitap"_s, u"--oneri"_s, u"--help"_s, u"--sozluk=Yok"_s} << options;
    QTest::newRow("help instead of the list")
        << QStringList{u"--liste"_s, u"--help"_s, u"--version"_s} << options;
    // Only the name and a space are named; answers() checks the rest of the version line.
    QTest::newRow("version") << QStringList{u"--version"_s} << QStringList{u"kavrel-ara "_s};
    QTest::newRow("version with a word")
        << QStringList{u"kitap"_s, u"--version"_s} << QStringList{u"kavrel-ara "_s};
}

// --help and --version print their answer and end well, whatever else the command line holds, as
// long as each option in it is known; no database is opened for them.
void TestAra::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, named);

    // An empty folder: the answers need no database, so success here shows that none was opened.
    QTemporaryDir empty;
    const Ran ran = runCommand(arguments, empty.path());
    QCOMPARE(ran.status, int(Ara::Found));
    QCOMPARE(ran.err, QByteArray());
    const QString out = QString::fromUtf8(ran.out);
    QVERIFY(out.endsWith(u'\n'));
    for (const QString& name : std::as_const(named))
        QVERIFY2(out.contains(name), qPrintable(name + u":\n"_s + out));
    // The version row must be the name, a space and two or three dot-separated numbers, on one
    // line.
    if (named == QStringList{u"kavrel-ara "_s})
        QVERIFY2(
            QRegularExpression(u"^kavrel-ara \\d+\\.\\d+(\\.\\d+)?\n$"_s).match(out).hasMatch(),
            qPrintable(out));
}

void TestAra::lookUp_data()
{
    // out is the exact standard output: the headword, a tab and the description's shown text, one
    // entry per line.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");

    // Case-insensitive and inside headwords, "kitap" matches three entries; in Turkish order
    // "ekitap" comes first and "Kitapçı" after "kitap".
    QTest::newRow("inside headwords, in Turkish order, with the pane's text")
        << QStringList{u"kitap"_s} << int(Ara::Found)
        << u"ekitap\te-book\nkitap\tbook volume\nKitapçı\tbookseller\n"_s;
    // The dotted capital İ lowers to i, so "KİTAP" matches "kitap" and "Kitapçı"; "ekitap" does
    // not begin with it.
    QTest::newRow("headword beginnings")
        << QStringList{u"--kelime-icinde=hayır"_s, u"KİTAP"_s} << int(Ara::Found)
        << u"kitap\tbook volume\nKitapçı\tbookseller\n"_s;
    // The description's shown text, not its RTF: «volume» is found, «rtf» is not.
    QTest::newRow("inside descriptions") << QStringList{u"--aciklama-icinde"_s, u"volume"_s}
                                         << int(Ara::Found) << u"kitap\tbook volume\n"_s;
    // The RTF's escaped letters come out as Turkish ones although it names no code page, so
    // "yarım" is found in the shown text.
    QTest::newRow("inside descriptions without a code page")
        << QStringList{u"--aciklama-icinde"_s, u"yarım"_s} << int(Ara::Found)
        << u"kalın\tkalın yarım\n"_s;
    // Only the shown text is searched; nothing else holds "rtf", so the command finds nothing.
    QTest::newRow("RTF words are not description text")
        << QStringList{u"--aciklama-icinde"_s, u"rtf"_s} << int(Ara::NothingFound) << QString();
    QTest::newRow("another dictionary")
        << QStringList{u"--sozluk"_s, u"İngilizce - Türkçe"_s, u"BOOK"_s} << int(Ara::Found)
        << u"book\tkitap\n"_s;
    // Turkish lowercasing of "ILIK" gives "ılık", which an i-based match would miss.
    QTest::newRow("dotless i stays its own letter")
        << QStringList{u"ILIK"_s} << int(Ara::Found) << u"ılık\tlukewarm\n"_s;
    // The escape character becomes a space, and so do the tab and the CR LF pair together:
    // "bell\tring\r\nchime" prints as "bell ring chime".
    QTest::newRow("control characters print as spaces")
        << QStringList{u"zil"_s} << int(Ara::Found) << u"zil [2J\tbell ring chime\n"_s;
    // A typographic apostrophe typed in the word matches the plain one stored in the headword.
    QTest::newRow("a typographic apostrophe finds the typed one")
        << QStringList{u"--sozluk"_s, u"İngilizce - Türkçe"_s, u"aren’t"_s} << int(Ara::Found)
        << u"aren't\tdeğiller\n"_s;
    QTest::newRow("a typed apostrophe finds a grave accent")
        << QStringList{u"--sozluk"_s, u"İngilizce - Türkçe"_s, u"o'clock"_s} << int(Ara::Found)
        << u"o`clock\tsaat\n"_s;
    // NothingFound, with empty output and nothing on standard error.
    QTest::newRow("nothing found")
        << QStringList{u"kalem"_s} << int(Ara::NothingFound) << QString();
    // "kitap" is a headword only of the first dictionary, so the English one finds nothing.
    QTest::newRow("nothing in another dictionary")
        << QStringList{u"--sozluk"_s, u"İngilizce - Türkçe"_s, u"kitap"_s} << int(Ara::NothingFound)
        << QString();
}

void TestAra::lookUp()
{
    QFETCH(QStringList, arguments);
    FixtureDatabase fixture;
    fill(fixture);
    const Ran ran = runCommand(arguments, fixture.folder());
    QTEST(ran.status, "status");
    QTEST(QString::fromUtf8(ran.out), "out");
    QCOMPARE(ran.err, QByteArray());
}

void TestAra::searchUnderAGroup_data()
{
    // caption is the value given to --sozluk; dictionaries counts the distinct captions in the
    // output's first column.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // How many dictionaries the output's entries come from.
    QTest::addColumn<int>("dictionaries");

    // The root's caption covers every table of the catalogue.
    const QString root = Catalogue::root().caption;
    // "k" is in a headword of each of the five tables the file holds, so all five appear.
    QTest::newRow("root, inside headwords") << root << QStringList{u"k"_s} << int(Ara::Found) << 5;
    QTest::newRow("root, headword beginnings")
        << root << QStringList{u"--kelime-icinde=hayır"_s, u"KİTAP"_s} << int(Ara::Found) << 2;
    QTest::newRow("root, inside descriptions")
        << root << QStringList{u"--aciklama-icinde"_s, u"hidrojen"_s} << int(Ara::Found) << 3;
    // The empty word under the root lists every entry of the five tables.
    QTest::newRow("root, every entry") << root << QStringList{QString()} << int(Ara::Found) << 5;
    QTest::newRow("root, text that would command the terminal")
        << root << QStringList{u"zil"_s} << int(Ara::Found) << 2;
    // "hidrojen" is a headword of both elements and chemistry; the physics description that holds
    // it is not searched without the description box.
    QTest::newRow("a group, a headword in two dictionaries")
        << u"BİLİM"_s << QStringList{u"hidrojen"_s} << int(Ara::Found) << 2;
    // Only the three «BİLİM» tables hold rows.
    QTest::newRow("a group, every entry")
        << u"BİLİM"_s << QStringList{QString()} << int(Ara::Found) << 3;
    // The first group holds the two tables of fill(); "e" is in headwords of both.
    QTest::newRow("the first group")
        << u"KAVRELLER"_s << QStringList{u"e"_s} << int(Ara::Found) << 2;
    // None of the three «BİLİM» tables holds "kitapçı".
    QTest::newRow("a group, nothing found")
        << u"BİLİM"_s << QStringList{u"kitapçı"_s} << int(Ara::NothingFound) << 0;
    // As in the window, a dictionary that the file does not hold adds nothing to a group.
    QTest::newRow("a group of dictionaries the file does not hold")
        << u"TARİH"_s << QStringList{QString()} << int(Ara::NothingFound) << 0;
}

// Searched under a group or the root, each entry's line is the line of its dictionary's own
// search, after the dictionary's caption and a tab; the entries of all the dictionaries are in
// Turkish alphabetical order of their headwords, equal headwords in the order of the catalogue.
void TestAra::searchUnderAGroup()
{
    QFETCH(QString, caption);
    QFETCH(QStringList, arguments);
    FixtureDatabase fixture;
    const QStringList held = fillGroups(fixture);

    QStringList merged;
    // Catalogue::tablesUnder gives the caption's tables in catalogue order; tables the file lacks
    // are skipped, as the command adds nothing for them.
    for (const QString& table : Catalogue::tablesUnder(caption)) {
        if (!held.contains(table))
            continue;
        const QString dictionary = Catalogue::captionOf(table);
        // Each dictionary is searched alone by adding --sozluk with its caption; no row's
        // arguments name a dictionary of their own.
        const Ran alone =
            runCommand(arguments + QStringList{u"--sozluk"_s, dictionary}, fixture.folder());
        QCOMPARE(alone.err, QByteArray());
        for (const QString& line : linesOf(alone.out))
            merged.append(dictionary + u'\t' + line);
    }
    // The key is the Turkish collator's sort key of the headword, the field between the first and
    // second tabs.
    const TurkishCollator collator;
    const auto sortKey = [&collator](const QString& line) {
        std::string key;
        collator.appendSortKey(line.section(u'\t', 1, 1).toStdU16String(), key);
        return key;
    };
    // stable_sort keeps equal headwords in the order the loop appended them, which is catalogue
    // order.
    std::stable_sort(merged.begin(), merged.end(),
                     [&](const QString& a, const QString& b) { return sortKey(a) < sortKey(b); });

    // The group search itself, whose lines must equal the merged ones exactly, in content and
    // order.
    const Ran ran = runCommand(arguments + QStringList{u"--sozluk"_s, caption}, fixture.folder());
    QCOMPARE(ran.err, QByteArray());
    QTEST(ran.status, "status");
    const QStringList lines = linesOf(ran.out);
    QCOMPARE(lines, merged);
    // The first field of each line is its dictionary's caption; the row's count of distinct
    // captions guards against a merge that loses a dictionary.
    QSet<QString> dictionaries;
    for (const QString& line : lines)
        dictionaries.insert(line.section(u'\t', 0, 0));
    QTEST(int(dictionaries.size()), "dictionaries");
}

void TestAra::suggestions_data()
{
    // Each line of out is one proposed headword.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    // "ILIK" lowercased in Turkish is "ılık", an exact headword.
    QTest::newRow("typed without Turkish letters")
        << QStringList{u"--oneri"_s, u"ILIK"_s} << int(Ara::Found) << u"ılık\n"_s;
    // An inflected form typed without Turkish letters is taken back to its stem, "kitap".
    QTest::newRow("an inflection typed in ASCII")
        << QStringList{u"--oneri"_s, u"kitaplarimizdan"_s} << int(Ara::Found) << u"kitap\n"_s;
    // The word may come before --oneri.
    QTest::newRow("the word after the option")
        << QStringList{u"kitabı"_s, u"--oneri"_s} << int(Ara::Found) << u"kitap\n"_s;
    // The exact headword is first, then "kitap", which "kitapçı" comes from.
    QTest::newRow("a headword itself first, then what it comes from")
        << QStringList{u"--oneri"_s, u"kitapçı"_s} << int(Ara::Found) << u"Kitapçı\nkitap\n"_s;
    // Two swapped letters still lead to "defter".
    QTest::newRow("a typo") << QStringList{u"--oneri"_s, u"deftre"_s} << int(Ara::Found)
                            << u"defter\n"_s;
    // Thirteen headwords are one letter from «axa»: ten of them, in Turkish order.
    QTest::newRow("at most ten, best first")
        << QStringList{u"--oneri"_s, u"axa"_s} << int(Ara::Found)
        << u"aba\nada\nafa\naga\naha\naka\nala\nama\nana\nara\n"_s;
    // No headword is near "qqqq": NothingFound, and nothing printed.
    QTest::newRow("nothing proposed")
        << QStringList{u"--oneri"_s, u"qqqq"_s} << int(Ara::NothingFound) << QString();
    // "kitabı" would lead to "kitap", but only the English dictionary's headwords are proposed
    // here.
    QTest::newRow("only the chosen dictionary")
        << QStringList{u"--oneri"_s, u"--sozluk"_s, u"İngilizce - Türkçe"_s, u"kitabı"_s}
        << int(Ara::NothingFound) << QString();
    // The attached form of --sozluk; "boko" leads to the English dictionary's "book".
    QTest::newRow("the chosen dictionary's headwords")
        << QStringList{u"--oneri"_s, u"--sozluk=İngilizce - Türkçe"_s, u"boko"_s} << int(Ara::Found)
        << u"book\n"_s;
    // The English dictionary's headwords are taken back to their stems by English grammar, before
    // typing errors (stapes), each headword once (meet has two rows).
    const QString english = u"--sozluk=İngilizce - Türkçe"_s;
    // "children" is taken back to "child" by English grammar, not by spelling.
    QTest::newRow("an irregular English form")
        << QStringList{u"--oneri"_s, english, u"children"_s} << int(Ara::Found) << u"child\n"_s;
    // "states" gives "state" alone, before "stapes" could be proposed for a typo.
    QTest::newRow("an English stem before a typo")
        << QStringList{u"--oneri"_s, english, u"states"_s} << int(Ara::Found) << u"state\n"_s;
    // "meet" is held twice and proposed once.
    QTest::newRow("a headword of two rows once")
        << QStringList{u"--oneri"_s, english, u"meets"_s} << int(Ara::Found) << u"meet\n"_s;
    // "child" is also a headword of the Turkish dictionary, yet English stems are not made there,
    // so nothing is proposed.
    QTest::newRow("no English stems in a Turkish dictionary")
        << QStringList{u"--oneri"_s, u"children"_s} << int(Ara::NothingFound) << QString();
}

void TestAra::suggestions()
{
    QFETCH(QStringList, arguments);
    FixtureDatabase fixture;
    fill(fixture);
    // Thirteen three-letter headwords, each one letter from "axa", and "child", added to the
    // Turkish dictionary.
    fixture.insertWords(kTurEng,
                        {u"ava"_s, u"ata"_s, u"asa"_s, u"ara"_s, u"ana"_s, u"ama"_s, u"ala"_s,
                         u"aka"_s, u"aha"_s, u"aga"_s, u"afa"_s, u"ada"_s, u"aba"_s, u"child"_s});
    // "meet" twice, to check that suggestions are listed once each.
    fixture.insertWords(kEngTur, {u"child"_s, u"meet"_s, u"meet"_s, u"state"_s, u"stapes"_s});
    const Ran ran = runCommand(arguments, fixture.folder());
    QCOMPARE(ran.err, QByteArray());
    QTEST(ran.status, "status");
    QTEST(QString::fromUtf8(ran.out), "out");
}

void TestAra::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    // withDatabase chooses the filled fixture's folder or an empty folder with no database.
    QTest::addColumn<bool>("withDatabase");
    QTest::addColumn<QString>("message");
    // The message ends with the path the command looked for, which the row does not fix.
    QTest::newRow("no database beside the program")
        << QStringList{u"kitap"_s} << false << u"veritabanı açılamadı ya da bulunamadı: "_s;
    // The named file's path ends the message.
    QTest::newRow("a named file that is missing")
        << QStringList{u"--veritabani"_s, u"/yok/Kavrel.mdb"_s, u"kitap"_s} << true
        << u"veritabanı açılamadı ya da bulunamadı: /yok/Kavrel.mdb"_s;
    // The caption differs from the known one only in its spaces.
    QTest::newRow("unknown caption")
        << QStringList{u"--sozluk"_s, u"Türkçe-İngilizce"_s, u"kitap"_s} << true
        << u"bilinmeyen sözlük: Türkçe-İngilizce"_s;
    // A group's caption is matched as written: "Kavreller" is not "KAVRELLER".
    QTest::newRow("a group's caption in other letters")
        << QStringList{u"--sozluk"_s, u"Kavreller"_s, u"kitap"_s} << true
        << u"bilinmeyen sözlük: Kavreller"_s;
    // The suggestions are those of one dictionary, said before the database is opened.
    QTest::newRow("suggestions of a group")
        << QStringList{u"--oneri"_s, u"--sozluk"_s, u"KAVRELLER"_s, u"kitap"_s} << true
        << u"--oneri yalnız bir sözlüğün madde başlarını önerir, bir grubun değil: KAVRELLER"_s;
    // Refused even with no database at all, which shows the check comes before the database is
    // opened.
    QTest::newRow("suggestions of the root")
        << QStringList{u"--oneri"_s, u"--sozluk=TÜM KAVRELLER"_s, u"kitap"_s} << false
        << u"--oneri yalnız bir sözlüğün madde başlarını önerir, bir grubun değil: TÜM KAVRELLER"_s;
    // Tarvenik is a known caption, but fill() did not create its table.
    QTest::newRow("the dictionary's table is missing")
        << QStringList{u"--sozluk"_s, u"Tarvenik"_s, u"kitap"_s} << true << u"arama yapılamadı: "_s;
    // The missing table is reported for suggestions too, not just for a lookup.
    QTest::newRow("suggestions without the dictionary's table")
        << QStringList{u"--oneri"_s, u"--sozluk"_s, u"Tarvenik"_s, u"kitap"_s} << true
        << u"arama yapılamadı: "_s;
    // The database is missing here, so that message comes before any suggestion.
    QTest::newRow("suggestions without a database")
        << QStringList{u"--oneri"_s, u"kitap"_s} << false
        << u"veritabanı açılamadı ya da bulunamadı: "_s;
}

void TestAra::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, withDatabase);
    QFETCH(QString, message);
    FixtureDatabase fixture;
    fill(fixture);
    QTemporaryDir empty;
    // The fixture is filled either way; only the folder given to the command differs.
    const Ran ran = runCommand(arguments, withDatabase ? fixture.folder() : empty.path());
    QCOMPARE(ran.status, int(Ara::Failed));
    QCOMPARE(ran.out, QByteArray());
    verifyOneErrorLine(ran.err, message);
}

// The database is named by its path alone: quotes, a semicolon and an equals sign are part of it.
void TestAra::namedFileOfAnyName()
{
    FixtureDatabase fixture;
    fill(fixture);
    // The name holds a double quote, an apostrophe, a semicolon and an equals sign, all of which
    // must stay part of the file's name.
    const QString named = fixture.folder() + u"a\"b'c;Mode=Read.mdb"_s;
    QVERIFY(QFile::copy(fixture.path(), named));
    // The command runs in another folder, so only --veritabani can lead it to the file.
    QTemporaryDir elsewhere;
    const Ran ran = runCommand({u"--veritabani"_s, named, u"--kelime-icinde=hayır"_s, u"KİTAP"_s},
                               elsewhere.path());
    QCOMPARE(ran.err, QByteArray());
    QCOMPARE(ran.status, int(Ara::Found));
    QCOMPARE(QString::fromUtf8(ran.out), u"kitap\tbook volume\nKitapçı\tbookseller\n"_s);
}

void TestAra::namesAreFileNames_data()
{
    QTest::addColumn<QString>("name");
    // Each name also serves as the row's name.
    for (const char* name : {":memory:", "file::memory:", "file:Kavrel.mdb?mode=memory"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// A name that SQLite would take for an in-memory database or a URI names a file in the current
// folder, as any other name does.
void TestAra::namesAreFileNames()
{
    QFETCH(QString, name);
    FixtureDatabase fixture;
    fill(fixture);
    QTemporaryDir dir;
    // The fixture is copied under the literal name, so a file of that name exists in the folder.
    QVERIFY(QFile::copy(fixture.path(), dir.path() + u'/' + name));
    // The relative name resolves against the current folder, so it is changed for the run and set
    // back before any comparison can end the slot.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const Ran ran =
        runCommand({u"--veritabani"_s, name, u"--kelime-icinde=hayır"_s, u"KİTAP"_s}, dir.path());
    QVERIFY(QDir::setCurrent(previous));
    QCOMPARE(ran.err, QByteArray());
    QCOMPARE(ran.status, int(Ara::Found));
    QCOMPARE(QString::fromUtf8(ran.out), u"kitap\tbook volume\nKitapçı\tbookseller\n"_s);
}

void TestAra::fileLeftMidWrite_data()
{
    // left names how the file and its journal are found: mid-write, played back, or beside an
    // empty journal.
    QTest::addColumn<QString>("left");
    QTest::addColumn<int>("status");
    QTest::newRow("a journal left by a write") << u"hot journal"_s << int(Ara::Failed);
    QTest::newRow("played back by a program that may write") << u"played back"_s << int(Ara::Found);
    QTest::newRow("an empty journal") << u"empty journal"_s << int(Ara::Found);
}

// A file left in the middle of a write cannot be read until its journal is played back, which
// this command, reading only, may not do: it says so, and what to do, instead of calling the
// file missing.
void TestAra::fileLeftMidWrite()
{
    QFETCH(QString, left);
    FixtureDatabase fixture;
    fill(fixture);
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"Kavrel.mdb"_s);
    const QString journal = copy + u"-journal"_s;
    // A whole file beside a zero-length journal; the command must read it as it is.
    if (left == u"empty journal") {
        QVERIFY(QFile::copy(fixture.path(), copy));
        QFile empty(journal);
        QVERIFY(empty.open(QIODevice::WriteOnly));
    } else {
        // The files as a kill during the write leaves them: copied while the transaction is
        // open, once the changes have spilled from the small cache into the file, so that the
        // journal is complete and the file is partly written.
        SqliteDb writer(fixture.path(), SqliteDb::Access::ReadWrite);
        // A rollback journal file beside the database, which the test copies.
        writer.exec(u"PRAGMA journal_mode = DELETE"_s);
        // A cache of ten pages cannot hold the changes below, so they spill into the database file
        // before any commit.
        writer.exec(u"PRAGMA cache_size = 10"_s);
        // An immediate transaction takes the write lock at once, and it is never committed.
        SqliteTransaction transaction(writer, SqliteTransaction::Lock::Immediate);
        writer.exec(u"DELETE FROM "_s + kTurEng);
        // Two hundred rows of 2000-byte blobs, more than the small cache holds, so part of the
        // change reaches the file.
        writer.exec(
            u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
            "INSERT INTO "_s +
            kTurEng + u" (f_kelime, f_aciklama) SELECT 'kitap' || i, zeroblob(2000) FROM n"_s);
        // A journal beside the fixture shows that the write is under way.
        QVERIFY(QFile::exists(fixture.path() + u"-journal"_s));
        // The database and then its journal are copied while the transaction is still open; what
        // its end does to the fixture does not reach the copies.
        QVERIFY(QFile::copy(fixture.path(), copy));
        QVERIFY(QFile::copy(fixture.path() + u"-journal"_s, journal));
    }
    // A connection that may write, on its first read, plays the journal back and gives the copy
    // its rows from before the write.
    if (left == u"played back")
        SqliteDb(copy, SqliteDb::Access::ReadWrite).exec(u"SELECT count(*) FROM sqlite_master"_s);

    // The copy is named Kavrel.mdb in the folder given, so the command finds it without
    // --veritabani.
    const Ran ran = runCommand({u"--kelime-icinde=hayır"_s, u"KİTAP"_s}, dir.path());
    QTEST(ran.status, "status");
    if (ran.status == Ara::Found) {
        QCOMPARE(QString::fromUtf8(ran.out), u"kitap\tbook volume\nKitapçı\tbookseller\n"_s);
        QCOMPARE(ran.err, QByteArray());
    } else {
        QCOMPARE(ran.out, QByteArray());
        // The one error line holds both what is wrong with the file and what to do about it.
        verifyOneErrorLine(
            ran.err,
            u"veritabanı yarıda kalmış bir yazmadan sonra kurtarılmayı bekliyor: "_s + copy);
        verifyOneErrorLine(ran.err, u"Kavrel'i dosyaya yazabilen bir kullanıcıyla bir kez açın"_s);
        // The journal is left where it was: the command neither played it back nor removed it.
        QVERIFY(QFile::exists(journal));
    }
}

// Every node of the catalogue in the order of the tree, each after its kind and a tab: the root,
// then each group followed by its dictionaries; the dictionaries alone are the lines of their kind.
void TestAra::listPrintsTheCatalogueTree()
{
    // --liste reads the catalogue alone, so it runs in an empty folder.
    QTemporaryDir empty;
    const Ran ran = runCommand({u"--liste"_s}, empty.path());
    QCOMPARE(ran.status, int(Ara::Found));
    QCOMPARE(ran.err, QByteArray());
    QVERIFY(ran.out.endsWith('\n'));
    const QStringList lines = linesOf(ran.out);
    QCOMPARE(lines.size(), 1 + 10 + 42);
    // The root comes first, as "kok", a tab and its caption.
    QCOMPARE(lines.first(), u"kok\tTÜM KAVRELLER"_s);

    // The tree in pre-order: «Sizin Ekledikleriniz» is a dictionary right under the root.
    QStringList expected;
    // A pre-order walk: each node is appended before its children, so a group's line comes before
    // its dictionaries' lines.
    const std::function<void(const CatalogueNode&)> walk = [&](const CatalogueNode& node) {
        // Leaves are dictionaries; the root is found by its address, which only works because
        // Catalogue::root() gives the same node each time.
        const QString kind = node.isLeaf()                 ? u"sozluk"_s
                             : &node == &Catalogue::root() ? u"kok"_s
                                                           : u"grup"_s;
        expected.append(kind + u'\t' + node.caption);
        for (const CatalogueNode& child : node.children)
            walk(child);
    };
    walk(Catalogue::root());
    QCOMPARE(lines, expected);

    QStringList dictionaries;
    for (const QString& line : lines) {
        // "sozluk" and its tab are seven characters, so mid(7) leaves the caption.
        if (line.startsWith(u"sozluk\t"))
            dictionaries.append(line.mid(7));
    }
    // The dictionaries' lines, in order, must be exactly the catalogue's leaf captions.
    QCOMPARE(dictionaries, Catalogue::leafCaptions());
}

// Each caption that --liste prints is one that --sozluk takes: a dictionary, a group, the root.
void TestAra::everyListedCaptionIsSearched()
{
    // Every table of the catalogue exists, so no caption fails on a missing table; only kEngTur
    // holds a row.
    FixtureDatabase fixture;
    for (const QString& table : Catalogue::tables())
        fixture.createTable(table);
    fixture.insertWords(kEngTur, {u"book"_s});
    QTemporaryDir empty;
    for (const QString& line : linesOf(runCommand({u"--liste"_s}, empty.path()).out)) {
        // section(u'\t', 1) keeps everything after the first tab, so a caption with spaces stays
        // whole.
        const QString caption = line.section(u'\t', 1);
        const Ran ran = runCommand({u"--sozluk"_s, caption, u"book"_s}, fixture.folder());
        // Every caption must be taken without an error, including groups whose tables are all
        // empty.
        QVERIFY2(ran.err.isEmpty(), ran.err.constData());
        // Found exactly when the caption covers kEngTur: the dictionary itself or any node above
        // it.
        const bool holdsTheBook = Catalogue::tablesUnder(caption).contains(kEngTur);
        QCOMPARE(ran.status, int(holdsTheBook ? Ara::Found : Ara::NothingFound));
    }
}

// Output that cannot be written is a failure, not a lookup that found its rows.
void TestAra::failedWriteIsAFailure()
{
    FixtureDatabase fixture;
    fill(fixture);
    // Every write to /dev/full fails for lack of space.
    QFile full(u"/dev/full"_s);
    // Unbuffered, so the failure shows at the command's own write rather than at a later flush.
    QVERIFY(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QBuffer err;
    err.open(QIODevice::WriteOnly);
    // Ara::run is called directly, since runCommand always writes to memory buffers that cannot
    // fail.
    QCOMPARE(Ara::run({u"kitap"_s}, fixture.folder(), full, err), int(Ara::Failed));
    verifyOneErrorLine(err.data(), u"çıktı yazılamadı"_s);
}

void TestAra::programThroughASymlink_data()
{
    // status is the raw exit code, out the exact bytes of standard output, and errStart the bytes
    // standard error must begin with.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("errStart");
    // The bytes are given as escapes, so the comparison holds whatever encoding the source or the
    // locale would use.
    QTest::newRow("rows") << QStringList{u"kitapçı"_s} << 0
                          << QByteArray("Kitap\xc3\xa7\xc4\xb1\tbookseller\n") << QByteArray();
    QTest::newRow("none") << QStringList{u"kalem"_s} << 1 << QByteArray() << QByteArray();
    QTest::newRow("missing database")
        << QStringList{u"--veritabani=yok.mdb"_s, u"kitap"_s} << 2 << QByteArray()
        << QByteArray("kavrel-ara: veritaban\xc4\xb1 a\xc3\xa7\xc4\xb1lamad\xc4\xb1");
    // Only the beginning of the error line is fixed; programThroughASymlink checks that it is one
    // line.
    QTest::newRow("unknown caption")
        << QStringList{u"--sozluk=Yok"_s, u"kitap"_s} << 2 << QByteArray()
        << QByteArray("kavrel-ara: bilinmeyen s\xc3\xb6zl\xc3\xbck: Yok ");
    QTest::newRow("unknown option") << QStringList{u"kitap"_s, u"--yok"_s} << 2 << QByteArray()
                                    << QByteArray("kavrel-ara: bilinmeyen se\xc3\xa7"
                                                  "enek: --yok\n");
    // KAVREL_VERSION is pasted into the literal, so the built program must print the version it
    // was built with.
    QTest::newRow("version") << QStringList{u"--version"_s} << 0
                             << QByteArray("kavrel-ara " KAVREL_VERSION "\n") << QByteArray();
}

// Started through a symlink in another folder, under the C locale, from a third folder that
// holds a database of its own: the program reads the database beside its real file, takes
// its UTF-8 arguments and writes UTF-8.
void TestAra::programThroughASymlink()
{
    QFETCH(QStringList, arguments);
    FixtureDatabase fixture(u"kavrel"_s);
    fill(fixture);
    // The program's real file is placed in the fixture's folder, beside the database it must find.
    const QString program = fixture.folder() + u"kavrel-ara"_s;
    QVERIFY(QFile::copy(QStringLiteral(KAVREL_ARA_BIN), program));
    // Read and execute only, for the owner.
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
    QTemporaryDir bin;
    QTemporaryDir working;
    // The program is started through this symlink, from a folder that holds no database.
    QVERIFY(QFile::link(program, bin.filePath(u"kavrel-ara"_s)));
    // The working folder holds a Kavrel.mdb with only an empty Turkish table, so reading it
    // instead would give no rows and fail the "rows" row.
    FixtureDatabase elsewhere;
    elsewhere.createTable(kTurEng);
    QVERIFY(QFile::copy(elsewhere.path(), working.filePath(u"Kavrel.mdb"_s)));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The C locale, so the program cannot learn UTF-8 from the environment and must take it as its
    // own encoding.
    environment.insert(u"LC_ALL"_s, u"C"_s);
    environment.insert(u"LANG"_s, u"C"_s);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(working.path());
    process.start(bin.filePath(u"kavrel-ara"_s), arguments);
    // A program that does not end within sixty seconds fails the row.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QTEST(process.exitCode(), "status");
    QTEST(process.readAllStandardOutput(), "out");
    QFETCH(QByteArray, errStart);
    const QByteArray err = process.readAllStandardError();
    QVERIFY2(err.startsWith(errStart), err.constData());
    // An empty errStart means nothing on standard error; otherwise exactly one line.
    QVERIFY2(errStart.isEmpty() ? err.isEmpty() : err.count('\n') == 1, err.constData());
}

void TestAra::answersWhileAnotherProgramWrites_data()
{
    QTest::addColumn<VersionWriter::Program>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("kind");
    // Each program writing versions is tried with each search kind VersionWriter defines.
    for (const auto& [program, name] : {std::pair(VersionWriter::Program::Python, "python"),
                                        std::pair(VersionWriter::Program::Sqlite3, "sqlite3")}) {
        for (const VersionWriter::SearchKind& kind : VersionWriter::searchKinds()) {
            // The search kind sets both boxes explicitly, and the word is the one VersionWriter's
            // answers were computed for.
            const QStringList arguments{
                kind.insideWord ? u"--kelime-icinde=evet"_s : u"--kelime-icinde=hayır"_s,
                kind.insideDescription ? u"--aciklama-icinde=evet"_s : u"--aciklama-icinde=hayır"_s,
                VersionWriter::word()};
            QTest::addRow("%s, %s", name, qPrintable(kind.name))
                << program << arguments << kind.name;
        }
    }
}

// Lookups while another program commits small versions of the dictionary in a loop: each one
// prints the answer of one committed version, whole, and reads its file as it is.
void TestAra::answersWhileAnotherProgramWrites()
{
    QFETCH(VersionWriter::Program, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, kind);
    // Six runs of the program, each after at least one new committed version.
    constexpr int lookups = 6;

    FixtureDatabase fixture;
    fixture.createTable(kTurEng);
    // The writer commits new versions of the fixture's database until it is stopped.
    VersionWriter writer(fixture.path(), program);
    QVERIFY2(writer.start(), qPrintable(writer.error()));
    // Each lookup starts from the derived data that the one before it kept.
    QTemporaryDir cache;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // XDG_CACHE_HOME points every run at the same temporary folder, so derived data kept by one
    // run is found by the next.
    environment.insert(u"XDG_CACHE_HOME"_s, cache.path());
    QList<Ran> ran;
    for (int i = 0; i < lookups; ++i) {
        // Another version between two lookups, at least.
        const qint64 before = writer.lastVersion();
        QVERIFY(QTest::qWaitFor([&] { return writer.lastVersion() > before; }, 60000));
        QProcess process;
        process.setProcessEnvironment(environment);
        // The built program is started, not Ara::run, so each lookup reads the file as a separate
        // process.
        process.start(QStringLiteral(KAVREL_ARA_BIN),
                      QStringList{u"--veritabani"_s, fixture.path()} + arguments);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        ran.append(
            {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()});
    }
    // The writer is stopped before its answers are read, and a failure it met fails the slot.
    QVERIFY2(writer.stop(), qPrintable(writer.error()));

    // Each committed version's answer, joined as the program prints it: rows separated by line
    // breaks and ending in one.
    QSet<QString> committed;
    for (const QStringList& rows : writer.answers(kind))
        committed.insert(rows.join(u'\n') + u'\n');
    // Failures are counted instead of stopping at the first, so each wrong lookup is printed with
    // its status and output.
    int wrong = 0;
    for (const Ran& lookup : std::as_const(ran)) {
        // A lookup is right only if it found rows, wrote no error and printed exactly one
        // version's answer; output that mixes two versions matches none.
        if (lookup.status != Ara::Found || !lookup.err.isEmpty() ||
            !committed.contains(QString::fromUtf8(lookup.out))) {
            ++wrong;
            qWarning("exit %d: %s%s", lookup.status, lookup.err.constData(),
                     lookup.out.constData());
        }
    }
    QCOMPARE(wrong, 0);
}

void TestAra::escapedExceptionIsAFailure_data()
{
    // thrown chooses what the function under Ara::guarded throws; -1 throws nothing.
    QTest::addColumn<int>("thrown");
    QTest::addColumn<QByteArray>("err");
    // std::bad_alloc prints its own message, without the unexpected-error prefix.
    QTest::newRow("memory") << 0 << QByteArray("kavrel-ara: bellek yetmedi\n");
    // The expected message is built from std::error_code, so it matches the library's text for
    // EAGAIN on this system.
    QTest::newRow("a thread that cannot start")
        << 1
        << QByteArray("kavrel-ara: beklenmeyen hata: ") +
               std::error_code(EAGAIN, std::generic_category()).message().c_str() + '\n';
    // The message's line break is printed as a space, keeping one line.
    QTest::newRow("a message of two lines")
        << 2 << QByteArray("kavrel-ara: beklenmeyen hata: bir iki\n");
    // An int is not a standard exception, so only the prefix is printed, with no detail.
    QTest::newRow("not an exception of the library")
        << 3 << QByteArray("kavrel-ara: beklenmeyen hata\n");
    QTest::newRow("nothing thrown") << -1 << QByteArray();
}

// What nothing in the program caught ends it as its other errors do: one line on standard error
// and the status of an error, not an abort.
void TestAra::escapedExceptionIsAFailure()
{
    QFETCH(int, thrown);
    QFETCH(QByteArray, err);
    // Ara::guarded writes to a file descriptor, so a pipe catches what it writes.
    int pipe[2];
    QCOMPARE(::pipe(pipe), 0);
    // The function's return value passes through when nothing is thrown.
    const int status = Ara::guarded(
        [thrown]() -> int {
            switch (thrown) {
            case 0:
                throw std::bad_alloc();
            case 1:
                throw std::system_error(EAGAIN, std::generic_category());
            case 2:
                throw std::runtime_error("bir\niki");
            case 3:
                throw 3;
            default:
                return Ara::NothingFound;
            }
        },
        pipe[1]);
    ::close(pipe[1]);
    // The write end is closed, so readAll stops at end of file instead of waiting for more.
    QFile written;
    // AutoCloseHandle closes the read end when the file is closed.
    QVERIFY(written.open(pipe[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    QCOMPARE(written.readAll(), err);
    // Failed whenever something was thrown; otherwise the function's own NothingFound.
    QCOMPARE(status, int(err.isEmpty() ? Ara::NothingFound : Ara::Failed));
}

// The program itself, when memory runs out while it reads a description (the address
// sanitizer's allocator refuses any block over 1 MB: the description's text needs more).
void TestAra::memoryRunningOutIsAFailure()
{
#ifndef __SANITIZE_ADDRESS__
    // Without the sanitizer, the large block would be allocated and the description read normally.
    QSKIP("the allocator that refuses large blocks is the address sanitizer's");
#endif
    FixtureDatabase fixture;
    fixture.createTable(kTurEng);
    // A description of 700000 characters, far larger than any other in the file.
    fixture.insert(kTurEng, {u"kitap"_s, QString(700000, u'a')});
    QTemporaryDir logs;
    QProcess process;
    // allocator_may_return_null makes a refused block a failed allocation, which new reports as
    // std::bad_alloc, rather than the sanitizer ending the process.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The sanitizer's own warning of the refused block goes to a file.
    environment.insert(u"ASAN_OPTIONS"_s,
                       u"allocator_may_return_null=1:max_allocation_size_mb=1:log_path="_s +
                           logs.filePath(u"asan"_s));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KAVREL_ARA_BIN), {u"--veritabani"_s, fixture.path(), u"kitap"_s});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // The program's whole standard error is this one line; the sanitizer's warning went to the log
    // file.
    QCOMPARE(process.readAllStandardError(), QByteArray("kavrel-ara: bellek yetmedi\n"));
    QCOMPARE(process.exitCode(), int(Ara::Failed));
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
}

// Runs the tests with a core application only, no GUI.
QTEST_GUILESS_MAIN(TestAra)
#include "tst_ara.moc"
