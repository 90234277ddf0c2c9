/*
 * Tests findText, which looks for a needle in a string between a start index and an end index and
 * returns where it starts, or -1. Its options either match case or ignore it, and either allow
 * matches inside words or require whole words. When case is ignored, I, ı, İ and i all match one
 * another, and other letters compare by simple case folding. Further tests check that a match
 * spans exactly the needle's length, and that documentPositionText yields a string with one
 * character per cursor position, so a found index can be handed to QTextCursor directly.
 */
#include "richtext/TextFind.h"

#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

#include <memory>

using namespace RichText;

namespace {

// Word starts: İSTANBUL 0, ISPARTA 9, IĞDIR 17, island 23, ıspanak 30, kışın 38; the text is 43
// units long.
const QString Cities = u"İSTANBUL ISPARTA IĞDIR island ıspanak kışın"_qs;

// Two paragraphs, the second with a picture, a table of two cells and a paragraph after it:
// the picture and the table's frame take cursor positions of their own.
std::unique_ptr<QTextDocument> sampleDocument()
{
    auto document = std::make_unique<QTextDocument>();
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The picture is registered as a resource under the same name that the image format below
    // refers to.
    document->addResource(QTextDocument::ImageResource, QUrl(u"kavrel-test:resim"_qs), image);
    QTextCursor cursor(document.get());
    cursor.insertText(u"Birinci paragraf"_qs);
    cursor.insertBlock();
    cursor.insertText(u"İkinci "_qs);
    QTextImageFormat picture;
    picture.setName(u"kavrel-test:resim"_qs);
    cursor.insertImage(picture);
    cursor.insertText(u" resimden sonra"_qs);
    // The table is inserted at the cursor, after the second paragraph's text; its cells are filled
    // through their own cursors.
    QTextTable* table = cursor.insertTable(1, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(u"IĞDIR"_qs);
    table->cellAt(0, 1).firstCursorPosition().insertText(u"kışın"_qs);
    // Moving to End leaves the table, so the last text lands in the paragraph after it.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(u"tablodan sonra ISPARTA"_qs);
    return document;
}

} // namespace

class TestTextFind : public QObject {
    Q_OBJECT
private slots:
    void find_data();
    void find();
    void matchHasTheNeedlesLength_data();
    void matchHasTheNeedlesLength();
    void documentPositions_data();
    void documentPositions();
};

void TestTextFind::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<int>("expected");

    // Each case searches the whole of Cities, from 0 to -1, without requiring whole words.
    const struct {
        const char* name;
        QString needle;
        bool matchCase;
        int expected;
    } cases[] = {
        {"istanbul", u"istanbul"_qs, false, 0},
        {"istanbul, case", u"istanbul"_qs, true, -1},
        {"İSTANBUL, case", u"İSTANBUL"_qs, true, 0},
        {"ısparta", u"ısparta"_qs, false, 9},
        {"ısparta, case", u"ısparta"_qs, true, -1},
        {"ISPARTA, case", u"ISPARTA"_qs, true, 9},
        {"isparta", u"isparta"_qs, false, 9},
        {"ığdır", u"ığdır"_qs, false, 17},
        {"iğdir", u"iğdir"_qs, false, 17},
        {"İĞDİR", u"İĞDİR"_qs, false, 17},
        {"IĞDIR, case", u"IĞDIR"_qs, true, 17},
        {"ığdır, case", u"ığdır"_qs, true, -1},
        {"ISLAND", u"ISLAND"_qs, false, 23},
        {"ISLAND, case", u"ISLAND"_qs, true, -1},
        {"İSLAND", u"İSLAND"_qs, false, 23},
        {"island, case", u"island"_qs, true, 23},
        {"ISPANAK", u"ISPANAK"_qs, false, 30},
        {"KIŞIN", u"KIŞIN"_qs, false, 38},
        {"KIŞIN, case", u"KIŞIN"_qs, true, -1},
        {"across words", u"ığdır ISLAND"_qs, false, 17},
        {"absent", u"izmir"_qs, false, -1},
    };
    // A to of -1 searches up to the text's end.
    for (const auto& c : cases)
        QTest::newRow(c.name) << Cities << c.needle << 0 << -1 << c.matchCase << false
                              << c.expected;

