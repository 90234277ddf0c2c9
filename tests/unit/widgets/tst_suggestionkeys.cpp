/*
 * Drives three SuggestionKeys functions through data tables. inWordBox decides whether a key
 * pressed in the word box enters the row of suggested words, given how many are shown. onWord maps
 * a key pressed on a word to a row command. moveTarget turns Previous or Next into the index of
 * the word to move to, kept inside the row. Each _data slot fills named rows that its paired slot
 * fetches, passes to the function and compares, so a new case needs only a newRow line.
 */
#include "widgets/SuggestionKeys.h"

#include <QtTest>

using Command = SuggestionKeys::Command;

// Lets Command values sit in QTest columns and be read back by QFETCH.
Q_DECLARE_METATYPE(Command)

// The key table of the row of suggested words, without a window.
class TestSuggestionKeys : public QObject {
    Q_OBJECT
private slots:
    void inWordBox_data();
    void inWordBox();
    void onWord_data();
    void onWord();
    void moveTarget_data();
    void moveTarget();
};

void TestSuggestionKeys::inWordBox_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("shown");
    QTest::addColumn<Command>("command");

    // The third value is the count of words on display; Down enters the row with 3 words, and
    // keypad Down does so even with just 1.
    QTest::newRow("down") << int(Qt::Key_Down) << Qt::KeyboardModifiers() << 3 << Command::EnterRow;
    QTest::newRow("down on the keypad")
        << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1 << Command::EnterRow;
    // Without words the combo box walks its history; Alt+Down opens it.
    QTest::newRow("down, no words")
        << int(Qt::Key_Down) << Qt::KeyboardModifiers() << 0 << Command::None;
    // Alt added to Down gives None even with three words shown, so only a bare or keypad Down
    // enters the row.
    QTest::newRow("alt+down") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::AltModifier) << 3
                              << Command::None;
    QTest::newRow("up") << int(Qt::Key_Up) << Qt::KeyboardModifiers() << 3 << Command::None;
    QTest::newRow("right moves the caret")
        << int(Qt::Key_Right) << Qt::KeyboardModifiers() << 3 << Command::None;
    // The focus chain takes Tab into the row.
    QTest::newRow("tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << 3 << Command::None;
    // Return, like Up, Right and Tab, gives None with words shown, so these keys stay with the
    // word box.
    QTest::newRow("return searches")
        << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 3 << Command::None;
}

void TestSuggestionKeys::inWordBox()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, shown);
    QFETCH(Command, command);
    QCOMPARE(SuggestionKeys::inWordBox(key, modifiers, shown), command);
}

void TestSuggestionKeys::onWord_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Command>("command");

    const Qt::KeyboardModifiers none;
    QTest::newRow("left") << int(Qt::Key_Left) << none << Command::Previous;
    QTest::newRow("right") << int(Qt::Key_Right) << none << Command::Next;
    QTest::newRow("right on the keypad")
        << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::KeypadModifier) << Command::Next;
    QTest::newRow("up") << int(Qt::Key_Up) << none << Command::RowAbove;
    QTest::newRow("escape") << int(Qt::Key_Escape) << none << Command::Leave;
    QTest::newRow("return") << int(Qt::Key_Return) << none << Command::Choose;
    // Enter arrives with the keypad flag set; like Return and Space it chooses the word.
    QTest::newRow("enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                           << Command::Choose;
    QTest::newRow("space") << int(Qt::Key_Space) << none << Command::Choose;
    QTest::newRow("down") << int(Qt::Key_Down) << none << Command::RowBelow;
    // Shift+Down and, below, Ctrl+Right give None, so the arrow keys act only bare or with the
    // keypad flag.
    QTest::newRow("shift+down") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                << Command::None;
    // Shift+Tab arrives as Key_Backtab; both Tab keys give None and leave focus moves to the focus
    // chain.
    QTest::newRow("tab") << int(Qt::Key_Tab) << none << Command::None;
    QTest::newRow("shift+tab") << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                               << Command::None;
    QTest::newRow("ctrl+right") << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << Command::None;
    // A letter gives None, so typing on a word is not taken as a command.
    QTest::newRow("a letter") << int(Qt::Key_A) << none << Command::None;
}

void TestSuggestionKeys::onWord()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Command, command);
    QCOMPARE(SuggestionKeys::onWord(key, modifiers), command);
}

void TestSuggestionKeys::moveTarget_data()
{
    QTest::addColumn<Command>("move");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("target");

    // The index stays in 0..count-1: with 5 words, Next from 1 gives 2 and Previous from 3 gives
    // 2, while Next from 4 and Previous from 0 stay put.
    QTest::newRow("next") << Command::Next << 1 << 5 << 2;
    QTest::newRow("previous") << Command::Previous << 3 << 5 << 2;
    QTest::newRow("next at the last") << Command::Next << 4 << 5 << 4;
    QTest::newRow("previous at the first") << Command::Previous << 0 << 5 << 0;
    // With count 1 the only index is 0, so Next from 0 stays at 0.
    QTest::newRow("one word") << Command::Next << 0 << 1 << 0;
}

void TestSuggestionKeys::moveTarget()
{
    QFETCH(Command, move);
    QFETCH(int, current);
    QFETCH(int, count);
    QFETCH(int, target);
    QCOMPARE(SuggestionKeys::moveTarget(move, current, count), target);
}

QTEST_GUILESS_MAIN(TestSuggestionKeys)
#include "tst_suggestionkeys.moc"
