/*
 * Checks the chooser's layout arithmetic against fixed numbers. ChooserGeometry places the closed
 * field's arrow button, icon, caption and focus frame, and sizes and positions the popup.
 * ChooserTreeLayout places each tree row's lines, plus-minus box, icon, label and hint, and
 * hit-tests points. ChooserHintTracker decides when the hint for a cut-off caption is shown.
 * Everything but the tracker is a call that takes sizes and returns numbers, while the tracker
 * keeps state between calls, so its test depends on the order of its checks.
 */
#include "view/chooser/ChooserGeometry.h"
#include "view/chooser/ChooserHintTracker.h"
#include "view/chooser/ChooserTreeLayout.h"

#include <QtTest>

namespace Geometry = ChooserGeometry;
namespace Layout = ChooserTreeLayout;

// Arithmetic of the chooser's looks: the closed field, the popup's size and place, the rows of
// its tree and the hint for cut-off captions.
class TestChooserGeometry : public QObject {
    Q_OBJECT
private slots:
    void arrowButton_data();
    void arrowButton();
    void fieldAreas();
    void popupSize_data();
    void popupSize();
    void popupPosition_data();
    void popupPosition();
    void topRowShowing_data();
    void topRowShowing();
    void plusMinusBox_data();
    void plusMinusBox();
    void rowParts();
    void hitTests_data();
    void hitTests();
    void hint();
    void hintTracker();
};

void TestChooserGeometry::arrowButton_data()
{
    QTest::addColumn<int>("scrollBarExtent");
    QTest::addColumn<QRect>("button");
    // The inner area of the 405 x 21 field is (2, 2) 401 x 17.
    QTest::newRow("standard desktop") << 16 << QRect(2 + 385, 2, 16, 17);
    // An extent below 15 still gives a 15-pixel button, ending at the inner edge: 388 + 15 − 1 =
    // 402.
    QTest::newRow("narrow scroll bars") << 12 << QRect(2 + 386, 2, 15, 17);
    QTest::newRow("wide scroll bars") << 20 << QRect(2 + 381, 2, 20, 17);
}

void TestChooserGeometry::arrowButton()
{
    QFETCH(int, scrollBarExtent);
    QFETCH(QRect, button);
    const QSize field(405, 21);
    QCOMPARE(Geometry::innerRect(field), QRect(2, 2, 401, 17));
    QCOMPARE(Geometry::arrowButtonRect(field, scrollBarExtent), button);
    // The button ends at the inner area's right edge.
    QCOMPARE(button.right(), Geometry::innerRect(field).right());
}

void TestChooserGeometry::fieldAreas()
{
    const QSize field(405, 21);
    QCOMPARE(Geometry::iconPosition(), QPoint(2 + 1, 2 + 1));
    // Caption from x = 19 of the inner area up to 2 pixels before the button (inner x = 385).
    QCOMPARE(Geometry::captionRect(field, 16), QRect(2 + 19, 2 + 1, 383 - 19, 16));
    // Focused: from the inner area's left edge up to 1 pixel before the button.
    QCOMPARE(Geometry::focusRect(field, 16), QRect(2, 2, 384, 17));
    // The focused caption starts one pixel to the right of the unfocused one, at inner x 20
    // against 19.
    QCOMPARE(Geometry::focusedCaptionPosition(), QPoint(2 + 20, 2 + 1));
}

void TestChooserGeometry::popupSize_data()
{
    // The rows agree with a height of min(nodes, 21) rows plus 2 for the frame, and a width of
    // whichever is larger: the field's 405 or the widest row plus 34. In "just fits the field",
    // 371 + 34 = 405.
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<int>("nodes");
    QTest::addColumn<int>("widestRow");
    QTest::addColumn<QSize>("size");
    QTest::newRow("catalogue") << 16 << 53 << 250 << QSize(405, 21 * 16 + 2);
    QTest::newRow("fewer nodes than rows") << 16 << 5 << 250 << QSize(405, 5 * 16 + 2);
    QTest::newRow("exactly a full popup") << 16 << 21 << 250 << QSize(405, 21 * 16 + 2);
    QTest::newRow("higher rows") << 18 << 53 << 250 << QSize(405, 21 * 18 + 2);
    QTest::newRow("wide rows") << 16 << 53 << 400 << QSize(400 + 2 + 2 * 16, 21 * 16 + 2);
    QTest::newRow("just fits the field") << 16 << 53 << 405 - 34 << QSize(405, 21 * 16 + 2);
    // With no nodes the popup keeps the field's own height of 21, not the 2 pixels of an empty
    // frame.
    QTest::newRow("no nodes") << 16 << 0 << 0 << QSize(405, 21);
}

