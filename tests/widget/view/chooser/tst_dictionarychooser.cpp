/*
 * Drives a DictionaryChooser placed in a small window through keys, mouse events and accessibility
 * queries, and checks its caption, its highlighted tree node, the popup's geometry and the icon
 * drawn in the field. init() builds a fresh Form for each test, shows it at (50, 50) with the
 * chooser focused, and cleanup() deletes it, so no popup, expansion or caption state leaks from
 * one test into the next. The helpers reach the popup and the ChooserState through the chooser,
 * find rows by caption in the state's tree, turn rows into points in the popup's viewport, and
 * deliver hover moves straight to that viewport. initTestCase installs the chooser's and the
 * tree's accessibility factories once, before any test queries an interface.
 */
#include "richtext/ReadableColour.h"
#include "tests/support/DarkPalette.h"
#include "view/chooser/ChooserPopup.h"
#include "view/chooser/ChooserState.h"
#include "view/chooser/ChooserTreeAccessible.h"
#include "view/chooser/ChooserTreeLayout.h"
#include "view/chooser/DictionaryChooser.h"
#include "view/chooser/DictionaryChooserAccessible.h"
#include "widgets/ImageList.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The caption the Form starts with and the one every cancelled change must restore; the first
// opening is expected to find it on the third row.
const QString kDefault = u"Türkçe - İngilizce"_qs;

// Picture i of the test strip is one plain colour of its own.
QColor imageColour(int index)
{
    // Hue steps of 12 degrees over 360 give 30 distinct hues, one for each picture of the strip:
    // index 23 gives hue 276 and index 24 gives 288, so a single sampled pixel tells which picture
    // was drawn.
    return QColor::fromHsv((index * 12) % 360, 255, 200);
}

QPixmap colourStrip()
{
    // Thirty 16 x 16 pictures side by side, 480 pixels wide; picture i fills the columns from i *
    // 16 to i * 16 + 15.
    QPixmap strip(30 * 16, 16);
    QPainter painter(&strip);
    for (int i = 0; i < 30; ++i)
        painter.fillRect(i * 16, 0, 16, 16, imageColour(i));
    return strip;
}

// A window like the search panel: the chooser at (6, 7), 405 x 21, a control that takes the focus
// below it, and the panel's background that takes none.
class Form : public QWidget {
public:
    // Geometry here is fixed because the tests press at literal points: (450, 90) lies on the
    // panel, clear of the chooser (6..410, 7..27) and of the line edit (6..205, 40..59).
    Form()
    {
        resize(500, 120);
        panel = new QWidget(this);
        // The form is resized first, so rect() is already 500 x 120 and the panel covers the whole
        // window.
        panel->setGeometry(rect());
        chooser = new DictionaryChooser(panel);
        chooser->setGeometry(6, 7, 405, 21);
        // The popup's accessible tree reports this same name, as the first test checks.
        chooser->setAccessibleName(u"Sözlük"_qs);
        other = new QLineEdit(panel);
        other->setGeometry(6, 40, 200, 20);
        // The strip is loaded before the chooser is given the list, and the caption is set last,
        // so the field starts with kDefault and its picture.
        images.loadStrip(colourStrip());
        chooser->setImages(&images);
        chooser->setCaption(kDefault);
    }

    // Child widgets owned by their Qt parents and deleted with the form; these pointers do not own
    // them.
    QWidget* panel;
    DictionaryChooser* chooser;
    QLineEdit* other;
    ImageList images;
};

} // namespace

// The dictionary chooser on the screen: opening, the popup's rows, keys, the mouse in the field
// and the popup, the ways of closing, and what screen readers read of it.
class TestDictionaryChooser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstOpeningHighlightsTheDefaultOnTheThirdRow();
    void arrowsChangeTheCaptionAtOnceAndEscapeRestoresIt();
    void hoverThenClosingLeavesTheCaption_data();
    void hoverThenClosingLeavesTheCaption();
    void pageDownMovesTwentyTwoRows();
    void clickingAGroupChoosesIt();
    void iconFollowsTheCaption_data();
    void iconFollowsTheCaption();
    void focusedLook();
    void focusedCaptionInTheHighlightedTextColour();
    void pressOutside_data();
    void pressOutside();
    void tabClosesWithAcceptAndMovesOn();
    void movingTheWindowClosesWithAccept();
    void plusMinusBoxTogglesAndKeepsThePopupOpen();
    void pressOnTheArrowAndDragOntoThePopupChooses();
    void pressOnTheFieldOpensAfterThePress();
    void popupPlacementNearScreenEdges_data();
    void popupPlacementNearScreenEdges();
    void openPopupKeepsItsWidth_data();
    void openPopupKeepsItsWidth();
    void hintShowsCutOffCaptions();
    void typedCharactersComplete();

