/*
 * Checks three pure viewer functions through data-driven Qt tests: where the viewer's frame goes
 * on a work area at a given dpi, which commands are enabled for a text state, and which command a
 * key combination runs. Each `_data` method builds rows that its test slot fetches by column name
 * and compares against one call, so a row's column order must match the addColumn calls.
 */
#include "view/viewer/ViewerCommands.h"
#include "view/viewer/ViewerPlacement.h"

#include <QtTest>

class TestViewerLogic : public QObject {
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void enabledStates_data();
    void enabledStates();
    void keys_data();
    void keys();
};

void TestViewerLogic::placement_data()
{
    QTest::addColumn<EditorRect>("position");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QRect>("frame");
    const QRect screen(0, 0, 1024, 768);
    // A default EditorRect stands for the design size 610 × 455 at 96 dpi, centred: (1024 - 610) /
    // 2 = 207 across and (768 - 455) / 2 = 156.5, truncated to 156, down.
    QTest::newRow("design size, centred")
        << EditorRect{} << screen << 96 << QRect(207, 156, 610, 455);
    QTest::newRow("over the main window")
        << EditorRect{266, 110, 492, 548} << screen << 96 << QRect(266, 110, 492, 548);
    // A left edge of 0 or less is re-centred across, (1024 - 492) / 2 = 266, while the given top
    // is kept; the next row does the same down for a top below 1, (768 - 548) / 2 = 110.
    QTest::newRow("left at 0: centred across")
        << EditorRect{0, 110, 492, 548} << screen << 96 << QRect(266, 110, 492, 548);
    QTest::newRow("left below 0: centred across")
        << EditorRect{-8, 40, 492, 548} << screen << 96 << QRect(266, 40, 492, 548);
    QTest::newRow("top below 1: centred down")
        << EditorRect{300, -3, 492, 548} << screen << 96 << QRect(300, 110, 492, 548);
    QTest::newRow("left 1 is kept")
        << EditorRect{1, 1, 492, 548} << screen << 96 << QRect(1, 1, 492, 548);
    // Centring is inside the work area, not the screen: 30 + (738 - 455) / 2 = 171.5, truncated to
    // 171.
    QTest::newRow("work area below a top panel")
        << EditorRect{} << QRect(0, 30, 1024, 738) << 96 << QRect(207, 171, 610, 455);
    QTest::newRow("odd remainder drops the half")
        << EditorRect{} << QRect(0, 0, 1023, 768) << 96 << QRect(206, 156, 610, 455);
    // A negative remainder also truncates towards zero: (500 - 611) / 2 = -55.5 gives -55, not
    // -56.
    QTest::newRow("window wider than the work area: towards zero")
        << EditorRect{0, 0, 611, 455} << QRect(0, 0, 500, 768) << 96 << QRect(-55, 156, 611, 455);
    // A height of 0 falls back to the design height 455, so only the width of 700 is taken: (1024
    // - 700) / 2 = 162.
    QTest::newRow("only the width given")
        << EditorRect{0, 0, 700, 0} << screen << 96 << QRect(162, 156, 700, 455);
    // At 192 dpi the design size doubles to 1220 × 910, then centres: (2048 - 1220) / 2 = 414 and
    // (1536 - 910) / 2 = 313.
    QTest::newRow("192 dpi, design size")
        << EditorRect{} << QRect(0, 0, 2048, 1536) << 192 << QRect(414, 313, 1220, 910);
    // Only the size scales with dpi: 492 × 548 doubles to 984 × 1096 while the corner stays at
    // 266, 110.
    QTest::newRow("192 dpi keeps the main window's corner")
        << EditorRect{266, 110, 492, 548} << QRect(0, 0, 2048, 1536) << 192
        << QRect(266, 110, 984, 1096);
    // Scaling by 120 / 96 truncates: 611 × 1.25 = 763.75 gives 763, and 455 × 1.25 = 568.75 gives
    // 568.
    QTest::newRow("120 dpi truncates")
        << EditorRect{10, 10, 611, 455} << screen << 120 << QRect(10, 10, 763, 568);
}

void TestViewerLogic::placement()
{
    QFETCH(EditorRect, position);
    QFETCH(QRect, workArea);
    QFETCH(int, dpi);
    QTEST(viewerFrameGeometry(position, workArea, dpi), "frame");
}