void TestChooserGeometry::popupSize()
{
    QFETCH(int, rowHeight);
    QFETCH(int, nodes);
    QFETCH(int, widestRow);
    QFETCH(QSize, size);
    QCOMPARE(Geometry::popupSize(QSize(405, 21), rowHeight, nodes, widestRow, 16), size);
}

void TestChooserGeometry::popupPosition_data()
{
    QTest::addColumn<QRect>("field");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("position");
    // The popup opens below the field at y = field.y + 21 with left edges aligned. If its right
    // edge would pass the screen's, the right edges are aligned instead. If its bottom would pass
    // the screen's, it opens above the field at y = field.y − 338.
    const QRect screen(0, 0, 1024, 768);
    // The popup is 405 x 338.
    QTest::newRow("below, left edges aligned")
        << QRect(100, 100, 405, 21) << screen << QPoint(100, 121);
    QTest::newRow("touching the right edge")
        << QRect(619, 100, 405, 21) << screen << QPoint(619, 121);
    QTest::newRow("beyond the right edge: right edges aligned")
        << QRect(700, 100, 300, 21) << screen << QPoint(700 + 300 - 405, 121);
    // 409 + 21 + 338 = 768 meets the screen's bottom exactly and still fits; one pixel lower puts
    // the popup above the field.
    QTest::newRow("touching the bottom") << QRect(100, 409, 405, 21) << screen << QPoint(100, 430);
    QTest::newRow("beyond the bottom: above the field")
        << QRect(100, 410, 405, 21) << screen << QPoint(100, 410 - 338);
    QTest::newRow("bottom right corner")
        << QRect(700, 700, 300, 21) << screen << QPoint(700 + 300 - 405, 700 - 338);
    QTest::newRow("second screen to the right")
        << QRect(1100, 100, 405, 21) << QRect(1024, 0, 800, 600) << QPoint(1100, 121);
    // The second screen spans x 1024 to 1823, so 1500 + 405 overflows and the popup moves to 1800
    // − 405 = 1395.
    QTest::newRow("second screen, near its right edge")
        << QRect(1500, 100, 300, 21) << QRect(1024, 0, 800, 600) << QPoint(1500 + 300 - 405, 121);
}

void TestChooserGeometry::popupPosition()
{
    QFETCH(QRect, field);
    QFETCH(QRect, screen);
    QFETCH(QPoint, position);
    QCOMPARE(Geometry::popupPosition(field, QSize(405, 338), screen), position);
}

void TestChooserGeometry::topRowShowing_data()
{
    // The top stays when the row lies among the 21 shown from it. A row below is scrolled to be
    // the last shown (40 − 20 = 20), and a row above becomes the top. The result is clamped to 53
    // − 21 = 32.
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("result");
    // 53 rows, 21 shown.
    QTest::newRow("already shown") << 0 << 2 << 0;
    QTest::newRow("last shown row") << 0 << 20 << 0;
    QTest::newRow("just below") << 0 << 21 << 1;
    QTest::newRow("far below") << 0 << 40 << 20;
    QTest::newRow("above") << 20 << 5 << 5;
    QTest::newRow("last row") << 0 << 52 << 32;
    QTest::newRow("no row keeps the place") << 7 << -1 << 7;
    QTest::newRow("top beyond the end is pulled back") << 40 << -1 << 32;
}

void TestChooserGeometry::topRowShowing()
{
    QFETCH(int, top);
    QFETCH(int, row);
    QFETCH(int, result);
    QCOMPARE(Geometry::topRowShowing(top, row, 21, 53), result);
}

void TestChooserGeometry::plusMinusBox_data()
{
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("inset");
    // The sides agree with rowHeight / 2 + 1 with a least value of 9: 20 gives 11 and 33 gives 17.
    // Every side in these rows is odd.
    QTest::newRow("16-pixel rows") << 16 << 9 << 2;
    QTest::newRow("small rows keep a = 8") << 10 << 9 << 2;
    QTest::newRow("20-pixel rows") << 20 << 11 << 2;
    QTest::newRow("33-pixel rows") << 33 << 17 << 4;
}

void TestChooserGeometry::plusMinusBox()
{
    QFETCH(int, rowHeight);
    QFETCH(int, side);
    QFETCH(int, inset);
    QCOMPARE(Layout::boxSide(rowHeight), side);
    QCOMPARE(Layout::signInset(rowHeight), inset);
    // Centred on the node's line position.
    const QRect box = Layout::boxRect(1, 5 * rowHeight, rowHeight);
    QCOMPARE(box.center(), Layout::lineCentre(1, 5 * rowHeight, rowHeight));
    QCOMPARE(box.width(), side);
}