private:
    ChooserPopup* popup() const { return m_form->chooser->popup(); }
    ChooserState* state() const { return m_form->chooser->state(); }
    // Scans every node in order and returns the visible row of the first whose caption matches
    // exactly (case-sensitive), or -1 when none does.
    int rowOfCaption(const QString& caption) const;
    // A point in the popup viewport's coordinates: x as given, y at the vertical centre of the
    // row's rectangle.
    QPoint rowPoint(int row, int x = 120) const;
    void hover(int row, int x = 120);
    void open();
    QRgb iconPixel() const;

    Form* m_form = nullptr;
};

void TestDictionaryChooser::initTestCase()
{
    // Both factories must be in place before the first queryAccessibleInterface call, or the plain
    // widget interfaces would be returned instead.
    QAccessible::installFactory(DictionaryChooserAccessible::factory);
    QAccessible::installFactory(ChooserTreeAccessible::factory);
}

void TestDictionaryChooser::init()
{
    m_form = new Form;
    m_form->move(50, 50);
    m_form->show();
    // Keys and focus checks below need the form to be the active window; a window that never
    // activates fails the test here.
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    m_form->chooser->setFocus();
    // setFocus takes effect through the event loop, so the check is retried until focus arrives.
    QTRY_VERIFY(m_form->chooser->hasFocus());
}

void TestDictionaryChooser::cleanup()
{
    // Deleting the form deletes the chooser and its popup too, so each test starts closed and
    // unexpanded.
    delete m_form;
    m_form = nullptr;
}

int TestDictionaryChooser::rowOfCaption(const QString& caption) const
{
    const ChooserTree& tree = state()->tree();
    for (int i = 0; i < tree.count(); ++i) {
        if (tree.node(i).caption == caption)
            return tree.rowOf(i);
    }
    return -1;
}

QPoint TestDictionaryChooser::rowPoint(int row, int x) const
{
    return {x, popup()->rowRect(row).center().y()};
}

