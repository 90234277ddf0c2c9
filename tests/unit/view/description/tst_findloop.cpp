/*
 * Tests FindLoop, which tracks a find cycle that begins at the selection start given to open. The
 * test plays the text control: searchDocument does a plain forward search over a fixed document.
 * findNext receives the needle, the options, the current selection start and that search function,
 * and returns an optional FindMatch. open also picks the text to offer the dialog, while
 * lastFindText, findStart and wrapped expose the loop's state between calls.
 */
#include "view/description/FindLoop.h"

#include <QtTest>

namespace {

// "one" stands at 0, 18 and as words; "One" at 8; inside "someone" at 31.
const QString document = QStringLiteral("one two One three one\nfour someone");

// Positions outside the text count as non-word characters, so a match at the very start or end of
// the document can still be a whole word.
bool wordCharacter(const QString& text, qsizetype at)
{
    return at >= 0 && at < text.size() && text.at(at).isLetterOrNumber();
}

// A plain forward search over the document, as the control's own search behaves.
qsizetype searchDocument(qsizetype from, const QString& text, const FindOptions& options)
{
    // An empty needle is refused up front, since indexOf would otherwise report a hit at from.
    if (text.isEmpty())
        return -1;
    const Qt::CaseSensitivity sensitivity =
        options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Each hit is checked for word boundaries, and the scan resumes one past it. For one, the hit
    // at 31 fails whole word because the e at 30 is a letter, while One at 8 passes.
    for (qsizetype at = document.indexOf(text, from, sensitivity); at >= 0;
         at = document.indexOf(text, at + 1, sensitivity)) {
        const bool whole =
            !wordCharacter(document, at - 1) && !wordCharacter(document, at + text.size());
        if (!options.wholeWord || whole)
            return at;
    }
    return -1;
}

} // namespace

class TestFindLoop : public QObject {
    Q_OBJECT
private slots:
    void cycles_data();
    void cycles();
    void offeredText_data();
    void offeredText();
    void noMatchResetsTheCycle();
};

void TestFindLoop::cycles_data()
{
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    // "o<n>" opens the dialog with the selection starting at n; each number is the start of
    // the match that a find-next request selects, -1 for "no more matches".
    QTest::addColumn<QString>("sequence");

    QTest::newRow("caret at the only occurrence")
        << QStringLiteral("one two") << false << false << QStringLiteral("o0,-1,-1");
    // Worked example: opened at 18, requests reach 31, wrap to 0, then 8, come back to 18, then
    // report -1, and the next request starts afresh at 31.
    QTest::newRow("further occurrences reached after the wrap")
        << QStringLiteral("one") << false << false << QStringLiteral("o18,31,0,8,18,-1,31");
    QTest::newRow("from the first character")
        << QStringLiteral("one") << false << false << QStringLiteral("o0,8,18,31,0,-1,8");
    QTest::newRow("opened after the last occurrence")
        << QStringLiteral("one") << false << false << QStringLiteral("o33,0,8,18,31,-1,0");
    QTest::newRow("match case") << QStringLiteral("one") << true << false
                                << QStringLiteral("o18,31,0,18,-1,31");
    QTest::newRow("whole word") << QStringLiteral("one") << false << true
                                << QStringLiteral("o8,18,0,8,-1,18");
    QTest::newRow("whole word, match case")
        << QStringLiteral("one") << true << true << QStringLiteral("o18,0,18,-1,0");
    // three occurs only at 12: opened at 0, the first request finds it, the second reports -1, and
    // the third finds it again in a new cycle.
    QTest::newRow("the only occurrence found again after the wrap")
        << QStringLiteral("three") << false << false << QStringLiteral("o0,12,-1,12");
    QTest::newRow("not in the text")
        << QStringLiteral("five") << false << false << QStringLiteral("o12,-1,-1");
    QTest::newRow("reopening starts a new cycle")
        << QStringLiteral("one") << false << false << QStringLiteral("o18,31,0,o0,8,18");
}

