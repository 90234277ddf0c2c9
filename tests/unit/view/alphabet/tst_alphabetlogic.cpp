/*
 * Tests the alphabet bar's logic without any window. AlphabetIndex lays out a column of buttons
 * for a given bar height, shares the alphabet out among them, maps points to buttons, rounds
 * halves to even and centres captions. AlphabetClicks turns mouse events into clicks and
 * per-button looks. Most slots come in pairs: a _data slot adds rows of expected values and its
 * partner fetches them and compares. The click and look tests write their mouse events as short
 * scripts, and run() turns each word of a script into one call on AlphabetClicks.
 */
#include "view/alphabet/AlphabetClicks.h"
#include "view/alphabet/AlphabetIndex.h"

#include <QtTest>

namespace {

// Default alphabet for barSettings. In every layout row the 26 letters are shared out among the
// buttons after the first, which is always captioned 123.
const QString kLatin = QStringLiteral("abcdefghijklmnopqrstuvwxyz");

// The main window's bar: 25 wide, buttons 18 high with a gap of 2, no border.
AlphabetIndex::Settings barSettings(const QString& alphabet = kLatin, int borderWidth = 0)
{
    // The brace order follows AlphabetIndex::Settings: alphabet, border width, then the gap of 2
    // and the button height of 18, so one button and its gap take 20 pixels. The layout rows show
    // that without a border a height h holds h / 20 buttons: 399 gives 19, 400 gives 20 and 19
    // gives none.
    return {alphabet, borderWidth, 2, 18};
}

// Flattens a layout to its captions in order, so one QCOMPARE checks a whole bar.
QStringList captions(const std::vector<AlphabetIndex::Button>& buttons)
{
    QStringList all;
    for (const AlphabetIndex::Button& button : buttons)
        all.append(button.caption);
    return all;
}

// Captions for a 382-pixel bar: 382 / 20 = 19 buttons, so 18 letter buttons share 26 letters,
// about 1.44 each, which gives the mix of one- and two-letter captions.
const QStringList kStatusBarShown{u"123"_qs, u"a"_qs,  u"bc"_qs, u"d"_qs,  u"ef"_qs,
                                  u"g"_qs,   u"hi"_qs, u"j"_qs,  u"kl"_qs, u"m"_qs,
                                  u"n"_qs,   u"op"_qs, u"q"_qs,  u"rs"_qs, u"t"_qs,
                                  u"uv"_qs,  u"w"_qs,  u"xy"_qs, u"z"_qs};
// Captions for a 400- or 401-pixel bar: 20 buttons, so 19 letter buttons share the 26 letters,
// about 1.37 each, and the two-letter captions fall at other places.
const QStringList kStatusBarHidden{u"123"_qs, u"a"_qs, u"bc"_qs, u"d"_qs,  u"e"_qs,
                                   u"fg"_qs,  u"h"_qs, u"ij"_qs, u"k"_qs,  u"l"_qs,
                                   u"mn"_qs,  u"o"_qs, u"p"_qs,  u"qr"_qs, u"s"_qs,
                                   u"tu"_qs,  u"v"_qs, u"w"_qs,  u"xy"_qs, u"z"_qs};

// Runs a script of mouse events on the click logic and returns the buttons clicked. Each word is
// an event, a letter and a mouse button (L or R) where it takes one, and the button under the
// pointer (- for none): "m2" move, "x" leave the bar, "pL2" press, "dL2" the second press of a
// double-click, "rL2" release, "n" the buttons made anew.
QList<int> run(AlphabetClicks& clicks, const QString& script)
{
    QList<int> clicked;
    for (const QString& word : script.split(u' ', Qt::SkipEmptyParts)) {
        const QChar event = word.at(0);
        // Only press, double-press and release words carry an L or R, so only for them does the
        // button number start at the third character.
        const bool takesMouseButton = event == u'p' || event == u'd' || event == u'r';
        // Any letter other than R counts as the left button; the value goes unused for m, x and n.
        const Qt::MouseButton mouseButton =
            takesMouseButton && word.at(1) == u'R' ? Qt::RightButton : Qt::LeftButton;
        const QString at = word.mid(takesMouseButton ? 2 : 1);
        // A dash means the pointer is over no button and becomes -1, the value buttonAt returns
        // for gaps.
        const int button = at == u"-"_qs ? -1 : at.toInt();
        if (event == u'm')
            clicks.moved(button);
        else if (event == u'x')
            clicks.left();
        else if (event == u'p' || event == u'd')
            clicks.pressed(mouseButton, button);
        else if (event == u'n')
            clicks.reset();
        else if (const auto done = clicks.released(mouseButton, button))
            clicked.append(*done);
    }
    return clicked;
}

} // namespace

