/*
 * Tests AlphabetBar, a vertical strip of letter buttons 25 pixels wide. The tests send it mouse
 * events directly and read its buttons(), look(), its pixels and its accessibility interface. Bar
 * sets up the bar with a fixed font, fixed settings and a 25 by 382 size, and shows it so the
 * layout is real; run turns a short text script into events sent straight to the bar. A click is
 * reported by buttonClicked with an index and the button's letters. The tests cover which
 * sequences of press and release make a click, how the edges are drawn in each state, where the
 * captions sit, and how a new size or new settings rebuild the buttons.
 */
#include "app/KavrelApplication.h"
#include "view/alphabet/AlphabetBar.h"
#include "widgets/LineMetrics.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The bar as the main window makes it, in the window's font, shown on its own.
struct Bar {
    Bar()
    {
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(11);
        bar.setFont(font);
        // With these settings the buttons are 20 pixels apart: button i spans y = 20·i to 20·i +
        // 17, as accessibleButtons and edges read it. The 382 pixels hold 19 buttons, a number
        // button and 18 letter buttons.
        bar.setSettings({QStringLiteral("abcdefghijklmnopqrstuvwxyz"), 0, 2, 18});
        bar.resize(25, 382);
        // Shown, so that the resize reaches it now.
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
    }
    // The centre of a button, taken by its position in buttons().
    QPoint centre(int button) const { return bar.buttons()[size_t(button)].rect.center(); }
    // A mouse event as the window system delivers it; -1 is the point below the last button.
    void send(QEvent::Type type, Qt::MouseButton button, int at)
    {
        // The last button spans y = 360 to 377, so (12, 380) is inside the bar but below every
        // button.
        const QPointF point = at < 0 ? QPointF(12, 380) : QPointF(centre(at));
        // A release or a move carries no held button, as after a release; a press and a
        // double-click hold the button they name.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button;
        QMouseEvent event(type, point, bar.mapToGlobal(point), button, held, Qt::NoModifier);
        QApplication::sendEvent(&bar, &event);
    }

    AlphabetBar bar;
};

// Runs a script of mouse events on the bar: "p" press, "d" the second press of a double-click,
// "r" release, each with L or R and the button under the pointer; "m" a move.
void run(Bar& bar, const QString& script)
{
    // Each word is one event. For example, "pL18" is a left press on button 18, "rR1" is a right
    // release on button 1, and "m-1" is a move below the buttons. An empty script sends nothing.
    for (const QString& word : script.split(u' ', Qt::SkipEmptyParts)) {
        const QChar event = word.at(0);
        if (event == u'm') {
            bar.send(QEvent::MouseMove, Qt::NoButton, word.mid(1).toInt());
            continue;
        }
        // Any second letter other than R means the left button.
        const Qt::MouseButton button = word.at(1) == u'R' ? Qt::RightButton : Qt::LeftButton;
        // Any first letter other than p or d is taken as a release.
        const QEvent::Type type = event == u'p'   ? QEvent::MouseButtonPress
                                  : event == u'd' ? QEvent::MouseButtonDblClick
                                                  : QEvent::MouseButtonRelease;
        bar.send(type, button, word.mid(2).toInt());
    }
}

QStringList captions(const AlphabetBar& bar)
{
    QStringList all;
    for (const AlphabetIndex::Button& button : bar.buttons())
        all.append(button.caption);
    return all;
}

// The pixels of a rectangle's edges: top, left, bottom, right.
struct Edges {
    QRgb top, left, bottom, right;
};

// One pixel from the middle of each edge of the rectangle.
Edges edgesOf(const QImage& image, const QRect& r)
{
    return {image.pixel(r.center().x(), r.top()), image.pixel(r.left(), r.center().y()),
            image.pixel(r.center().x(), r.bottom()), image.pixel(r.right(), r.center().y())};
}

} // namespace