void TestFindLoop::cycles()
{
    QFETCH(QString, needle);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(QString, sequence);

    FindLoop loop;
    const FindOptions options{matchCase, wholeWord};
    // Follows each match start, as the control moves its selection; after a -1 it stays put and is
    // passed unchanged to the next request.
    qsizetype selectionStart = 0;
    QStringList found;
    for (const QString& step : sequence.split(QLatin1Char(','))) {
        if (step.startsWith(QLatin1Char('o'))) {
            selectionStart = step.mid(1).toLongLong();
            loop.open(selectionStart, QString());
            // Open steps are echoed verbatim so the joined result can be compared with the whole
            // sequence string.
            found.append(step);
            continue;
        }
        const std::optional<FindMatch> match =
            loop.findNext(needle, options, selectionStart, searchDocument);
        if (match) {
            QCOMPARE(match->length, needle.size());
            selectionStart = match->start;
        }
        found.append(QString::number(match ? match->start : -1));
    }
    QCOMPARE(found.join(QLatin1Char(',')), sequence);
}

void TestFindLoop::offeredText_data()
{
    QTest::addColumn<QString>("lastText");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("offered");

    const QString last = QStringLiteral("two");
    QTest::newRow("selection") << last << QStringLiteral("one") << QStringLiteral("one");
    QTest::newRow("selection with a space")
        << last << QStringLiteral("one two") << QStringLiteral("one two");
    QTest::newRow("nothing selected") << last << QString() << last;
    QTest::newRow("nothing selected, nothing searched yet") << QString() << QString() << QString();
    // A selection holding a line feed, carriage return or paragraph separator is not offered; the
    // last searched text is offered instead, as when nothing is selected.
    QTest::newRow("line feed") << last << QStringLiteral("one\nfour") << last;
    QTest::newRow("carriage return") << last << QStringLiteral("one\rfour") << last;
    QTest::newRow("paragraph separator")
        << last << (QStringLiteral("one") + QChar(QChar::ParagraphSeparator)) << last;
}

void TestFindLoop::offeredText()
{
    QFETCH(QString, lastText);
    QFETCH(QString, selected);
    QFETCH(QString, offered);

    FindLoop loop;
    // One search records the text whatever its outcome; open must then set findStart to 5 and
    // clear wrapped.
    if (!lastText.isEmpty())
        loop.findNext(lastText, {}, 0, searchDocument);
    QCOMPARE(loop.lastFindText(), lastText);
    QCOMPARE(loop.open(5, selected), offered);
    QCOMPARE(loop.findStart(), qsizetype(5));
    QVERIFY(!loop.wrapped());
}

void TestFindLoop::noMatchResetsTheCycle()
{
    FindLoop loop;
    loop.open(18, QStringLiteral("one"));
    // The request comes from 31, past the cycle start 18, so the next match lies across the wrap
    // at 0 and wrapped becomes true.
    QCOMPARE(loop.findNext(QStringLiteral("one"), {}, 31, searchDocument)->start, qsizetype(0));
    QVERIFY(loop.wrapped());
    QCOMPARE(loop.findStart(), qsizetype(18));

    // The selection moved on to 25 meanwhile; the match at 31 lies beyond the cycle's start.
    QVERIFY(!loop.findNext(QStringLiteral("one"), {}, 25, searchDocument));
    QVERIFY(!loop.wrapped());
    QCOMPARE(loop.findStart(), qsizetype(25));

    // A failed search still records its text and moves findStart to the selection start passed in.
    QVERIFY(!loop.findNext(QStringLiteral("five"), {}, 8, searchDocument));
    QCOMPARE(loop.findStart(), qsizetype(8));
    QCOMPARE(loop.lastFindText(), QStringLiteral("five"));
}

QTEST_GUILESS_MAIN(TestFindLoop)
#include "tst_findloop.moc"
