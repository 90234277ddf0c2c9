/*
 * Checks the list view's logic on plain numbers and rectangles rather than widgets. The parts
 * tested are ListNavigation's key and scroll-thumb tables, ListGeometry's row and cell layout,
 * ListWindow's choice of which rows of a result are shown, and CellHintState's hint for cell text
 * that does not fit. ListWindow is a top row and a row count, and its methods move top to keep the
 * current row in view. CellHintState is driven by pointerMoved, then startShowing, then repeated
 * tick calls, and these return what the view should do next.
 */
#include "view/list/CellHint.h"
#include "view/list/ListGeometry.h"
#include "view/list/ListNavigation.h"
#include "view/list/ListWindow.h"

#include <QtTest>

// Registers the action enum so it can be a data column.
Q_DECLARE_METATYPE(ListAction)

class TestListLogic : public QObject {
    Q_OBJECT
private slots:
    void keyTable_data();
    void keyTable();
    void keysLeftToTheWindow_data();
    void keysLeftToTheWindow();
    void thumb_data();
    void thumb();
    void thumbRelease_data();
    void thumbRelease();
    void rows_data();
    void rows();
    void dictionaryBesideTheHeadword_data();
    void dictionaryBesideTheHeadword();
    void windowFollowsTheCurrentRow_data();
    void windowFollowsTheCurrentRow();
    void locateCentresTheWindow();
    void resultLaidAnewKeepsTheCurrentRowsPlace();
    void hintFits_data();
    void hintFits();
    void hintCloses();
    void hintPointerTolerance_data();
    void hintPointerTolerance();
    void hintPlacement_data();
    void hintPlacement();
};

// Modifiers are stored as an int and rebuilt as KeyboardModifiers in the slot. Ctrl turns Up and
// Page Up into the top shown row and Down and Page Down into the bottom shown row. It leaves Home
// and End as they are and makes Left and Right do nothing. Enter and F2 map to None.
void TestListLogic::keyTable_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<ListAction>("action");
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("Up") << int(Qt::Key_Up) << 0 << ListAction::Prior;
    QTest::newRow("Left") << int(Qt::Key_Left) << 0 << ListAction::Prior;
    QTest::newRow("Down") << int(Qt::Key_Down) << 0 << ListAction::Next;
    QTest::newRow("Right") << int(Qt::Key_Right) << 0 << ListAction::Next;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0 << ListAction::PageUp;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << ListAction::PageDown;
    QTest::newRow("Home") << int(Qt::Key_Home) << 0 << ListAction::First;
    QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << ctrl << ListAction::First;
    QTest::newRow("End") << int(Qt::Key_End) << 0 << ListAction::Last;
    QTest::newRow("Ctrl+End") << int(Qt::Key_End) << ctrl << ListAction::Last;
    QTest::newRow("Ctrl+Up") << int(Qt::Key_Up) << ctrl << ListAction::TopShown;
    QTest::newRow("Ctrl+Page Up") << int(Qt::Key_PageUp) << ctrl << ListAction::TopShown;
    QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << ctrl << ListAction::BottomShown;
    QTest::newRow("Ctrl+Page Down") << int(Qt::Key_PageDown) << ctrl << ListAction::BottomShown;
    QTest::newRow("Ctrl+Left") << int(Qt::Key_Left) << ctrl << ListAction::None;
    QTest::newRow("Ctrl+Right") << int(Qt::Key_Right) << ctrl << ListAction::None;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << ListAction::Cancel;
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << ListAction::None;
    QTest::newRow("F2") << int(Qt::Key_F2) << 0 << ListAction::None;
}

// Every row, including those mapped to None, must still be taken by the list, so Enter, F2 and
// Ctrl+Left are kept from the window even though they have no action.
void TestListLogic::keyTable()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(ListAction, action);
    QCOMPARE(ListNavigation::actionForKey(key, Qt::KeyboardModifiers(modifiers)), action);
    QVERIFY(ListNavigation::takesKey(key, Qt::KeyboardModifiers(modifiers)));
}

// Tab, Shift+Tab, the menu key and Shift+F10 are the keys the list lets pass. F10 alone and an
// ordinary letter are taken.
void TestListLogic::keysLeftToTheWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("taken");
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << false;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << false;
    QTest::newRow("menu key") << int(Qt::Key_Menu) << 0 << false;
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << false;
    QTest::newRow("F10") << int(Qt::Key_F10) << 0 << true;
    QTest::newRow("a letter") << int(Qt::Key_A) << 0 << true;
}

void TestListLogic::keysLeftToTheWindow()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, taken);
    QCOMPARE(ListNavigation::takesKey(key, Qt::KeyboardModifiers(modifiers)), taken);
}