class TestAlphabetBar : public QObject {
    Q_OBJECT
private slots:
    void clickDispatch_data();
    void clickDispatch();
    void takesNoFocus();
    void resizeRebuilds();
    void edges_data();
    void edges();
    void captionIsCentred();
    void accessibleButtons();
};

void TestAlphabetBar::clickDispatch_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<QStringList>("letters");

    // The signal's index is the button's position plus one: button 2, "bc", reports 3, and the
    // number button 0 reports 1 with empty letters.
    QTest::newRow("press and release on «bc»")
        << u"pL2 rL2"_qs << QList<int>{3} << QStringList{u"bc"_qs};
    QTest::newRow("the number button") << u"pL0 rL0"_qs << QList<int>{1} << QStringList{QString()};
    // A press on one button that is released over another makes no click.
    QTest::newRow("released on another button")
        << u"pL2 m3 rL3"_qs << QList<int>() << QStringList();
    QTest::newRow("released below the buttons")
        << u"pL18 m-1 rL-1"_qs << QList<int>() << QStringList();
    // Leaving while the button is held and coming back before the release still makes the click.
    QTest::newRow("out and back") << u"pL18 m-1 m18 rL18"_qs << QList<int>{19}
                                  << QStringList{u"z"_qs};
    // The right button never clicks.
    QTest::newRow("right button") << u"pR1 rR1"_qs << QList<int>() << QStringList();
    // A double-click gives two clicks: the second press, sent as MouseButtonDblClick, counts like
    // an ordinary press.
    QTest::newRow("double-click") << u"pL1 rL1 dL1 rL1"_qs << QList<int>{2, 2}
                                  << QStringList{u"a"_qs, u"a"_qs};
}

void TestAlphabetBar::clickDispatch()
{
    QFETCH(QString, script);
    QFETCH(QList<int>, indices);
    QFETCH(QStringList, letters);
    Bar bar;
    QSignalSpy clicked(&bar.bar, &AlphabetBar::buttonClicked);
    run(bar, script);
    QCOMPARE(clicked.count(), indices.count());
    for (int i = 0; i < clicked.count(); ++i) {
        // Argument 0 is the index and argument 1 is the button's letters.
        QCOMPARE(clicked[i][0].toInt(), indices[i]);
        QCOMPARE(clicked[i][1].toString(), letters[i]);
    }
}

void TestAlphabetBar::takesNoFocus()
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* bar = new AlphabetBar(&window);
    bar->setSettings({u"abc"_qs, 0, 2, 18});
    bar->setGeometry(200, 0, 25, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
    // This click goes through QTest::mouseClick on a real window, not Bar::send, so the focus
    // handling on a press is exercised too.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->buttons()[1].rect.center());
    QCOMPARE(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_Tab);
    // Tab from the edit must not land on the bar.
    QVERIFY(QApplication::focusWidget() != bar);
}

void TestAlphabetBar::resizeRebuilds()
{
    Bar bar;
    QCOMPARE(bar.bar.buttons().size(), size_t(19));
    // After a move onto button 5 and a press there, button 5 looks pressed.
    run(bar, u"m5 pL5"_qs);
    QCOMPARE(bar.bar.look(5), AlphabetClicks::Look::Pressed);
    // At 401 pixels, 20 buttons fit: the number button and 19 letter buttons. The 26 letters then
    // need only seven pairs (bc, fg, ij, mn, qr, tu, xy) instead of eight.
    bar.bar.resize(25, 401);
    QCOMPARE(captions(bar.bar),
             (QStringList{u"123"_qs, u"a"_qs,  u"bc"_qs, u"d"_qs,  u"e"_qs,  u"fg"_qs, u"h"_qs,
                          u"ij"_qs,  u"k"_qs,  u"l"_qs,  u"mn"_qs, u"o"_qs,  u"p"_qs,  u"qr"_qs,
                          u"s"_qs,   u"tu"_qs, u"v"_qs,  u"w"_qs,  u"xy"_qs, u"z"_qs}));
    // Nothing of the old buttons survives: the press on them makes no click on the new ones.
    QCOMPARE(bar.bar.look(5), AlphabetClicks::Look::Normal);
    QSignalSpy clicked(&bar.bar, &AlphabetBar::buttonClicked);
    // The press was on a button of the old layout, so a release over button 5 of the new layout
    // makes no click.
    run(bar, u"rL5"_qs);
    QCOMPARE(clicked.count(), 0);

    // New settings also rebuild the buttons: six letters, each on its own, plus the number button
    // give 7.
    bar.bar.setSettings({u"abcdef"_qs, 0, 2, 18});
    QCOMPARE(bar.bar.buttons().size(), size_t(7));
    QCOMPARE(bar.bar.buttons().back().caption, u"f"_qs);
}