void TestDictionaryChooser::hover(int row, int x)
{
    // Pointer moves without a button, delivered to the popup's tree as the window system does.
    const QPoint at = rowPoint(row, x);
    // Both the local point and its global mapping are given, so the tree can use whichever it
    // reads.
    QMouseEvent move(QEvent::MouseMove, at, popup()->viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers synchronously, so the highlight has already followed the pointer when
    // hover returns.
    QApplication::sendEvent(popup()->viewport(), &move);
}

void TestDictionaryChooser::open()
{
    // F4 on the focused field opens the popup; every test that uses this helper expects it visible
    // afterwards.
    QTest::keyClick(m_form->chooser, Qt::Key_F4);
    QVERIFY(popup()->isVisible());
}

QRgb TestDictionaryChooser::iconPixel() const
{
    // Samples (11, 11) of the field's rendering; each picture of the strip is one plain colour, so
    // the pixel equals the colour of whichever picture the field drew there.
    return m_form->chooser->grab().toImage().pixel(3 + 8, 3 + 8);
}

void TestDictionaryChooser::firstOpeningHighlightsTheDefaultOnTheThirdRow()
{
    DictionaryChooser* chooser = m_form->chooser;
    QSignalSpy dropDown(chooser, &DictionaryChooser::aboutToShowPopup);
    QSignalSpy afterDropDown(chooser, &DictionaryChooser::popupShown);
    // Nothing is highlighted before the first opening.
    QCOMPARE(state()->highlighted(), -1);
    open();
    QCOMPARE(dropDown.count(), 1);
    QCOMPARE(afterDropDown.count(), 1);
    QVERIFY(chooser->isDroppedDown());
    QCOMPARE(state()->tree().node(state()->highlighted()).caption, kDefault);
    // The default's node sits on visible row 2, the third row, and with topRow 0 it is also the
    // third row shown.
    QCOMPARE(state()->tree().rowOf(state()->highlighted()), 2);
    QCOMPARE(popup()->topRow(), 0);
    // 21 rows, the field's width, right below the field.
    const int rowHeight = popup()->rowHeight();
    // Width 405 and left edge match the field; the top is the field's bottom (y 21 in its
    // coordinates); the height is 21 rows plus 2 pixels, e.g. 21 * 16 + 2 = 338 for 16-pixel rows.
    QCOMPARE(popup()->geometry(),
             QRect(chooser->mapToGlobal(QPoint(0, 21)), QSize(405, 21 * rowHeight + 2)));
    QCOMPARE(popup()->pageRows(), 21);
    QCOMPARE(popup()->shownRowCount(), 21);
    // Shown without taking the activation or the focus; a platform that activates it anyway
    // gets the activation handed back.
    QVERIFY(popup()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // Lets any activation the window system hands the popup arrive first, so the checks below see
    // the hand-back rather than the state before it.
    QCoreApplication::processEvents();
    QTRY_COMPARE(QApplication::activeWindow(), m_form);
    QVERIFY(popup()->isVisible());
    QTRY_VERIFY(chooser->hasFocus());

    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(chooser);
    QCOMPARE(field->role(), QAccessible::ComboBox);
    QVERIFY(field->state().expanded);
    QCOMPARE(field->text(QAccessible::Value), kDefault);
    QCOMPARE(field->textInterface()->text(0, field->textInterface()->characterCount()), kDefault);
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(popup());
    QCOMPARE(tree->role(), QAccessible::Tree);
    QCOMPARE(tree->text(QAccessible::Name), u"Sözlük"_qs);
    // The tree exposes only the 21 rows shown, not every row of the tree.
    QCOMPARE(tree->childCount(), 21);
    QAccessibleInterface* row = tree->child(2);
    QCOMPARE(row->role(), QAccessible::TreeItem);
    QCOMPARE(row->text(QAccessible::Name), kDefault);
    QVERIFY(row->state().selected);
    QVERIFY(!tree->child(3)->state().selected);
    // Row 1 is the expanded parent above the default's row.
    QVERIFY(tree->child(1)->state().expanded);
    QCOMPARE(tree->indexOfChild(row), 2);
    QCOMPARE(row->parent(), tree);
    const QRect rowOnScreen = row->rect();
    // With topRow 0, row 2's top is at 2 * rowHeight in the viewport, mapped to the screen.
    QCOMPARE(rowOnScreen.topLeft(), popup()->viewport()->mapToGlobal(QPoint(0, 2 * rowHeight)));
    QCOMPARE(tree->childAt(rowOnScreen.center().x(), rowOnScreen.center().y()), row);

    QTest::keyClick(chooser, Qt::Key_Escape);
    QVERIFY(!popup()->isVisible());
    QVERIFY(field->state().collapsed);
    // A closed popup exposes no rows.
    QCOMPARE(tree->childCount(), 0);
}

void TestDictionaryChooser::arrowsChangeTheCaptionAtOnceAndEscapeRestoresIt()
{
    DictionaryChooser* chooser = m_form->chooser;
    QSignalSpy selectionChange(chooser, &DictionaryChooser::selectionChanged);
    QSignalSpy change(chooser, &DictionaryChooser::changed);
    QSignalSpy closeUp(chooser, &DictionaryChooser::popupClosed);
    // Alt+Down opens the popup like F4.
    QTest::keyClick(chooser, Qt::Key_Down, Qt::AltModifier);
    QVERIFY(popup()->isVisible());
    QTest::keyClick(chooser, Qt::Key_Down);
    // Each Down moves the highlight one row and copies the new caption into the field immediately,
    // so selectionChanged and changed each fire once per step: two steps, two signals each.
    QCOMPARE(chooser->caption(), u"İngilizce - Türkçe"_qs);
    QTest::keyClick(chooser, Qt::Key_Down);
    QCOMPARE(chooser->caption(), u"Osmanlıca - Türkçe"_qs);
    QCOMPARE(selectionChange.count(), 2);
    QCOMPARE(change.count(), 2);
    QVERIFY(chooser->isModified());
    QTest::keyClick(chooser, Qt::Key_Escape);
    QVERIFY(!popup()->isVisible());
    QCOMPARE(chooser->caption(), kDefault);
    QCOMPARE(state()->tree().node(state()->highlighted()).caption, kDefault);
    QCOMPARE(closeUp.count(), 1);
    // The closing signal's argument is false for a cancel; accepting paths in other tests pass
    // true.
    QCOMPARE(closeUp.at(0).at(0).toBool(), false);
}

void TestDictionaryChooser::hoverThenClosingLeavesTheCaption_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << u"escape"_qs;
    QTest::newRow("Enter") << u"enter"_qs;
    QTest::newRow("press on the panel's background") << u"panel"_qs;
    QTest::newRow("press on the field") << u"field"_qs;
}

// Each data row closes the popup by a different route after a hover; all of them must leave the
// caption unchanged, because hover only highlights and never copies the caption.
void TestDictionaryChooser::hoverThenClosingLeavesTheCaption()
{
    QFETCH(QString, how);
    DictionaryChooser* chooser = m_form->chooser;
    open();
    const int tarvenik = rowOfCaption(u"Tarvenik"_qs);
    // Two moves, the first onto the row above, bring the pointer onto Tarvenik as a pointer
    // sliding down would.
    hover(tarvenik - 1);
    hover(tarvenik);
    QCOMPARE(state()->tree().node(state()->highlighted()).caption, u"Tarvenik"_qs);
    // Hovering moves the highlight but leaves the field's caption alone.
    QCOMPARE(chooser->caption(), kDefault);
    if (how == u"escape")
        QTest::keyClick(chooser, Qt::Key_Escape);
    else if (how == u"enter")
        QTest::keyClick(chooser, Qt::Key_Return);
    else if (how == u"panel")
        QTest::mouseClick(m_form->panel, Qt::LeftButton, {}, QPoint(450, 90));
    else
        QTest::mouseClick(chooser, Qt::LeftButton, {}, QPoint(100, 10));
    QVERIFY(!popup()->isVisible());
    QCOMPARE(chooser->caption(), kDefault);
    // After closing, the highlight returns to the node of the caption in the field.
    QCOMPARE(state()->tree().node(state()->highlighted()).caption, kDefault);
    QVERIFY(!chooser->isModified());
}

void TestDictionaryChooser::pageDownMovesTwentyTwoRows()
{
    open();
    QTest::keyClick(m_form->chooser, Qt::Key_PageDown);
    // PageDown moves 22 rows, one more than the 21 shown: from row 2 to row 24.
    QCOMPARE(state()->tree().rowOf(state()->highlighted()), 2 + 22);
    // The highlighted row is scrolled into view, as the last row shown.
    QCOMPARE(popup()->topRow(), 24 - 21 + 1);
    QCOMPARE(m_form->chooser->caption(), u"COĞRAFYA"_qs);
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(popup());
    // Accessible children count from the top shown row, so row 24 is child 24 - 4 = 20.
    QCOMPARE(tree->child(20)->text(QAccessible::Name), u"COĞRAFYA"_qs);
    QVERIFY(tree->child(20)->state().selected);
}

void TestDictionaryChooser::clickingAGroupChoosesIt()
{
    DictionaryChooser* chooser = m_form->chooser;
    QSignalSpy closeUp(chooser, &DictionaryChooser::popupClosed);
    // Before the click the default leaf shows picture 24; after choosing the group it shows
    // picture 23.
    QCOMPARE(iconPixel(), imageColour(24).rgb());
    open();
    QTest::mouseClick(popup()->viewport(), Qt::LeftButton, {},
                      rowPoint(rowOfCaption(u"TERİMLER"_qs)));
    QVERIFY(!popup()->isVisible());
    QCOMPARE(chooser->caption(), u"TERİMLER"_qs);
    QCOMPARE(closeUp.count(), 1);
    // true marks a close that accepted the highlighted node.
    QCOMPARE(closeUp.at(0).at(0).toBool(), true);
    QCOMPARE(iconPixel(), imageColour(23).rgb());
}

void TestDictionaryChooser::iconFollowsTheCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("image");
    // Root, group and leaf nodes draw pictures 22, 23 and 24; the caption matches nodes regardless
    // of letter case; a caption with no node draws no picture, leaving the field's Base colour at
    // the sampled pixel.
    QTest::newRow("root") << u"TÜM KAVRELLER"_qs << 22;
    QTest::newRow("group") << u"TARİH"_qs << 23;
    QTest::newRow("leaf") << u"Tarvenik"_qs << 24;
    QTest::newRow("leaf in other letter case") << u"tarvenik"_qs << 24;
    QTest::newRow("no node's caption") << u"Yok Böyle"_qs << -1;
}