// Qt Test runs each slot named X once per row that X_data adds, and the slot reads the columns of
// that row with QFETCH.
class TestAlphabetLogic : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void buttonRectangles();
    void roundHalfEven_data();
    void roundHalfEven();
    void buttonAt_data();
    void buttonAt();
    void captionRect_data();
    void captionRect();
    void clicks_data();
    void clicks();
    void looks_data();
    void looks();
    void digitKeys();
};

void TestAlphabetLogic::layout_data()
{
    QTest::addColumn<QString>("alphabet");
    QTest::addColumn<int>("height");
    QTest::addColumn<QStringList>("captions");

    // The expected captions agree with cutting the alphabet at roundHalfEven(k × letters / letter
    // buttons). For 26 letters over 18 buttons, 1.44 rounds to 1 and 2.89 to 3, giving a and bc.
    // For the Turkish row, 9 × 29 / 18 = 14.5 rounds to 14.
    QTest::newRow("382, status bar shown") << kLatin << 382 << kStatusBarShown;
    // 398 / 20 leaves 19 buttons; a twentieth button needs its gap as well, so it needs 400.
    QTest::newRow("398: the last gap does not fit") << kLatin << 398 << kStatusBarShown;
    QTest::newRow("399") << kLatin << 399 << kStatusBarShown;
    QTest::newRow("400: twenty buttons with their gaps") << kLatin << 400 << kStatusBarHidden;
    QTest::newRow("401, status bar hidden") << kLatin << 401 << kStatusBarHidden;
    // 17 is less than one button's 18 pixels, and 19 holds a button but not its gap of 2, so both
    // heights lay out nothing.
    QTest::newRow("lower than a button") << kLatin << 17 << QStringList();
    QTest::newRow("a button without its gap") << kLatin << 19 << QStringList();
    // 20 holds exactly one button, the 123 button; with no letter button, no letter is shown.
    QTest::newRow("one button") << kLatin << 20 << QStringList{u"123"_qs};
    // 40 holds two buttons, so the single letter button takes all 26 letters as its caption.
    QTest::newRow("one letter button takes all") << kLatin << 40 << QStringList{u"123"_qs, kLatin};
    // 1.5 letters a button: the halves go to the even neighbour, 0 and then 2.
    QTest::newRow("halves to even")
        << u"abcdef"_qs << 100 << QStringList{u"123"_qs, u"a"_qs, u"bc"_qs, u"d"_qs, u"ef"_qs};
    // Three letters give only four buttons even though 382 pixels have room for 19, so no letter
    // button is left empty.
    QTest::newRow("fewer letters than buttons")
        << u"abc"_qs << 382 << QStringList{u"123"_qs, u"a"_qs, u"b"_qs, u"c"_qs};
    // A null alphabet still gives the 123 button on its own.
    QTest::newRow("no letters") << QString() << 382 << QStringList{u"123"_qs};
    // 29 letters over 18 buttons; the ninth letter button meets a half.
    QTest::newRow("Turkish alphabet")
        << u"abcçdefgğhıijklmnoöprsştuüvyz"_qs << 382
        << QStringList{u"123"_qs, u"ab"_qs, u"c"_qs,  u"çd"_qs, u"e"_qs,  u"fg"_qs, u"ğh"_qs,
                       u"ı"_qs,   u"ij"_qs, u"k"_qs,  u"lm"_qs, u"no"_qs, u"ö"_qs,  u"pr"_qs,
                       u"sş"_qs,  u"t"_qs,  u"uü"_qs, u"v"_qs,  u"yz"_qs};
}

void TestAlphabetLogic::layout()
{
    QFETCH(QString, alphabet);
    QFETCH(int, height);
    QFETCH(QStringList, captions);

    // Every layout row uses a bar 25 pixels wide; only the height changes.
    const auto buttons = AlphabetIndex::layout(barSettings(alphabet), QSize(25, height));
    QCOMPARE(::captions(buttons), captions);
    // An empty layout has no indices or letters to check.
    if (buttons.empty())
        return;
    // The letter buttons share out the whole alphabet, in order; indices count from 1.
    QString letters;
    // Only the first button has empty letters despite its 123 caption. Each letter button's
    // letters equal its caption, and joined in order they give back the alphabet.
    for (size_t i = 0; i < buttons.size(); ++i) {
        QCOMPARE(buttons[i].index, int(i) + 1);
        QCOMPARE(buttons[i].letters, i == 0 ? QString() : buttons[i].caption);
        letters += buttons[i].letters;
    }
    // With no letter button there is nobody to hand the letters to.
    QCOMPARE(letters, buttons.size() > 1 ? alphabet : QString());
}