void TestAlphabetBar::edges_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("shown"); // normal, raised or sunken, of button 3

    QTest::newRow("normal") << QString() << u"normal"_qs;
    QTest::newRow("hot") << u"m3"_qs << u"raised"_qs;
    QTest::newRow("pressed") << u"m3 pL3"_qs << u"sunken"_qs;
    // While the button is held with the pointer off it, it is drawn as neither pressed nor hot.
    QTest::newRow("held, pointer off") << u"m3 pL3 m4"_qs << u"normal"_qs;
    QTest::newRow("held, pointer back") << u"m3 pL3 m4 m3"_qs << u"sunken"_qs;
    // After the release the pointer is still over the button, so it shows as hot again.
    QTest::newRow("hot after the release") << u"m3 pL3 rL3"_qs << u"raised"_qs;
    // A right press does not sink the button; it stays hot.
    QTest::newRow("right button") << u"m3 pR3"_qs << u"raised"_qs;
}

void TestAlphabetBar::edges()
{
    QFETCH(QString, script);
    QFETCH(QString, shown);
    Bar bar;
    run(bar, script);
    const QImage image = bar.bar.grab().toImage();
    const QPalette palette = bar.bar.palette();
    const QRgb face = palette.color(QPalette::Button).rgb();
    const QRgb light = palette.color(QPalette::Light).rgb();
    const QRgb dark = palette.color(QPalette::Dark).rgb();
    // The three colours must differ, or the checks could not tell the states apart.
    QVERIFY(light != face && dark != face && light != dark);

    const Edges edges = edgesOf(image, bar.bar.buttons()[3].rect);
    // Raised means light on top and left and dark on bottom and right; sunken reverses this;
    // normal draws no edge.
    const QRgb topLeft = shown == u"raised"_qs ? light : shown == u"sunken"_qs ? dark : face;
    const QRgb bottomRight = shown == u"raised"_qs ? dark : shown == u"sunken"_qs ? light : face;
    QCOMPARE(edges.top, topLeft);
    QCOMPARE(edges.left, topLeft);
    QCOMPARE(edges.bottom, bottomRight);
    QCOMPARE(edges.right, bottomRight);
    // No other button shows an edge, and the gaps keep the bar's colour.
    for (const int other : {2, 4}) {
        const Edges plain = edgesOf(image, bar.bar.buttons()[size_t(other)].rect);
        QCOMPARE(plain.top, face);
        QCOMPARE(plain.right, face);
    }
    // Button 2 ends at y = 57 and button 3 starts at 60, so y = 3·20 − 1 = 59 lies in the gap
    // between them.
    QCOMPARE(image.pixel(12, 3 * 20 - 1), face);
}