void TestDictionaryChooser::iconFollowsTheCaption()
{
    QFETCH(QString, caption);
    QFETCH(int, image);
    // Focus is moved away first because the focused field is filled with the highlight (see
    // focusedLook), which would hide the Base colour the last data row expects.
    m_form->other->setFocus();
    QTRY_VERIFY(m_form->other->hasFocus());
    m_form->chooser->setCaption(caption);
    // The caption is kept as given even when no node has it.
    QCOMPARE(m_form->chooser->caption(), caption);
    QCOMPARE(iconPixel(), image >= 0 ? imageColour(image).rgb()
                                     : m_form->chooser->palette().color(QPalette::Base).rgb());
}

void TestDictionaryChooser::focusedLook()
{
    DictionaryChooser* chooser = m_form->chooser;
    const QPalette& palette = chooser->palette();
    // Right of the caption, left of the arrow button.
    const QPoint blank(300, 10);
    // The highlight, darkened as far as its white text needs to read on it.
    const QColor highlight = RichText::readableHighlight(palette);
    // Guards the premise: the highlight the field paints must give its highlighted text the
    // readable contrast.
    QVERIFY(RichText::contrastRatio(palette.color(QPalette::HighlightedText), highlight) >=
            RichText::ReadableContrast);
    // A focused field fills its background with that highlight; unfocused, with the palette's
    // Base.
    QCOMPARE(chooser->grab().toImage().pixelColor(blank), highlight);
    m_form->other->setFocus();
    QTRY_VERIFY(!chooser->hasFocus());
    QCOMPARE(chooser->grab().toImage().pixelColor(blank), palette.color(QPalette::Base));
}