void TestViewerLogic::enabledStates_data()
{
    QTest::addColumn<ViewerTextState>("state");
    QTest::addColumn<QList<ViewerCommand>>("enabled");
    // Print, Close and SaveAndExit are expected enabled in every row, even for a default state.
    const QList<ViewerCommand> always{ViewerCommand::Print, ViewerCommand::Close,
                                      ViewerCommand::SaveAndExit};
    QTest::newRow("empty text") << ViewerTextState{} << always;
    // Rows give the state's five flags by position; Replace is in no expected list, so every row
    // expects it disabled.
    QTest::newRow("text, nothing selected")
        << ViewerTextState{true, false, false, false, false}
        << always + QList{ViewerCommand::SelectAll, ViewerCommand::Find};
    QTest::newRow("text selected")
        << ViewerTextState{true, true, false, false, false}
        << always + QList{ViewerCommand::Copy, ViewerCommand::SelectAll, ViewerCommand::Find};
    QTest::newRow("after a find") << ViewerTextState{true, true, false, false, true}
                                  << always + QList{ViewerCommand::Copy, ViewerCommand::SelectAll,
                                                    ViewerCommand::Find, ViewerCommand::FindNext};
    QTest::newRow("undo and redo follow the text area")
        << ViewerTextState{true, false, true, true, false}
        << always + QList{ViewerCommand::Undo, ViewerCommand::Redo, ViewerCommand::SelectAll,
                          ViewerCommand::Find};
}

void TestViewerLogic::enabledStates()
{
    QFETCH(ViewerTextState, state);
    QFETCH(QList<ViewerCommand>, enabled);
    // The loop covers each integer from Print to SaveAndExit, so it relies on those being the
    // first and last enumerators with no gaps; a command outside that range goes unchecked.
    for (int c = int(ViewerCommand::Print); c <= int(ViewerCommand::SaveAndExit); ++c) {
        const auto command = ViewerCommand(c);
        QVERIFY2(viewerCommandEnabled(command, state) == enabled.contains(command),
                 qPrintable(QString::number(c)));
    }
}

void TestViewerLogic::keys_data()
{
    QTest::addColumn<QKeyCombination>("key");
    // Commands are held as int so -1 can mean that no command matches the key.
    QTest::addColumn<int>("command");
    QTest::newRow("Esc") << QKeyCombination(Qt::Key_Escape) << int(ViewerCommand::Close);
    QTest::newRow("Ctrl+S") << QKeyCombination(Qt::CTRL | Qt::Key_S)
                            << int(ViewerCommand::SaveAndExit);
    QTest::newRow("Ctrl+P") << QKeyCombination(Qt::CTRL | Qt::Key_P) << int(ViewerCommand::Print);
    QTest::newRow("Ctrl+F") << QKeyCombination(Qt::CTRL | Qt::Key_F) << int(ViewerCommand::Find);
    QTest::newRow("F3") << QKeyCombination(Qt::Key_F3) << int(ViewerCommand::FindNext);
    QTest::newRow("Ctrl+H") << QKeyCombination(Qt::CTRL | Qt::Key_H) << int(ViewerCommand::Replace);
    QTest::newRow("Ctrl+Z") << QKeyCombination(Qt::CTRL | Qt::Key_Z) << int(ViewerCommand::Undo);
    QTest::newRow("Ctrl+C") << QKeyCombination(Qt::CTRL | Qt::Key_C) << int(ViewerCommand::Copy);
    // The keypad modifier is expected not to stop a match, while the extra Shift in the following
    // row must.
    QTest::newRow("Ctrl+A on the keypad")
        << QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_A)
        << int(ViewerCommand::SelectAll);
    QTest::newRow("Ctrl+Shift+S is not save")
        << QKeyCombination(Qt::CTRL | Qt::SHIFT | Qt::Key_S) << -1;
    QTest::newRow("F2 does nothing here") << QKeyCombination(Qt::Key_F2) << -1;
    QTest::newRow("a letter") << QKeyCombination(Qt::Key_A) << -1;
}

void TestViewerLogic::keys()
{
    QFETCH(QKeyCombination, key);
    QFETCH(int, command);
    const auto found = viewerCommandForKey(key);
    QCOMPARE(found ? int(*found) : -1, command);
}

QTEST_APPLESS_MAIN(TestViewerLogic)
#include "tst_viewerlogic.moc"