// Each caption is drawn inside the rectangle where it is centred, whether pressed or not, and
// about as far from the left as from the right of its button.
void TestAlphabetBar::captionIsCentred()
{
    Bar bar;
    const QRgb face = bar.bar.palette().color(QPalette::Button).rgb();
    const LineMetrics metrics = LineMetrics::of(bar.bar.font());
    // The first pass runs the empty script on an unpressed bar. The second moves onto button 1 and
    // presses it, so that button is drawn pressed in the second pass.
    for (const QString& script : {QString(), u"m1 pL1"_qs}) {
        run(bar, script);
        const QImage image = bar.bar.grab().toImage();
        for (const int button : {0, 1, 2}) {
            const AlphabetIndex::Button& shown = bar.bar.buttons()[size_t(button)];
            // The area where the caption should be drawn, derived from the button's rectangle, the
            // caption's horizontal advance and the font's line height.
            const QRect caption = AlphabetIndex::captionRect(
                shown.rect, 3, bar.bar.fontMetrics().horizontalAdvance(shown.caption),
                metrics.height());
            QRect inked;
            // Inside the edges, which the pressed button draws.
            for (int y = shown.rect.top() + 1; y < shown.rect.bottom(); ++y) {
                for (int x = shown.rect.left() + 1; x < shown.rect.right(); ++x) {
                    // Every pixel that differs from the face grows inked into the bounding box of
                    // the drawn caption.
                    if (image.pixel(x, y) != face)
                        inked |= QRect(x, y, 1, 1);
                }
            }
            QVERIFY2(!inked.isEmpty(), qPrintable(shown.caption));
            QVERIFY2(caption.contains(inked), qPrintable(shown.caption));
            const int leftSpace = inked.left() - shown.rect.left();
            const int rightSpace = shown.rect.right() - inked.right();
            // The space on the left and on the right may differ by at most 2 pixels.
            QVERIFY2(qAbs(leftSpace - rightSpace) <= 2, qPrintable(shown.caption));
        }
    }
}

void TestAlphabetBar::accessibleButtons()
{
    Bar bar;
    bar.bar.setAccessibleName(u"Alfabe"_qs);
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(&bar.bar);
    QVERIFY(strip);
    QCOMPARE(strip->role(), QAccessible::ToolBar);
    QCOMPARE(strip->text(QAccessible::Name), u"Alfabe"_qs);
    // The bar has one child per button, in the same order: indexOfChild gives 2 for "bc".
    QCOMPARE(strip->childCount(), 19);
    QAccessibleInterface* bc = strip->child(2);
    QVERIFY(bc);
    QCOMPARE(bc->role(), QAccessible::Button);
    QCOMPARE(bc->text(QAccessible::Name), u"bc"_qs);
    QCOMPARE(strip->child(0)->text(QAccessible::Name), u"123"_qs);
    QCOMPARE(bc->parent(), strip);
    QCOMPARE(strip->indexOfChild(bc), 2);
    // The child's rectangle is in global coordinates: button 2 sits at (0, 40) in the bar and is
    // 25 by 18.
    QCOMPARE(bc->rect(), QRect(bar.bar.mapToGlobal(QPoint(0, 40)), QSize(25, 18)));
    QCOMPARE(strip->childAt(bc->rect().center().x(), bc->rect().center().y()), bc);
    // The buttons are not focusable, which matches the bar's NoFocus policy.
    QVERIFY(!bc->state().focusable);

    QAccessibleActionInterface* action = bc->actionInterface();
    QVERIFY(action);
    QCOMPARE(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    QSignalSpy clicked(&bar.bar, &AlphabetBar::buttonClicked);
    // The press action emits the same signal as a click, with the index one above the position: 3
    // and "bc".
    action->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked[0][0].toInt(), 3);
    QCOMPARE(clicked[0][1].toString(), u"bc"_qs);

    // Made anew at another height, the buttons are read anew.
    bar.bar.resize(25, 401);
    QCOMPARE(strip->childCount(), 20);
    QCOMPARE(strip->child(4)->text(QAccessible::Name), u"e"_qs);
    QCOMPARE(strip->child(19)->text(QAccessible::Name), u"z"_qs);
}

int main(int argc, char** argv)
{
    KavrelApplication application(argc, argv);
    TestAlphabetBar test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_alphabetbar.moc"