// The focused caption on the highlight is drawn in the highlighted text's colour, which the
// palette pairs with it: the background's colour does not read on a dark palette's highlight.
void TestDictionaryChooser::focusedCaptionInTheHighlightedTextColour()
{
    DictionaryChooser* chooser = m_form->chooser;
    chooser->setPalette(darkPalette());
    const QColor highlight = RichText::readableHighlight(chooser->palette());
    // Only the left 200 pixels, the part that holds the icon and the caption.
    const QImage picture =
        chooser->grab(QRect(QPoint(0, 0), QSize(200, chooser->height()))).toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    QVERIFY(colours.contains(highlight.rgb()));
    QVERIFY(colours.contains(chooser->palette().color(QPalette::HighlightedText).rgb()));
    // No pixel may be in Base, so the caption cannot be drawn in the background's colour on the
    // highlight.
    QVERIFY(!colours.contains(chooser->palette().color(QPalette::Base).rgb()));
}

void TestDictionaryChooser::pressOutside_data()
{
    QTest::addColumn<bool>("onControl");
    // A press on the panel, which takes no focus, cancels and restores the caption; a press on the
    // line edit accepts the highlighted caption and moves the focus there.
    QTest::newRow("panel's background cancels") << false;
    QTest::newRow("control that takes the focus accepts") << true;
}