void TestAlphabetLogic::buttonRectangles()
{
    // Button i sits at y = 20 × i with the full bar width of 25 and a height of 18. The 19th
    // button therefore ends at 18 × 20 + 18 = 378, leaving 4 of the 382 pixels unused.
    const auto shown = AlphabetIndex::layout(barSettings(), QSize(25, 382));
    QCOMPARE(shown.size(), size_t(19));
    for (size_t i = 0; i < shown.size(); ++i)
        QCOMPARE(shown[i].rect, QRect(0, 20 * int(i), 25, 18));
    QCOMPARE(shown.back().rect.bottom() + 1, 378);
    // At 401 pixels the 20 buttons end at 19 × 20 + 18 = 398.
    QCOMPARE(AlphabetIndex::layout(barSettings(), QSize(25, 401)).back().rect.bottom() + 1, 398);

    // Half the border lies above and left of the buttons; the buttons are counted below it, so
    // 101 pixels hold four.
    const auto bordered = AlphabetIndex::layout(barSettings(u"abcdef"_qs, 5), QSize(25, 101));
    // Six letters over three letter buttons split exactly, two letters each.
    QCOMPARE(captions(bordered), (QStringList{u"123"_qs, u"ab"_qs, u"cd"_qs, u"ef"_qs}));
    // The width of 20 is the bar's 25 less the whole border of 5, and the button tops step by 20
    // from 2: 2, 22, 42, 62.
    QCOMPARE(bordered.front().rect, QRect(2, 2, 20, 18));
    QCOMPARE(bordered.back().rect, QRect(2, 62, 20, 18));
}

void TestAlphabetLogic::roundHalfEven_data()
{
    // Ties go to the even neighbour on both sides of zero, so -0.5 gives 0 and -1.5 gives -2;
    // every other value goes to the nearest whole number.
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("-0.5") << -0.5 << 0;
    QTest::newRow("-1.5") << -1.5 << -2;
    QTest::newRow("below a half") << 0.49 << 0;
    QTest::newRow("above a half") << 0.51 << 1;
    QTest::newRow("small negative") << -0.053 << 0;
    QTest::newRow("negative above a half") << -0.6 << -1;
    QTest::newRow("whole") << 3.0 << 3;
}

void TestAlphabetLogic::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(AlphabetIndex::roundHalfEven(value), rounded);
}

void TestAlphabetLogic::buttonAt_data()
{
    // Points are tested against the 382-pixel layout, where button i covers x 0 to 24 and y 20i to
    // 20i + 17. The result is the button's position in the vector, counted from 0. It is -1 for a
    // gap, for the space below the last button and for the column right of the bar.
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("button");
    QTest::newRow("top left corner") << QPoint(0, 0) << 0;
    QTest::newRow("last row of the first button") << QPoint(24, 17) << 0;
    QTest::newRow("gap") << QPoint(10, 18) << -1;
    QTest::newRow("second gap row") << QPoint(10, 19) << -1;
    QTest::newRow("second button") << QPoint(10, 20) << 1;
    // 377 is the last row of button 18, which covers y 360 to 377.
    QTest::newRow("last button") << QPoint(12, 377) << 18;
    QTest::newRow("space below the last button") << QPoint(12, 379) << -1;
    QTest::newRow("right of the bar") << QPoint(25, 5) << -1;
}

void TestAlphabetLogic::buttonAt()
{
    QFETCH(QPoint, point);
    QFETCH(int, button);
    const auto buttons = AlphabetIndex::layout(barSettings(), QSize(25, 382));
    QCOMPARE(AlphabetIndex::buttonAt(buttons, point), button);
}

void TestAlphabetLogic::captionRect_data()
{
    // The expected rectangles agree with centring the text in the area inset by 3 on each side,
    // using C++ division, which truncates toward zero. (12 − 13) / 2 = 0 keeps the top at 23, (12
    // − 15) / 2 = −1 lifts it to 22, and (19 − 23) / 2 = −2 puts the too-wide caption at x = 1.
    QTest::addColumn<QRect>("button");
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<QRect>("caption");

    // The inset area of (0, 20, 25, 18) is (3, 23, 19, 12).
    QTest::newRow("narrow, lower") << QRect(0, 20, 25, 18) << 7 << 10 << QRect(9, 24, 7, 10);
    QTest::newRow("a line one higher than the area")
        << QRect(0, 20, 25, 18) << 7 << 13 << QRect(9, 23, 7, 13);
    QTest::newRow("a line three higher") << QRect(0, 20, 25, 18) << 6 << 15 << QRect(9, 22, 6, 15);
    QTest::newRow("wider than the area") << QRect(0, 0, 25, 18) << 23 << 12 << QRect(1, 3, 23, 12);
    QTest::newRow("bordered") << QRect(2, 2, 20, 18) << 8 << 12 << QRect(8, 5, 8, 12);
}

void TestAlphabetLogic::captionRect()
{
    QFETCH(QRect, button);
    QFETCH(int, textWidth);
    QFETCH(int, lineHeight);
    QFETCH(QRect, caption);
    // The inset of 3 is passed in here; it does not come from the bar settings.
    QCOMPARE(AlphabetIndex::captionRect(button, 3, textWidth, lineHeight), caption);
}