    // Whole words: ş and ı are letters, so no word ends inside "kışın".
    QTest::newRow("kış inside kışın") << Cities << u"kış"_qs << 0 << -1 << false << false << 38;
    QTest::newRow("kış not a whole word") << Cities << u"kış"_qs << 0 << -1 << false << true << -1;
    QTest::newRow("ın not a whole word") << Cities << u"ın"_qs << 0 << -1 << false << true << -1;
    QTest::newRow("ın inside kışın") << Cities << u"ın"_qs << 0 << -1 << false << false << 41;
    QTest::newRow("kışın a whole word") << Cities << u"KIŞIN"_qs << 0 << -1 << false << true << 38;
    QTest::newRow("whole word after the part")
        << u"kışın kış"_qs << u"kış"_qs << 0 << -1 << false << true << 6;
    QTest::newRow("ın as a word of its own")
        << u"kışın ın"_qs << u"IN"_qs << 0 << -1 << false << true << 6;
    // "STANBUL" ends at a word end but starts inside İSTANBUL, so it is not a whole word.
    QTest::newRow("word end, not start")
        << Cities << u"STANBUL"_qs << 0 << -1 << false << true << -1;
    QTest::newRow("two whole words")
        << Cities << u"iğdır island"_qs << 0 << -1 << false << true << 17;
    // The limit 41 falls right after "kış", but the next letter ı still makes it the middle of a
    // word; only the text's real end counts as a boundary.
    QTest::newRow("word boundary at a limit, not at the text's end")
        << Cities << u"kış"_qs << 0 << 41 << false << true << -1;

    // Limits: a match starts at or after from and ends at or before to.
    QTest::newRow("from at the match") << Cities << u"i"_qs << 0 << -1 << false << false << 0;
    QTest::newRow("from past the first") << Cities << u"i"_qs << 1 << -1 << false << false << 9;
    // The i at 9 ends at 10, so a to of 9 leaves it out.
    QTest::newRow("to before its end") << Cities << u"i"_qs << 1 << 9 << false << false << -1;
    QTest::newRow("to at its end") << Cities << u"i"_qs << 1 << 10 << false << false << 9;
    // kışın runs from 38 to 43, so a to of 42 cuts it.
    QTest::newRow("to cuts the word") << Cities << u"kışın"_qs << 0 << 42 << false << false << -1;
    QTest::newRow("to at the text's end")
        << Cities << u"kışın"_qs << 0 << 43 << false << false << 38;
    QTest::newRow("to past the text's end")
        << Cities << u"kışın"_qs << 0 << 100 << false << false << 38;
    // A from of 44 lies past the 43-unit text.
    QTest::newRow("from past the text") << Cities << u"i"_qs << 44 << -1 << false << false << -1;
    // A negative from searches from the start.
    QTest::newRow("from before the text") << Cities << u"İ"_qs << -5 << -1 << true << false << 0;

    // An empty needle never matches, not even at 0.
    QTest::newRow("empty needle") << Cities << QString() << 0 << -1 << false << false << -1;
    QTest::newRow("empty needle, whole word")
        << Cities << QString() << 0 << -1 << true << true << -1;
    QTest::newRow("needle longer than the text")
        << u"kış"_qs << u"kışın"_qs << 0 << -1 << false << false << -1;

    // Simple case folding for the other letters.
    QTest::newRow("final sigma") << u"ΚΑΛΟΣ"_qs << u"καλος"_qs << 0 << -1 << false << false << 0;
    QTest::newRow("capital sharp s")
        << u"STRAẞE"_qs << u"straße"_qs << 0 << -1 << false << false << 0;
    // Only simple folding applies, so ß never expands to two letters.
    QTest::newRow("sharp s is not ss")
        << u"strasse"_qs << u"straße"_qs << 0 << -1 << false << false << -1;
    // The Kelvin sign folds to k; the match is at index 2.
    QTest::newRow("Kelvin sign") << u"5 \u212A"_qs << u"k"_qs << 0 << -1 << false << false << 2;
    // A letter beyond the first plane folds to its lower case pair across both UTF-16 units; the
    // match starts at 1.
    QTest::newRow("beyond the first plane")
        << u"a\U00010400b"_qs << u"\U00010428B"_qs << 0 << -1 << false << false << 1;
    QTest::newRow("beyond the first plane, case")
        << u"a\U00010400b"_qs << u"\U00010428b"_qs << 0 << -1 << true << false << -1;
    // â is not folded to a, so only "kâr" at 4 matches.
    QTest::newRow("circumflex is a letter of its own")
        << u"kar kâr"_qs << u"KÂR"_qs << 0 << -1 << false << false << 4;
}