void TestDictionaryChooser::pressOutside()
{
    QFETCH(bool, onControl);
    DictionaryChooser* chooser = m_form->chooser;
    QSignalSpy closeUp(chooser, &DictionaryChooser::popupClosed);
    open();
    // One Down before the press makes cancel and accept give different captions.
    QTest::keyClick(chooser, Qt::Key_Down);
    QCOMPARE(chooser->caption(), u"İngilizce - Türkçe"_qs);
    if (onControl)
        QTest::mouseClick(m_form->other, Qt::LeftButton);
    else
        QTest::mouseClick(m_form->panel, Qt::LeftButton, {}, QPoint(450, 90));
    QVERIFY(!popup()->isVisible());
    QCOMPARE(closeUp.count(), 1);
    QCOMPARE(closeUp.at(0).at(0).toBool(), onControl);
    QCOMPARE(chooser->caption(), onControl ? u"İngilizce - Türkçe"_qs : kDefault);
    if (onControl)
        QTRY_VERIFY(m_form->other->hasFocus());
    else
        QVERIFY(chooser->hasFocus());
}

void TestDictionaryChooser::tabClosesWithAcceptAndMovesOn()
{
    DictionaryChooser* chooser = m_form->chooser;
    open();
    QTest::keyClick(chooser, Qt::Key_Down);
    // Tab accepts the caption the Down put in, closes the popup and passes focus on to the line
    // edit.
    QTest::keyClick(chooser, Qt::Key_Tab);
    QVERIFY(!popup()->isVisible());
    QCOMPARE(chooser->caption(), u"İngilizce - Türkçe"_qs);
    QTRY_VERIFY(m_form->other->hasFocus());
}

void TestDictionaryChooser::movingTheWindowClosesWithAccept()
{
    DictionaryChooser* chooser = m_form->chooser;
    QSignalSpy closeUp(chooser, &DictionaryChooser::popupClosed);
    open();
    QTest::keyClick(chooser, Qt::Key_Down);
    // Moving the window closes the popup with an accept; the close may come through later events,
    // hence the retried check.
    m_form->move(m_form->pos() + QPoint(30, 20));
    QTRY_VERIFY(!popup()->isVisible());
    QCOMPARE(closeUp.count(), 1);
    QCOMPARE(closeUp.at(0).at(0).toBool(), true);
    QCOMPARE(chooser->caption(), u"İngilizce - Türkçe"_qs);
}

void TestDictionaryChooser::plusMinusBoxTogglesAndKeepsThePopupOpen()
{
    open();
    const int row = rowOfCaption(u"KAVRELLER"_qs);
    const QPoint box =
        ChooserTreeLayout::boxRect(1, popup()->rowRect(row).top(), popup()->rowHeight()).center();
    QTest::mouseClick(popup()->viewport(), Qt::LeftButton, {}, box);
    QVERIFY(popup()->isVisible());
    // Collapsing KAVRELLER hides four rows: the tree's 53 visible rows become 49.
    QCOMPARE(int(state()->tree().visibleRows().size()), 53 - 4);
    QCOMPARE(m_form->chooser->caption(), kDefault);
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(popup());
    QVERIFY(tree->child(1)->state().collapsed);
    // With its children hidden, TERİMLER moves up to row 2.
    QCOMPARE(tree->child(2)->text(QAccessible::Name), u"TERİMLER"_qs);
    QTest::mouseClick(popup()->viewport(), Qt::LeftButton, {}, box);
    QCOMPARE(int(state()->tree().visibleRows().size()), 53);
    // A third click collapses it again; after Escape the next opening shows all 53 rows once more.
    QTest::mouseClick(popup()->viewport(), Qt::LeftButton, {}, box);
    QTest::keyClick(m_form->chooser, Qt::Key_Escape);
    QCOMPARE(m_form->chooser->caption(), kDefault);
    open();
    QCOMPARE(int(state()->tree().visibleRows().size()), 53);
}