void TestAlphabetLogic::clicks_data()
{
    // A click is reported only for a left press and a left release on the same button, with no
    // reset in between. Moving away and coming back before the release still counts.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QList<int>>("clicked");

    QTest::newRow("press and release on one button") << u"m1 pL1 rL1"_qs << QList<int>{1};
    QTest::newRow("release on another button") << u"pL1 m2 rL2"_qs << QList<int>();
    QTest::newRow("release in a gap") << u"pL1 m- rL-"_qs << QList<int>();
    QTest::newRow("press in a gap") << u"pL- m1 rL1"_qs << QList<int>();
    QTest::newRow("out and back before the release") << u"pL3 m4 m- m3 rL3"_qs << QList<int>{3};
    QTest::newRow("right button") << u"pR1 rR1"_qs << QList<int>();
    // A right press and release in the middle of a held left click neither clicks nor cancels the
    // left click.
    QTest::newRow("right button between") << u"pL2 pR2 rR2 rL2"_qs << QList<int>{2};
    QTest::newRow("release without a press") << u"rL1"_qs << QList<int>();
    QTest::newRow("double-click counts twice") << u"pL2 rL2 dL2 rL2"_qs << QList<int>{2, 2};
    QTest::newRow("two buttons") << u"pL0 rL0 pL5 rL5"_qs << QList<int>{0, 5};
    // reset drops the held press, so the release after it clicks nothing.
    QTest::newRow("the buttons made anew while held") << u"pL1 n rL1"_qs << QList<int>();
}

void TestAlphabetLogic::clicks()
{
    QFETCH(QString, script);
    QFETCH(QList<int>, clicked);
    // A fresh object for each row, so no hover or press carries over from another row.
    AlphabetClicks logic;
    QCOMPARE(run(logic, script), clicked);
}

void TestAlphabetLogic::looks_data()
{
    using Look = AlphabetClicks::Look;
    // Hot marks the button under the pointer, and Pressed marks a button held with the left button
    // while the pointer is on it. While button 1 is held, the button under the pointer stays
    // Normal. A right press only marks its button as pointed at.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QList<Look>>("looks"); // of buttons 0, 1 and 2

    QTest::newRow("nothing") << QString() << QList<Look>{Look::Normal, Look::Normal, Look::Normal};
    QTest::newRow("pointer over") << u"m1"_qs << QList<Look>{Look::Normal, Look::Hot, Look::Normal};
    QTest::newRow("pointer moved on")
        << u"m1 m2"_qs << QList<Look>{Look::Normal, Look::Normal, Look::Hot};
    QTest::newRow("pointer left") << u"m1 x"_qs
                                  << QList<Look>{Look::Normal, Look::Normal, Look::Normal};
    QTest::newRow("pressed") << u"m1 pL1"_qs
                             << QList<Look>{Look::Normal, Look::Pressed, Look::Normal};
    QTest::newRow("held and moved off")
        << u"pL1 m2"_qs << QList<Look>{Look::Normal, Look::Normal, Look::Normal};
    QTest::newRow("held and back")
        << u"pL1 m2 m1"_qs << QList<Look>{Look::Normal, Look::Pressed, Look::Normal};
    QTest::newRow("released") << u"pL1 rL1"_qs
                              << QList<Look>{Look::Normal, Look::Hot, Look::Normal};
    QTest::newRow("released on another")
        << u"pL1 m2 rL2"_qs << QList<Look>{Look::Normal, Look::Normal, Look::Hot};
    QTest::newRow("right button pressed")
        << u"pR0"_qs << QList<Look>{Look::Hot, Look::Normal, Look::Normal};
    QTest::newRow("made anew") << u"m1 pL1 n"_qs
                               << QList<Look>{Look::Normal, Look::Normal, Look::Normal};
}

void TestAlphabetLogic::looks()
{
    QFETCH(QString, script);
    QFETCH(QList<AlphabetClicks::Look>, looks);
    AlphabetClicks logic;
    run(logic, script);
    // Only the buttons listed in the row are compared.
    for (int button = 0; button < int(looks.size()); ++button)
        QCOMPARE(logic.look(button), looks[button]);
}

void TestAlphabetLogic::digitKeys()
{
    // The ten digit keys, 0 to 9 in order.
    QCOMPARE(AlphabetIndex::digitKeys(),
             (QStringList{u"0"_qs, u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"7"_qs,
                          u"8"_qs, u"9"_qs}));
}

// QTEST_APPLESS_MAIN runs the slots without creating an application object; no widget is made
// here.
QTEST_APPLESS_MAIN(TestAlphabetLogic)
#include "tst_alphabetlogic.moc"