// The thumb has five positions, 0 to 4. It sits at 0 at the start, 4 at the end and 2 in between,
// and start wins when both flags are set.
void TestListLogic::thumb_data()
{
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<bool>("atEnd");
    QTest::addColumn<int>("position");
    QTest::newRow("start") << true << false << 0;
    QTest::newRow("both: start wins") << true << true << 0;
    QTest::newRow("end") << false << true << 4;
    QTest::newRow("between") << false << false << 2;
}

void TestListLogic::thumb()
{
    QFETCH(bool, atStart);
    QFETCH(bool, atEnd);
    QFETCH(int, position);
    QCOMPARE(ListNavigation::thumbPosition(atStart, atEnd), position);
}

// Releasing the thumb maps its position back to an action. The ends jump to the first or last row,
// 1 and 3 page, and 2 does nothing, so a thumb released where it rests in the middle moves
// nothing.
void TestListLogic::thumbRelease_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<ListAction>("action");
    QTest::newRow("0") << 0 << ListAction::First;
    QTest::newRow("1") << 1 << ListAction::PageUp;
    QTest::newRow("2") << 2 << ListAction::None;
    QTest::newRow("3") << 3 << ListAction::PageDown;
    QTest::newRow("4") << 4 << ListAction::Last;
}

void TestListLogic::thumbRelease()
{
    QFETCH(int, position);
    QFETCH(ListAction, action);
    QCOMPARE(ListNavigation::actionForThumbRelease(position), action);
}

// With a name width of 0 the headword gets the whole text rect and the dictionary an empty rect.
// Otherwise the name takes at most half the width and ends 4 columns in from the right edge. For
// the long name of 150 in 200 columns, half gives 100, which starts at 197 - 100 + 1 = 98. The
// headword width is then 98 - 8 - 2 = 88.
void TestListLogic::dictionaryBesideTheHeadword_data()
{
    QTest::addColumn<QRect>("textRect");
    QTest::addColumn<int>("nameWidth");
    QTest::addColumn<QRect>("headword");
    QTest::addColumn<QRect>("dictionary");
    const QRect text(2, 20, 200, 15);
    QTest::newRow("no name") << text << 0 << text << QRect();
    // 2 + 200 - 1 - 4 = 197 is the name's last column; the headword ends 8 before its first.
    QTest::newRow("short name") << text << 60 << QRect(2, 20, 128, 15) << QRect(138, 20, 60, 15);
    QTest::newRow("long name: half")
        << text << 150 << QRect(2, 20, 88, 15) << QRect(98, 20, 100, 15);
    // Half of 10 gives a name 5 wide ending at 11 - 4 = 7, so it starts at 3. The headword width 3
    // - 8 - 2 would be negative and is held at 0, which keeps the two rects from intersecting.
    QTest::newRow("narrow row") << QRect(2, 0, 10, 15) << 40 << QRect(2, 0, 0, 15)
                                << QRect(3, 0, 5, 15);
}

// The dictionary's name sits at the right of the row and never covers the headword.
void TestListLogic::dictionaryBesideTheHeadword()
{
    QFETCH(QRect, textRect);
    QFETCH(int, nameWidth);
    QFETCH(QRect, headword);
    QFETCH(QRect, dictionary);
    const ListGeometry::RowParts parts = ListGeometry::splitForDictionary(textRect, nameWidth);
    QCOMPARE(parts.headword, headword);
    QCOMPARE(parts.dictionary, dictionary);
    QVERIFY(!parts.headword.intersects(parts.dictionary));
}

// Each row takes rowHeight plus one line, 17 pixels for rows of 16. rowsShown counts whole rows
// only, with a minimum of one: 184 / 17 gives 10, 33 gives 1, 34 gives 2 and 10 still gives 1.
// rowAt divides y by 17 and answers -1 past the rows shown. So y = 67 is row 3, because its line
// belongs to it, and y = 40 is -1 when only one row is shown.
void TestListLogic::rows_data()
{
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<int>("clientHeight");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("rowAtY");
    QTest::addColumn<int>("y");
    QTest::newRow("184 high, rows of 16") << 16 << 184 << 10 << 3 << 3 * 17 + 16;
    QTest::newRow("a row's line counts") << 16 << 33 << 1 << -1 << 40;
    QTest::newRow("exact fit") << 16 << 34 << 2 << 1 << 17;
    QTest::newRow("lower than one row") << 16 << 10 << 1 << 0 << 0;
}