void TestDictionaryChooser::pressOnTheArrowAndDragOntoThePopupChooses()
{
    DictionaryChooser* chooser = m_form->chooser;
    // The press on the arrow button opens the popup at once, and the moves and release that follow
    // go to the field.
    QTest::mousePress(chooser, Qt::LeftButton, {}, chooser->arrowButtonRect().center());
    // Opened on the press.
    QVERIFY(popup()->isVisible());
    const int tarvenik = rowOfCaption(u"Tarvenik"_qs);
    const auto onField = [&](int row) {
        // Maps a popup row's point to the field's coordinates through global coordinates, so moves
        // sent to the field land on that row.
        return chooser->mapFromGlobal(popup()->viewport()->mapToGlobal(rowPoint(row)));
    };
    QTest::mouseMove(chooser, onField(tarvenik - 1));
    QTest::mouseMove(chooser, onField(tarvenik));
    QCOMPARE(state()->tree().node(state()->highlighted()).caption, u"Tarvenik"_qs);
    QCOMPARE(chooser->caption(), kDefault);
    // Releasing over a row after the drag chooses it and closes the popup.
    QTest::mouseRelease(chooser, Qt::LeftButton, {}, onField(tarvenik));
    QVERIFY(!popup()->isVisible());
    QCOMPARE(chooser->caption(), u"Tarvenik"_qs);
}

void TestDictionaryChooser::pressOnTheFieldOpensAfterThePress()
{
    DictionaryChooser* chooser = m_form->chooser;
    QTest::mousePress(chooser, Qt::LeftButton, {}, QPoint(100, 10));
    // A press on the field itself does not open synchronously: the popup appears only after the
    // press has returned.
    QVERIFY(!popup()->isVisible());
    QTRY_VERIFY(popup()->isVisible());
    // The form keeps the activation while the popup opens.
    QTRY_COMPARE(QApplication::activeWindow(), m_form);
    QTest::mouseRelease(chooser, Qt::LeftButton, {}, QPoint(100, 10));
    // A release on the field chooses nothing; the popup stays.
    QVERIFY(popup()->isVisible());
    QCOMPARE(chooser->caption(), kDefault);
}

void TestDictionaryChooser::popupPlacementNearScreenEdges_data()
{
    QTest::addColumn<bool>("nearRight");
    QTest::addColumn<bool>("nearBottom");
    QTest::newRow("near the bottom: above the field") << false << true;
    QTest::newRow("near the right edge: right edges aligned") << true << false;
    QTest::newRow("near both") << true << true;
}

void TestDictionaryChooser::popupPlacementNearScreenEdges()
{
    QFETCH(bool, nearRight);
    QFETCH(bool, nearBottom);
    DictionaryChooser* chooser = m_form->chooser;
    // A narrower field lets the popup, which keeps the width its rows need, stick out on the right.
    chooser->resize(200, 21);
    const QRect screen = chooser->screen()->geometry();
    // Near the right edge the form sits 230 pixels from the screen's right, leaving roughly 25
    // pixels right of the field, far less than the popup's extra width; near the bottom it sits 70
    // pixels from the bottom, too little for 21 rows below the field.
    m_form->move(nearRight ? screen.right() - 230 : 50, nearBottom ? screen.bottom() - 70 : 50);
    const QRect field(chooser->mapToGlobal(QPoint(0, 0)), chooser->size());
    QVERIFY(screen.contains(field));
    open();
    const QRect placed = popup()->geometry();
    QVERIFY(placed.width() > field.width());
    // Confirms each data row really is the case it names: a left-aligned popup would pass the
    // screen's right edge exactly when nearRight.
    QCOMPARE(field.left() + placed.width() > screen.right(), nearRight);
    // Below the field the popup starts right after its bottom; above it, it ends right before its
    // top.
    QCOMPARE(placed.top(), nearBottom ? field.top() - placed.height() : field.bottom() + 1);
    if (nearRight)
        QCOMPARE(placed.right(), field.right());
    else
        QCOMPARE(placed.left(), field.left());
}

void TestDictionaryChooser::openPopupKeepsItsWidth_data()
{
    QTest::addColumn<bool>("newFont");
    QTest::newRow("images set again") << false;
    QTest::newRow("font changed") << true;
}