void TestTextFind::find()
{
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    // findText returns a wider integer, narrowed here to compare with the int column; the options
    // are {matchCase, wholeWord}.
    QTEST(int(findText(text, needle, from, to, {matchCase, wholeWord})), "expected");
}

void TestTextFind::matchHasTheNeedlesLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::newRow("dotted capital I") << u"İİİ"_qs << u"iii"_qs;
    QTest::newRow("dotless i") << u"ııı"_qs << u"III"_qs;
    QTest::newRow("every form of i") << u"Iıİi"_qs << u"iİıI"_qs;
    QTest::newRow("surrogate pairs") << u"\U00010400\U00010401"_qs << u"\U00010428\U00010429"_qs;
}

// A case-insensitive match spans exactly the needle's length, so that selecting it selects the
// letters that matched.
void TestTextFind::matchHasTheNeedlesLength()
{
    QFETCH(QString, text);
    QFETCH(QString, needle);
    // Each row pairs texts of equal length, so a full match at 0 covers the whole text.
    QCOMPARE(text.size(), needle.size());
    QCOMPARE(findText(text, needle, 0, -1, {}), 0);
    // Ending the range one unit short makes the search fail, which shows the match needs every
    // unit of the needle.
    QCOMPARE(findText(text, needle, 0, text.size() - 1, {}), -1);
    // A leading letter makes the match the end of a longer word, so the whole-word search fails,
    // while a space before it allows the match at 2.
    QCOMPARE(findText(u"x"_qs + text, needle, 0, -1, {false, true}), -1);
    QCOMPARE(findText(u"x "_qs + text, needle, 0, -1, {false, true}), 2);
}

void TestTextFind::documentPositions_data()
{
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("selected");
    QTest::newRow("first paragraph") << u"PARAGRAF"_qs << 0 << u"paragraf"_qs;
    QTest::newRow("second paragraph") << u"ikinci"_qs << 0 << u"İkinci"_qs;
    QTest::newRow("after the picture") << u"sonra"_qs << 0 << u"sonra"_qs;
    QTest::newRow("first cell") << u"ığdır"_qs << 0 << u"IĞDIR"_qs;
    QTest::newRow("second cell") << u"KIŞIN"_qs << 0 << u"kışın"_qs;
    QTest::newRow("after the table") << u"ısparta"_qs << 0 << u"ISPARTA"_qs;
    // The first "sonra" starts at 35, after the picture's position at 24, so starting at 40 finds
    // the one after the table.
    QTest::newRow("second sonra, after the table") << u"sonra"_qs << 40 << u"sonra"_qs;
}

// A match's index in the position text is a cursor position: selecting from it for the
// needle's length selects the matched letters, also after a picture and inside and after a
// table.
void TestTextFind::documentPositions()
{
    QFETCH(QString, needle);
    QFETCH(int, from);
    const auto document = sampleDocument();
    const QString text = documentPositionText(*document);
    // The position text has one character per document position, including the final block's end,
    // so indexes line up with cursor positions.
    QCOMPARE(text.size(), document->characterCount());
    const qsizetype at = findText(text, needle, from, -1, {});
    QVERIFY(at >= from);
    QTextCursor cursor(document.get());
    // The anchor goes at the match and the selection extends by the needle's length; the check is
    // that this selects the matched letters.
    cursor.setPosition(int(at));
    cursor.setPosition(int(at + needle.size()), QTextCursor::KeepAnchor);
    QTEST(cursor.selectedText(), "selected");
}

QTEST_MAIN(TestTextFind)
#include "tst_textfind.moc"