void TestListLogic::rows()
{
    QFETCH(int, rowHeight);
    QFETCH(int, clientHeight);
    QFETCH(int, shown);
    QFETCH(int, rowAtY);
    QFETCH(int, y);
    ListGeometry geometry;
    geometry.rowHeight = rowHeight;
    geometry.columnWidth = 2000;
    QCOMPARE(geometry.rowsShown(clientHeight), shown);
    QCOMPARE(geometry.rowAt(y, shown), rowAtY);
    // Cell 1 starts at y = rowHeight + 1. Its text rect is inset 2 from that top and from the
    // left, runs to column 1999 of the 2000-wide column, and ends at 2 * rowHeight - 1, so rows of
    // 16 give text rows 19 to 31.
    QCOMPARE(ListGeometry::textRectIn(geometry.cellRect(1)),
             QRect(QPoint(2, rowHeight + 1 + 2), QPoint(1999, 2 * rowHeight - 1)));
}

// scrollTo moves top just far enough to bring the row into the three-row window and returns the
// change in top. For example, top 1 with row 5 gives top 3, showing rows 3 to 5, and returns +2.
// Row 6, one past the six-row result, is accepted.
void TestListLogic::windowFollowsTheCurrentRow_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("scrolledBy");
    QTest::addColumn<int>("newTop");
    // A window of three rows over a result of six.
    QTest::newRow("row inside") << 0 << 2 << 0 << 0;
    QTest::newRow("one below") << 0 << 3 << 1 << 1;
    QTest::newRow("to the last row") << 1 << 5 << 2 << 3;
    QTest::newRow("to the first row") << 3 << 0 << -3 << 0;
    QTest::newRow("the blank new row after the last") << 3 << 6 << 1 << 4;
}

void TestListLogic::windowFollowsTheCurrentRow()
{
    QFETCH(int, top);
    QFETCH(int, row);
    QFETCH(int, scrolledBy);
    QFETCH(int, newTop);
    ListWindow window{top, 3};
    // A six-row result is more than the window holds, so the count is the window's three.
    QCOMPARE(window.rowCount(6), 3);
    QCOMPARE(window.scrollTo(row), scrolledBy);
    QCOMPARE(window.top, newTop);
    // Across these rows the current row ends in the bottom slot, 2, unless it is one of the first
    // two rows, which keep their own index.
    QCOMPARE(row - window.top, std::min(row, 2));
}

void TestListLogic::locateCentresTheWindow()
{
    // Five rows of twenty: the row found goes to the middle, as near as the end allows.
    ListWindow window{0, 5};
    // Row 9 goes to the middle slot 2, so top is 9 - 2 = 7.
    window.centreOn(9, 20);
    QCOMPARE(window.top, 7);
    QCOMPARE(9 - window.top, 2);
    // Row 18 would need top 16, which runs past the last row 19, so top is held at 20 - 5 = 15 and
    // the row lands in slot 3.
    window.centreOn(18, 20);
    QCOMPARE(window.top, 15);
    QCOMPARE(18 - window.top, 3);
    QCOMPARE(window.rowCount(20), 5);
    // Row 1 would need top -1, so top is held at 0.
    window.centreOn(1, 20);
    QCOMPARE(window.top, 0);
}

void TestListLogic::resultLaidAnewKeepsTheCurrentRowsPlace()
{
    // A taller list keeps the current row shown; a shorter one keeps it inside.
    ListWindow window{3, 3};
    // Growing to ten rows over the six-row result with row 5 current lets all six fit, so top goes
    // to 0 and the count is capped at the result's six.
    window.resize(10, 6, 5);
    QCOMPARE(window.top, 0);
    QCOMPARE(window.rowCount(6), 6);
    QCOMPARE(5 - window.top, 5);
    // Shrinking to two rows puts row 5 in the last slot, so top becomes 4.
    window.resize(2, 6, 5);
    QCOMPARE(5 - window.top, 1);
    // The current row keeps its place in the window after the rows were selected again.
    ListWindow kept{10, 5};
    // Row 14 placed in slot 2 gives top 12. Row 39 in slot 1 would give top 38, but a five-row
    // window over forty rows stops at top 35. An empty result with row -1 gives top 0.
    kept.place(14, 2, 40);
    QCOMPARE(kept.top, 12);
    kept.place(39, 1, 40);
    QCOMPARE(kept.top, 35);
    kept.place(-1, 3, 0);
    QCOMPARE(kept.top, 0);
}