// The popup is laid out again while open; it keeps the width its captions need rather than
// shrinking to the field's, which is all a closed popup is given.
void TestDictionaryChooser::openPopupKeepsItsWidth()
{
    QFETCH(bool, newFont);
    DictionaryChooser* chooser = m_form->chooser;
    chooser->resize(200, 21);
    // The field is narrowed first so the open popup's width, set by its captions, exceeds the
    // field's.
    open();
    const int opened = popup()->width();
    QVERIFY(opened > chooser->width());
    if (newFont) {
        QFont font = chooser->font();
        font.setPointSizeF(QFontInfo(font).pointSizeF() * 1.5);
        chooser->setFont(font);
        // A font 1.5 times larger makes every caption wider, so the relaid popup grows.
        QVERIFY(popup()->width() > opened);
    } else {
        chooser->setImages(&m_form->images);
        // Setting the same images again lays the popup out again without shrinking it.
        QCOMPARE(popup()->width(), opened);
    }
    QVERIFY(popup()->isVisible());
}

void TestDictionaryChooser::hintShowsCutOffCaptions()
{
    open();
    // Narrowed by hand: at its computed width the popup cuts no caption off.
    popup()->resize(150, popup()->height());
    const QString longCaption = u"Uluslararası Terim ve Kısaltmalar"_qs;
    const int row = rowOfCaption(longCaption);
    hover(row, 60);
    // Two moves within the same row, at x 60 then 61.
    hover(row, 61);
    // checkHint is called directly after the moves; the hint is then expected to show the cut-off
    // caption.
    popup()->checkHint();
    QLabel* hint = popup()->hint();
    QVERIFY(hint);
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->text(), longCaption);
    const QFontMetrics metrics = popup()->fontMetrics();
    // The hint is 6 pixels wider than the caption's advance and 2 pixels taller than a line.
    QCOMPARE(hint->size(), QSize(metrics.horizontalAdvance(longCaption) + 6, metrics.height() + 2));
    const QPoint textAt = popup()->viewport()->mapToGlobal(
        QPoint(ChooserTreeLayout::textLeft(2),
               popup()->rowRect(row).top() + (popup()->rowHeight() - metrics.height()) / 2));
    // The hint's text is placed over the row's own text: its top-left is 1 pixel left of and 2
    // pixels above the row text's origin, which is vertically centred in the row.
    QCOMPARE(hint->geometry().topLeft(), textAt - QPoint(1, 2));
    QVERIFY(QAccessible::queryAccessibleInterface(hint));

    // KAVRELLER fits at this width, so hovering it hides the hint.
    hover(rowOfCaption(u"KAVRELLER"_qs));
    popup()->checkHint();
    QVERIFY(!hint->isVisible());
    QTest::keyClick(m_form->chooser, Qt::Key_Escape);
    QVERIFY(!hint->isVisible());
}

void TestDictionaryChooser::typedCharactersComplete()
{
    DictionaryChooser* chooser = m_form->chooser;
    // Before any opening the search starts at the first node.
    QTest::keyClick(chooser, Qt::Key_Return);
    QCOMPARE(chooser->caption(), u"TÜM KAVRELLER"_qs);
    open();
    // Typing completes by prefix, ignoring letter case: "Ta" completes to TARİH.
    QTest::keyClicks(chooser, u"Ta"_qs);
    QCOMPARE(chooser->caption(), u"TARİH"_qs);
    QCOMPARE(state()->tree().node(state()->highlighted()).caption, u"TARİH"_qs);
    // Backspace drops the "a"; "Tü" then completes to "Türkiye Almanak".
    QTest::keyClick(chooser, Qt::Key_Backspace);
    QTest::sendKeyEvent(QTest::Click, chooser, Qt::Key_Udiaeresis, u"ü"_qs, Qt::NoModifier);
    QCOMPARE(chooser->caption(), u"Türkiye Almanak"_qs);
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(chooser)->textInterface();
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    // The completed part is selected, from the 2 typed characters to the caption's end (15), with
    // the caret after the typed part.
    QCOMPARE(start, 2);
    QCOMPARE(end, int(u"Türkiye Almanak"_qs.size()));
    QCOMPARE(text->cursorPosition(), 2);
    QTest::keyClick(chooser, Qt::Key_Return);
    QVERIFY(!popup()->isVisible());
    QCOMPARE(chooser->caption(), u"Türkiye Almanak"_qs);
}

QTEST_MAIN(TestDictionaryChooser)
#include "tst_dictionarychooser.moc"
