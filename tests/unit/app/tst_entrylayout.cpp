/*
 * Tests the geometry of the entry panel. pictureTarget rows give a picture size, a pane size and a
 * stretch flag and expect the rectangle the picture is drawn into; arrangement rows expect the
 * EntryArrangement that entryArrangement derives from whether there is a picture and from the
 * description text. panelGeometry gives an EntryPanel two child panes, calls arrange with such
 * values and checks where the panes land and whether the picture is shown.
 */
#include "app/EntryPanel.h"
#include "view/picture/PictureLayout.h"

#include <QtTest>

// The arithmetic of the entry panel: where the picture goes in its pane, and how picture and
// description share the panel for a row.
class TestEntryLayout : public QObject {
    Q_OBJECT
private slots:
    void pictureTarget_data();
    void pictureTarget();
    void arrangement_data();
    void arrangement();
    void panelGeometry();
};

void TestEntryLayout::pictureTarget_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QRect>("target");
    // Unstretched, the offset is (pane - picture) / 2: (100 - 40) / 2 = 30 and (200 - 20) / 2 =
    // 90.
    QTest::newRow("smaller, centred")
        << QSize(40, 20) << QSize(100, 200) << false << QRect(30, 90, 40, 20);
    // (100 - 41) / 2 = 29 and (200 - 21) / 2 = 89: the halves are rounded down.
    QTest::newRow("odd difference rounds down")
        << QSize(41, 21) << QSize(100, 200) << false << QRect(29, 89, 41, 21);
    // Larger pictures get negative offsets: (100 - 300) / 2 = -100 and (200 - 500) / 2 = -150.
    QTest::newRow("larger, cut off on both sides")
        << QSize(300, 500) << QSize(100, 200) << false << QRect(-100, -150, 300, 500);
    // (100 - 103) / 2 gives -1, not -2: the division rounds towards zero.
    QTest::newRow("larger by an odd amount: towards zero")
        << QSize(103, 203) << QSize(100, 200) << false << QRect(-1, -1, 103, 203);
    // With stretch the target is the whole pane, whatever the picture's size.
    QTest::newRow("stretched over the pane")
        << QSize(300, 500) << QSize(100, 200) << true << QRect(0, 0, 100, 200);
}

void TestEntryLayout::pictureTarget()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, client);
    QFETCH(bool, stretch);
    QTEST(::pictureTarget(picture, client, stretch), "target");
}

void TestEntryLayout::arrangement_data()
{
    QTest::addColumn<bool>("pictureIsNull");
    QTest::addColumn<QString>("description");
    QTest::addColumn<EntryArrangement>("expected");
    // The first field is true when there is a picture and the second when the description is empty
    // or blank; the third is 100 in every row.
    QTest::newRow("no picture") << true << u"{\\rtf1 ağaç}"_qs
                                << EntryArrangement{false, false, 100};
    QTest::newRow("no picture, no description")
        << true << QString() << EntryArrangement{false, true, 100};
    QTest::newRow("picture and description")
        << false << u"{\\rtf1 ağaç}"_qs << EntryArrangement{true, false, 100};
    QTest::newRow("picture, empty description")
        << false << QString() << EntryArrangement{true, true, 100};
    // Spaces, tabs, carriage returns and newlines count as blank; the next row shows that a
    // no-break space does not.
    QTest::newRow("picture, blank description")
        << false << u" \t\r\n"_qs << EntryArrangement{true, true, 100};
    QTest::newRow("a no-break space is not blank")
        << false << u"\u00a0"_qs << EntryArrangement{true, false, 100};
}

void TestEntryLayout::arrangement()
{
    QFETCH(bool, pictureIsNull);
    QFETCH(QString, description);
    QTEST(entryArrangement(pictureIsNull, description), "expected");
}

void TestEntryLayout::panelGeometry()
{
    EntryPanel panel;
    QWidget picture(&panel);
    QWidget description(&panel);
    panel.setPanes(&picture, &description);
    panel.resize(400, 200);
    panel.show();
    // Picture and description side by side: the picture takes the left 100 pixels at full height,
    // the description the remaining 300.
    panel.arrange({true, false, 100});
    QCOMPARE(picture.geometry(), QRect(0, 0, 100, 200));
    QCOMPARE(description.geometry(), QRect(100, 0, 300, 200));
    QVERIFY(!picture.isHidden());
    // A blank description lets both panes cover the whole panel.
    panel.arrange({true, true, 100});
    QCOMPARE(picture.geometry(), QRect(0, 0, 400, 200));
    QCOMPARE(description.geometry(), QRect(0, 0, 400, 200));
    // The picture lies over the description.
    QCOMPARE(panel.children().last(), &picture);
    // Without a picture, the picture pane is hidden and the description fills the panel.
    panel.arrange({false, false, 100});
    QVERIFY(picture.isHidden());
    QCOMPARE(description.geometry(), QRect(0, 0, 400, 200));
    // Resizing lays the panes out again without another call to arrange.
    panel.resize(300, 150);
    QCOMPARE(description.geometry(), QRect(0, 0, 300, 150));
}

// A full application is needed because the panel is shown as a widget.
QTEST_MAIN(TestEntryLayout)
#include "tst_entrylayout.moc"