void TestChooserGeometry::rowParts()
{
    // Rows are at least 16 pixels high and grow with a taller line: 13 gives 16, 18 gives 18.
    QCOMPARE(Layout::rowHeight(13), 16);
    QCOMPARE(Layout::rowHeight(18), 18);
    // Row 7, with row 3 at the top of the view, starts (7 − 3) × 16 = 64 pixels down.
    QCOMPARE(Layout::rowTop(7, 3, 16), 64);
    // Each level indents 19 pixels; the line centre sits 9 pixels into the level's column and half
    // a row down, so level 2 at top 32 gives (47, 40).
    QCOMPARE(Layout::lineCentre(0, 0, 16), QPoint(9, 8));
    QCOMPARE(Layout::lineCentre(2, 32, 16), QPoint(2 * 19 + 9, 40));
    // The icon starts one indent past the level, 3 × 19 = 57, and the text starts 16 + 3 pixels
    // after the icon.
    QCOMPARE(Layout::iconLeft(2), 57);
    QCOMPARE(Layout::textLeft(2), 57 + 16 + 3);
    // The label starts 2 pixels left of the text, at 74, and is 4 pixels wider than the text; the
    // row's width adds 6 to the text's right end.
    QCOMPARE(Layout::labelRect(2, 32, 16, 100), QRect(74, 32, 104, 16));
    QCOMPARE(Layout::rowWidth(2, 100), 76 + 100 + 6);
}

void TestChooserGeometry::hitTests_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("onLevelOneBox");
    // Rows of 16 pixels from row 10 on; 53 rows.
    QTest::newRow("first shown row") << QPoint(100, 0) << 10 << false;
    QTest::newRow("row's last pixel") << QPoint(100, 15) << 10 << false;
    QTest::newRow("next row") << QPoint(100, 16) << 11 << false;
    QTest::newRow("box of a level-one node") << QPoint(23, 8) << 10 << true;
    // For level 1 the box column covers x 19 up to but not including 38, and the whole row height
    // counts, not just the drawn box.
    QTest::newRow("box column's edges") << QPoint(19, 1) << 10 << true;
    QTest::newRow("right of the box column") << QPoint(38, 8) << 10 << false;
    QTest::newRow("left of the box column") << QPoint(18, 8) << 10 << false;
    // 43 rows past row 10 would be row 53, one past the last, so no row is hit.
    QTest::newRow("below the last row") << QPoint(100, 43 * 16) << -1 << false;
    QTest::newRow("above the viewport") << QPoint(100, -1) << -1 << false;
}

void TestChooserGeometry::hitTests()
{
    QFETCH(QPoint, point);
    QFETCH(int, row);
    QFETCH(bool, onLevelOneBox);
    // rowAt takes the top row 10, the 53 rows and the row height; isOnBox tests a level-1 node in
    // a row whose top is 0.
    QCOMPARE(Layout::rowAt(point.y(), 10, 53, 16), row);
    QCOMPARE(Layout::isOnBox(point, 1, 0, 16), onLevelOneBox);
}

void TestChooserGeometry::hint()
{
    // Text from x = 76 at level 2; the tree's client area is 200 pixels wide.
    QVERIFY(!Layout::isCutOff(2, 120, 200));
    // One pixel of text more than fits marks the caption as cut off.
    QVERIFY(Layout::isCutOff(2, 121, 200));
    // The hint is 6 pixels wider and 2 pixels higher than the text, 156 × 14, and starts one pixel
    // left of the text, at 75.
    QCOMPARE(Layout::hintRect(2, 32, 16, 150, 12), QRect(75, 32 + 2 - 2, 156, 14));
}

void TestChooserGeometry::hintTracker()
{
    // check takes the row under the pointer and whether that row's caption is cut off. It returns
    // the row whose hint to show, or -1 when no hint is shown.
    ChooserHintTracker tracker;
    QCOMPARE(tracker.check(5, false), -1);
    QCOMPARE(tracker.check(7, true), 7);
    // Shown for the first 15 checks, closed at the 16th.
    for (int check = 2; check < ChooserHintTracker::kChecksShown; ++check)
        QCOMPARE(tracker.check(7, true), 7);
    QCOMPARE(tracker.check(7, true), -1);
    // Once the hint has closed, further checks of the same row keep it closed.
    QCOMPARE(tracker.check(7, true), -1);
    // Another row first, then back: shown again.
    QCOMPARE(tracker.check(8, true), 8);
    QCOMPARE(tracker.check(7, true), 7);
    // Leaving the tree closes it.
    QCOMPARE(tracker.check(-1, false), -1);
    QCOMPARE(tracker.shown(), -1);
    // After the pointer leaves, the same row shows its hint again from a fresh count.
    QCOMPARE(tracker.check(7, true), 7);
    // reset clears the shown row, as leaving the tree does.
    tracker.reset();
    QCOMPARE(tracker.shown(), -1);
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication; no widget is created.
QTEST_GUILESS_MAIN(TestChooserGeometry)
#include "tst_choosergeometry.moc"