// Text fits only when it is at least two pixels narrower than the cell, so 453 fits in 455 and 454
// does not. Its height must also stay within the cell: 13 fits a 16-high cell, while the wrapped
// 26 does not.
void TestListLogic::hintFits_data()
{
    QTest::addColumn<QSize>("text");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<bool>("fits");
    QTest::newRow("short") << QSize(40, 13) << QSize(455, 16) << true;
    QTest::newRow("two pixels narrower than the cell") << QSize(453, 13) << QSize(455, 16) << true;
    QTest::newRow("one pixel narrower: too wide") << QSize(454, 13) << QSize(455, 16) << false;
    QTest::newRow("wrapped onto two lines") << QSize(300, 26) << QSize(455, 16) << false;
}

void TestListLogic::hintFits()
{
    QFETCH(QSize, text);
    QFETCH(QSize, cell);
    QFETCH(bool, fits);
    QCOMPARE(CellHintState::fits(text, cell), fits);
}

void TestListLogic::hintCloses()
{
    CellHintState state;
    // The first move onto cell 3 reports NewCell, and a second move over the same cell reports
    // SameCell.
    QCOMPARE(state.pointerMoved(3), CellHintState::Move::NewCell);
    QCOMPARE(state.pointerMoved(3), CellHintState::Move::SameCell);
    // With a pause of 2500, ticks keep the hint while both flags are true; a pause of 5000 keeps
    // it for 20 ticks.
    state.startShowing();
    for (int tick = 1; tick <= 16; ++tick)
        QCOMPARE(state.tick(true, true, 2500), CellHintState::Tick::Keep);
    // The 17th tick closes it; the cell stays remembered.
    QCOMPARE(state.tick(true, true, 2500), CellHintState::Tick::CloseAndRemember);
    QCOMPARE(state.pointerMoved(3), CellHintState::Move::SameCell);

    // A longer hide pause than 16 ticks counts.
    CellHintState slow;
    slow.pointerMoved(1);
    slow.startShowing();
    for (int tick = 1; tick <= 20; ++tick)
        QCOMPARE(slow.tick(true, true, 5000), CellHintState::Tick::Keep);
    QCOMPARE(slow.tick(true, true, 5000), CellHintState::Tick::CloseAndRemember);

    // Leaving the cell forgets it, so coming back shows the hint again.
    CellHintState left;
    left.pointerMoved(2);
    left.startShowing();
    // A tick with the first flag false closes the hint at once and forgets the cell, so the next
    // move onto cell 2 reports NewCell; the second flag false closes and forgets in the same way.
    QCOMPARE(left.tick(false, true, 2500), CellHintState::Tick::CloseAndForget);
    QCOMPARE(left.pointerMoved(2), CellHintState::Move::NewCell);
    left.startShowing();
    QCOMPARE(left.tick(true, false, 2500), CellHintState::Tick::CloseAndForget);
}

// The cell spans y 17 to 32. The pointer still counts as on it one pixel outside, at 16 or 33, but
// not two pixels outside, at 15 or 34.
void TestListLogic::hintPointerTolerance_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("onCell");
    QTest::newRow("inside") << QPoint(50, 20) << true;
    QTest::newRow("one pixel above") << QPoint(50, 16) << true;
    QTest::newRow("two pixels above") << QPoint(50, 15) << false;
    QTest::newRow("one pixel below") << QPoint(50, 33) << true;
    QTest::newRow("two pixels below") << QPoint(50, 34) << false;
}

void TestListLogic::hintPointerTolerance()
{
    QFETCH(QPoint, pointer);
    QFETCH(bool, onCell);
    QCOMPARE(CellHintState::onCell(pointer, QRect(0, 17, 455, 16)), onCell);
}

// The hint starts at the cell's left, one pixel above it, and is the text width plus 8 wide and
// the cell height plus 2 high: text 600 gives 608 by 18 at (100, 199). At the right of the
// 1024-wide screen it moves left to end at column 1023, so x = 1024 - 608 = 416. At the bottom it
// moves up to end at row 767, so y = 768 - 18 = 750.
void TestListLogic::hintPlacement_data()
{
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("room enough") << QRect(100, 200, 455, 16) << 600 << QRect(100, 199, 608, 18);
    QTest::newRow("moved left at the right edge")
        << QRect(500, 200, 455, 16) << 600 << QRect(416, 199, 608, 18);
    QTest::newRow("moved up at the bottom")
        << QRect(100, 760, 455, 16) << 100 << QRect(100, 750, 108, 18);
}

void TestListLogic::hintPlacement()
{
    QFETCH(QRect, cell);
    QFETCH(int, textWidth);
    QFETCH(QRect, expected);
    QCOMPARE(CellHintState::hintRect(cell, textWidth, QRect(0, 0, 1024, 768)), expected);
}

// Runs the slots under a QCoreApplication, without a GUI application object.
QTEST_GUILESS_MAIN(TestListLogic)
#include "tst_listlogic.moc"
