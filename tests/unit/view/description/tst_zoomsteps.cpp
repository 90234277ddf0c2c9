/*
 * Checks the zoom rules for text sizes given as integer percentages. Zoom::applied moves a size
 * one step in or out along a ladder of sizes, or resets it to 100. Zoom::valid repairs a size read
 * back from storage. stepForKey and stepForWheel turn a key press or a wheel turn into an optional
 * step, which is empty when the input is not a zoom. The expected sizes stay between 50 and 400.
 */
#include "view/description/ZoomSteps.h"

#include <QtTest>

#include <optional>

// The step enum and its optional both need metatypes to serve as data columns.
Q_DECLARE_METATYPE(Zoom::Step)
Q_DECLARE_METATYPE(std::optional<Zoom::Step>)

// The text sizes of the description pane and the viewer, and the keys and wheel turns that
// change them.
class TestZoomSteps : public QObject {
    Q_OBJECT
private slots:
    void steps_data();
    void steps();
    void storedSizes_data();
    void storedSizes();
    void keys_data();
    void keys();
    void wheel_data();
    void wheel();
};

// The steps these rows bear out include 50, 67, 90, 100, 110, 125, 175, 200, 300 and 400. A size
// between steps moves to the nearest step in the chosen direction: 120 goes in to 125 and out to
// 110. Both ends clamp, so 400 stays 400 and 50 stays 50. Reset gives 100 from anywhere.
void TestZoomSteps::steps_data()
{
    QTest::addColumn<Zoom::Step>("step");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("expected");
    using Zoom::Step;
    QTest::newRow("in from normal") << Step::In << 100 << 110;
    QTest::newRow("in from 175") << Step::In << 175 << 200;
    QTest::newRow("in from 300") << Step::In << 300 << 400;
    QTest::newRow("in stops at 400") << Step::In << 400 << 400;
    QTest::newRow("in from between steps") << Step::In << 120 << 125;
    QTest::newRow("out from normal") << Step::Out << 100 << 90;
    QTest::newRow("out from 67") << Step::Out << 67 << 50;
    QTest::newRow("out stops at 50") << Step::Out << 50 << 50;
    QTest::newRow("out from 400") << Step::Out << 400 << 300;
    QTest::newRow("out from between steps") << Step::Out << 120 << 110;
    QTest::newRow("reset from 400") << Step::Reset << 400 << 100;
    QTest::newRow("reset from 50") << Step::Reset << 50 << 100;
}

void TestZoomSteps::steps()
{
    QFETCH(Zoom::Step, step);
    QFETCH(int, from);
    QFETCH(int, expected);
    QCOMPARE(Zoom::applied(step, from), expected);
}

// A stored size inside 50 to 400 is moved onto a step, as 198 becomes 200. Anything outside that
// range, including 0 for nothing stored and negative values, falls back to 100.
void TestZoomSteps::storedSizes_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("a step") << 250 << 250;
    QTest::newRow("the smallest") << 50 << 50;
    QTest::newRow("the largest") << 400 << 400;
    QTest::newRow("near a step") << 198 << 200;
    QTest::newRow("below the range") << 49 << 100;
    QTest::newRow("above the range") << 401 << 100;
    QTest::newRow("nothing stored") << 0 << 100;
    QTest::newRow("negative") << -200 << 100;
}

void TestZoomSteps::storedSizes()
{
    QFETCH(int, stored);
    QFETCH(int, expected);
    QCOMPARE(Zoom::valid(stored), expected);
}

// Ctrl with plus, equals or minus, on the keypad or not, steps in or out, and Ctrl+0 resets.
// Adding Shift still lets Ctrl++ step in. Missing Ctrl, an added Alt, or any other key gives no
// step.
void TestZoomSteps::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<std::optional<Zoom::Step>>("expected");
    using Zoom::Step;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const std::optional<Step> none;
    QTest::newRow("Ctrl++") << int(Qt::Key_Plus) << ctrl << std::optional(Step::In);
    QTest::newRow("Ctrl+Shift++") << int(Qt::Key_Plus) << (ctrl | Qt::ShiftModifier)
                                  << std::optional(Step::In);
    QTest::newRow("Ctrl+=") << int(Qt::Key_Equal) << ctrl << std::optional(Step::In);
    QTest::newRow("Ctrl and the keypad's plus")
        << int(Qt::Key_Plus) << (ctrl | Qt::KeypadModifier) << std::optional(Step::In);
    QTest::newRow("Ctrl+-") << int(Qt::Key_Minus) << ctrl << std::optional(Step::Out);
    QTest::newRow("Ctrl and the keypad's minus")
        << int(Qt::Key_Minus) << (ctrl | Qt::KeypadModifier) << std::optional(Step::Out);
    QTest::newRow("Ctrl+0") << int(Qt::Key_0) << ctrl << std::optional(Step::Reset);
    QTest::newRow("plus alone") << int(Qt::Key_Plus) << Qt::KeyboardModifiers() << none;
    QTest::newRow("0 alone") << int(Qt::Key_0) << Qt::KeyboardModifiers() << none;
    QTest::newRow("Alt++") << int(Qt::Key_Plus) << Qt::KeyboardModifiers(Qt::AltModifier) << none;
    QTest::newRow("Ctrl+Alt++") << int(Qt::Key_Plus) << (ctrl | Qt::AltModifier) << none;
    QTest::newRow("Ctrl+1") << int(Qt::Key_1) << ctrl << none;
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl << none;
}

void TestZoomSteps::keys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(std::optional<Zoom::Step>, expected);
    QCOMPARE(Zoom::stepForKey(key, modifiers), expected);
}

// A vertical delta with Ctrl alone steps in when positive, even a fine 15, and steps out when
// negative. A zero delta, a missing Ctrl or an added Shift gives no step, so unlike the keys,
// Ctrl+Shift is refused here.
void TestZoomSteps::wheel_data()
{
    QTest::addColumn<int>("angleDeltaY");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<std::optional<Zoom::Step>>("expected");
    using Zoom::Step;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const std::optional<Step> none;
    QTest::newRow("Ctrl, away") << 120 << ctrl << std::optional(Step::In);
    QTest::newRow("Ctrl, back") << -120 << ctrl << std::optional(Step::Out);
    QTest::newRow("Ctrl, a fine turn away") << 15 << ctrl << std::optional(Step::In);
    QTest::newRow("Ctrl, no turn") << 0 << ctrl << none;
    QTest::newRow("without Ctrl, away") << 120 << Qt::KeyboardModifiers() << none;
    QTest::newRow("without Ctrl, back") << -120 << Qt::KeyboardModifiers() << none;
    QTest::newRow("Shift, away") << 120 << Qt::KeyboardModifiers(Qt::ShiftModifier) << none;
    QTest::newRow("Ctrl+Shift, away") << 120 << (ctrl | Qt::ShiftModifier) << none;
}

void TestZoomSteps::wheel()
{
    QFETCH(int, angleDeltaY);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(std::optional<Zoom::Step>, expected);
    QCOMPARE(Zoom::stepForWheel(angleDeltaY, modifiers), expected);
}

// Runs the slots without creating any application object.
QTEST_APPLESS_MAIN(TestZoomSteps)
#include "tst_zoomsteps.moc"
