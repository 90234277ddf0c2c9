/*
 * Checks the main window's fixed layout, its state before the first search, its images, its
 * keyboard focus order, its context menu rules, its status bar for screen readers and its painted
 * bevels. initTestCase creates one MainWindow over a FixtureDatabase with a single table and shows
 * it until cleanupTestCase. Every test function therefore shares that window and must leave it as
 * it found it, with menus hidden and status texts cleared. Data-driven rows name controls by
 * objectName, which findChild or control<> resolves.
 */
#include "app/EntryPanel.h"
#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "data/Catalogue.h"
#include "tests/support/Controls.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestDesktop.h"
#include "view/chooser/DictionaryChooser.h"
#include "view/description/DescriptionPane.h"
#include "view/list/ResultList.h"
#include "view/picture/PicturePane.h"
#include "widgets/BevelPanel.h"
#include "widgets/ClickableImage.h"
#include "widgets/StatusBar.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSplitter>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

// Layout, looks and keyboard order of the main window.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void geometry_data();
    void geometry();
    void startingState();
    void catalogueImagesExist();
    void searchButtonPictureHasCleanEdges();
    void searchButtonKeepsTheFocusInTheWordBox();
    void keyboardOrder();
    void popupMenu();
    void menuKeysOpenTheWindowMenu_data();
    void menuKeysOpenTheWindowMenu();
    void menuKeysLeaveAControlItsOwnMenu();
    void rightClickOpensTheWindowMenuOnTheSearchButtonAlone();
    void statusBarForScreenReaders();
    void bevels_data();
    void bevels();

private:
    TestDesktop m_desktop;
    // Owned by this object. It is deleted after the window because the window was opened on its
    // folder.
    FixtureDatabase* m_fixture = nullptr;
    // Owned by this object and deleted first in cleanupTestCase.
    MainWindow* m_window = nullptr;
};

void TestMainWindow::initTestCase()
{
    m_fixture = new FixtureDatabase;
    m_fixture->createTable(u"t_kavrel_turkce_ingilizce"_qs);
    // Created only after the table exists, so that the window opens with a dictionary present.
    m_window = new MainWindow(m_desktop.desktop(), m_fixture->folder());
    m_window->show();
    // The window must be active for the focus and key tests to reach its controls.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestMainWindow::cleanupTestCase()
{
    delete m_window;
    delete m_fixture;
}

void TestMainWindow::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");

    // Positions inside each control's parent; the window has a 5-pixel border.
    QTest::newRow("banner") << u"bannerPanel"_qs << QRect(5, 5, 482, 53);
    // Rectangles are relative to each parent. For example, the search panel's y of 58 is the
    // banner's 5 plus its height of 53. The result area's y of 186 is 58 plus 128. The status
    // bar's y of 568 is 186 plus 382.
    QTest::newRow("banner mark panel") << u"bannerMarkFrame"_qs << QRect(1, 1, 48, 51);
    QTest::newRow("banner mark") << u"bannerMark"_qs << QRect(0, 1, 48, 50);
    QTest::newRow("banner picture") << u"bannerPicture"_qs << QRect(49, 1, 432, 51);
    QTest::newRow("search panel") << u"searchPanel"_qs << QRect(5, 58, 482, 128);
    QTest::newRow("chooser") << u"treKavrel"_qs << QRect(6, 7, 405, 21);
    QTest::newRow("word box") << u"cmbKelime"_qs << QRect(6, 31, 405, 24);
    QTest::newRow("suggestions") << u"suggestionBar"_qs << QRect(6, 58, 467, 21);
    QTest::newRow("other dictionaries") << u"otherDictionariesBar"_qs << QRect(6, 80, 467, 21);
    QTest::newRow("inside word") << u"chkBulKelime"_qs << QRect(6, 104, 94, 17);
    QTest::newRow("inside description") << u"chkBulDetay"_qs << QRect(100, 104, 94, 17);
    QTest::newRow("search button") << u"btnBul"_qs << QRect(420, 7, 53, 48);
    QTest::newRow("result area") << u"pnlKavrel"_qs << QRect(5, 186, 457, 382);
    // Sits right of the result area: 5 plus 457 gives 462.
    QTest::newRow("alphabet bar") << u"btnIndex"_qs << QRect(462, 186, 25, 382);
    QTest::newRow("status bar") << u"staMain"_qs << QRect(5, 568, 482, 19);
    // Sits inside pnlKavrel's one-pixel bevel: 457 minus 2 gives 455, and 382 minus 2 gives 380.
    QTest::newRow("splitter") << u"resultSplitter"_qs << QRect(1, 1, 455, 380);
    // The list's 184 rows and the entry panel starting at 187 leave three pixels for the splitter
    // handle. 187 plus 193 fills the splitter's 380.
    QTest::newRow("result list") << u"grdMain"_qs << QRect(0, 0, 455, 184);
    QTest::newRow("entry panel") << u"pnlAciklama"_qs << QRect(0, 187, 455, 193);
}

void TestMainWindow::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    // The size is fixed. The banner's width of 482 is 492 minus a 5-pixel border on each side.
    QCOMPARE(m_window->size(), QSize(492, 592));
    auto* widget = m_window->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), rect);
}

// What the window offers before the first search: the captions shown, both search options as
// they start, nothing in the word box or the status bar, no picture.
void TestMainWindow::startingState()
{
    MainWindow& w = *m_window;
    QCOMPARE(control<QCheckBox>(w, "chkBulKelime")->text(), u"Kelime içinde"_qs);
    QCOMPARE(control<QCheckBox>(w, "chkBulDetay")->text(), u"Açıklama içinde"_qs);
    QCOMPARE(control<QToolButton>(w, "btnBul")->text(), u"Ara"_qs);
    QVERIFY(control<QCheckBox>(w, "chkBulKelime")->isChecked());
    QVERIFY(!control<QCheckBox>(w, "chkBulDetay")->isChecked());
    QVERIFY(control<QComboBox>(w, "cmbKelime")->isEditable());
    QCOMPARE(control<QComboBox>(w, "cmbKelime")->count(), 0);
    QVERIFY(control<PicturePane>(w, "imgResim")->isHidden());
    QVERIFY(control<DescriptionPane>(w, "ricAciklama")->isReadOnly());
    // No panel, whatever their number, has any text yet.
    for (int i = 0; i < control<StatusBar>(w, "staMain")->panelCount(); ++i)
        QVERIFY(control<StatusBar>(w, "staMain")->panelText(i).isEmpty());
    QVERIFY(!control<ClickableImage>(w, "bannerMark")->pixmap().isNull());
    QVERIFY(!control<ClickableImage>(w, "bannerPicture")->pixmap().isNull());
    QVERIFY(!control<QToolButton>(w, "btnBul")->icon().isNull());
}

// Every picture that the chooser's tree asks of the window's image list is there.
void TestMainWindow::catalogueImagesExist()
{
    // Each of the three catalogue indices must lie below this count and give a non-null image.
    const int count = m_window->images().count();
    for (const int image : {Catalogue::RootImage, Catalogue::GroupImage, Catalogue::LeafImage}) {
        QVERIFY(image < count);
        QVERIFY(!m_window->images().image(image).isNull());
    }
}

// A click on the search button leaves the focus where the typing goes on, and the word box
// completes nothing by itself.
// Magenta is the search button picture's transparent colour: a pixel that is a blend of magenta
// and the drawing would show as a pink fringe.
void TestMainWindow::searchButtonPictureHasCleanEdges()
{
    const QImage picture(QStringLiteral(":/app/magnifier.bmp"));
    QCOMPARE(picture.size(), QSize(16, 16));
    int transparent = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Only exact magenta counts as transparent, and those pixels are skipped.
            if (c.rgb() == QColor(Qt::magenta).rgb()) {
                ++transparent;
                continue;
            }
            // A pixel whose red and blue both exceed green by more than 60 counts as a fringe. For
            // example, (220, 100, 200) gives 120 and 100 and fails.
            const bool pinkish = c.red() - c.green() > 60 && c.blue() - c.green() > 60;
            QVERIFY2(!pinkish, qPrintable(QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(c.name())));
        }
    }
    // Over a quarter of the 256 pixels must be magenta, so the picture really has a transparent
    // background.
    QVERIFY(transparent > 64);
}

void TestMainWindow::searchButtonKeepsTheFocusInTheWordBox()
{
    MainWindow& w = *m_window;
    control<QComboBox>(w, "cmbKelime")->setFocus();
    QTRY_VERIFY(control<QComboBox>(w, "cmbKelime")->hasFocus());
    // The button is clicked while the word box holds the focus, and the focus must come back to
    // the word box.
    QTest::mouseClick(control<QToolButton>(w, "btnBul"), Qt::LeftButton);
    QTRY_VERIFY(control<QComboBox>(w, "cmbKelime")->hasFocus());
    // No completer is set, so the word box completes nothing by itself.
    QVERIFY(!control<QComboBox>(w, "cmbKelime")->completer());
}

void TestMainWindow::keyboardOrder()
{
    MainWindow& w = *m_window;
    control<QComboBox>(w, "cmbKelime")->setFocus();
    QTRY_VERIFY(control<QComboBox>(w, "cmbKelime")->hasFocus());
    // From the word box on: the search panel, then the result area (description, list).
    const QList<QWidget*> expected{
        control<QCheckBox>(w, "chkBulKelime"),      control<QCheckBox>(w, "chkBulDetay"),
        control<DictionaryChooser>(w, "treKavrel"), control<DescriptionPane>(w, "ricAciklama"),
        control<ResultList>(w, "grdMain"),          control<QComboBox>(w, "cmbKelime")};
    // The focus may land inside a compound control, such as a child of the list or the chooser, so
    // being an ancestor of the focused widget also counts.
    const auto hasFocus = [](QWidget* control) {
        return control->hasFocus() || control->isAncestorOf(QApplication::focusWidget());
    };
    // The list ends with the word box, so the Tab order is checked all the way round.
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY2(hasFocus(next), qPrintable(next->objectName()));
    }
    // Shift+Tab walks the same way back.
    for (qsizetype i = expected.size() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY2(hasFocus(expected[i]), qPrintable(expected[i]->objectName()));
    }
}

void TestMainWindow::popupMenu()
{
    MainWindow& w = *m_window;
    const QList<QAction*> actions = control<QMenu>(w, "popMain")->actions();
    // Three actions: a checked toggle, a separator and the close action.
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions[0]->text(), u"Durum Çubuğu"_qs);
    QVERIFY(actions[0]->isCheckable());
    QVERIFY(actions[0]->isChecked());
    QVERIFY(actions[1]->isSeparator());
    QCOMPARE(actions[2]->text(), u"Kapat"_qs);
    // The search button's right click goes through a custom handler rather than a menu of its own.
    QCOMPARE(control<QToolButton>(w, "btnBul")->contextMenuPolicy(), Qt::CustomContextMenu);
}

void TestMainWindow::menuKeysOpenTheWindowMenu_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("shiftF10");

    // Controls without a menu of their own. Each one is tried with both keys.
    for (const char* name : {"chkBulKelime", "chkBulDetay", "treKavrel", "grdMain"}) {
        QTest::addRow("Shift+F10 on %s", name) << QString::fromLatin1(name) << true;
        QTest::addRow("menu key on %s", name) << QString::fromLatin1(name) << false;
    }
}

// The menu keys open the window's menu, under the search button, from a control that has no menu
// of its own. The window system sends the menu key's request itself; the test sends it as it does.
void TestMainWindow::menuKeysOpenTheWindowMenu()
{
    QFETCH(QString, focused);
    QFETCH(bool, shiftF10);
    MainWindow& w = *m_window;
    auto* control = w.findChild<QWidget*>(focused);
    QVERIFY(control);
    control->setFocus();
    QTRY_VERIFY(control->hasFocus());
    auto* menu = ::control<QMenu>(w, "popMain");
    QVERIFY(!menu->isVisible());
    if (shiftF10) {
        QTest::keyClick(control, Qt::Key_F10, Qt::ShiftModifier);
    } else {
        // The menu key press is sent, and then the keyboard context menu request is sent by hand.
        QTest::keyClick(control, Qt::Key_Menu);
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                  control->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(control, &request);
    }
    QTRY_VERIFY(menu->isVisible());
    auto* button = ::control<QToolButton>(w, "btnBul");
    // The menu opens with its top-left corner at the search button's bottom-left, in global
    // coordinates.
    QCOMPARE(menu->pos(), button->mapToGlobal(QPoint(0, button->height())));
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    // Closing the menu with Escape gives the focus back to the control that had it.
    QTRY_VERIFY(control->hasFocus());
}

void TestMainWindow::menuKeysLeaveAControlItsOwnMenu()
{
    MainWindow& w = *m_window;
    auto* wordBox = control<QComboBox>(w, "cmbKelime");
    wordBox->setFocus();
    QTRY_VERIFY(wordBox->hasFocus());
    // The word box has its own editing menu, so Shift+F10 must open that menu rather than popMain.
    QTest::keyClick(wordBox, Qt::Key_F10, Qt::ShiftModifier);
    // The word box's editing menu, not the window's.
    QTRY_VERIFY(QApplication::activePopupWidget());
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(popup);
    QVERIFY(popup != control<QMenu>(w, "popMain"));
    QVERIFY(!control<QMenu>(w, "popMain")->isVisible());
    QVERIFY(!popup->actions().isEmpty());
    // The popup is closed, so the shared window is left without one.
    popup->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void TestMainWindow::rightClickOpensTheWindowMenuOnTheSearchButtonAlone()
{
    MainWindow& w = *m_window;
    auto* menu = control<QMenu>(w, "popMain");
    auto* checkBox = control<QCheckBox>(w, "chkBulKelime");
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2),
                            checkBox->mapToGlobal(QPoint(2, 2)));
    // A right click on a check box must not open the window's menu.
    QApplication::sendEvent(checkBox, &click);
    QVERIFY(!menu->isVisible());
    auto* button = control<QToolButton>(w, "btnBul");
    QContextMenuEvent onButton(QContextMenuEvent::Mouse, QPoint(2, 2),
                               button->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(button, &onButton);
    QTRY_VERIFY(menu->isVisible());
    // A mouse request opens the menu at the click point, not under the button as the keys do.
    QCOMPARE(menu->pos(), button->mapToGlobal(QPoint(2, 2)));
    // Hidden again because the window is shared.
    menu->hide();
}

void TestMainWindow::statusBarForScreenReaders()
{
    StatusBar* bar = control<StatusBar>(*m_window, "staMain");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(bar);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::StatusBar);
    QCOMPARE(accessible->text(QAccessible::Name), u"Durum Çubuğu"_qs);
    // Three panels, each one exposed as a child of the status bar's accessible interface.
    QCOMPARE(bar->panelCount(), 3);
    QCOMPARE(accessible->childCount(), bar->panelCount());
    const QStringList texts{u"12 adet"_qs, u"0,01 sn."_qs, u"kitap"_qs};
    for (int i = 0; i < bar->panelCount(); ++i)
        bar->setPanelText(i, texts.at(i));
    for (int i = 0; i < bar->panelCount(); ++i) {
        QAccessibleInterface* panel = accessible->child(i);
        QVERIFY(panel);
        QCOMPARE(panel->role(), QAccessible::StaticText);
        QCOMPARE(panel->text(QAccessible::Name), texts.at(i));
    }
    // The texts are cleared again, so later tests find the panels empty as at the start.
    for (int i = 0; i < bar->panelCount(); ++i)
        bar->setPanelText(i, QString());
}

void TestMainWindow::bevels_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("color");
    // Bevel colours come from the application palette, so the rows hold whatever Dark, Light and
    // Button are on the platform.
    const QPalette palette = QApplication::palette();
    const QColor dark = palette.color(QPalette::Dark);
    const QColor light = palette.color(QPalette::Light);
    // The banner: a lowered outer bevel, the mark's frame black from its first row, the picture
    // beside it.
    QTest::newRow("banner top line") << u"bannerPanel"_qs << QPoint(100, 0) << dark;
    QTest::newRow("banner left line") << u"bannerPanel"_qs << QPoint(0, 20) << dark;
    QTest::newRow("banner bottom line") << u"bannerPanel"_qs << QPoint(100, 52) << light;
    // The last column and row of the banner's 482 by 53 rectangle are x 481 and y 52.
    QTest::newRow("banner right line") << u"bannerPanel"_qs << QPoint(481, 20) << light;
    QTest::newRow("banner bottom-right corner") << u"bannerPanel"_qs << QPoint(481, 52) << light;
    // Rows 1 and 51 are the top and bottom rows of bannerMarkFrame (1, 1, 48, 51) within the
    // banner. At x 20 they fall on its black frame.
    QTest::newRow("mark panel's first row")
        << u"bannerPanel"_qs << QPoint(20, 1) << QColor(Qt::black);
    QTest::newRow("mark panel's last row")
        << u"bannerPanel"_qs << QPoint(20, 51) << QColor(Qt::black);
    // The search panel: a lowered outer bevel around a raised inner one.
    QTest::newRow("search outer bottom") << u"searchPanel"_qs << QPoint(200, 127) << light;
    QTest::newRow("search inner bottom") << u"searchPanel"_qs << QPoint(200, 126) << dark;
    QTest::newRow("search outer right") << u"searchPanel"_qs << QPoint(481, 40) << light;
    QTest::newRow("search inner right") << u"searchPanel"_qs << QPoint(480, 40) << dark;
    QTest::newRow("search inner top") << u"searchPanel"_qs << QPoint(200, 1) << light;
    QTest::newRow("search inside")
        << u"searchPanel"_qs << QPoint(200, 2) << palette.color(QPalette::Button);
    // The result area: a lowered outer bevel.
    QTest::newRow("result area bottom") << u"pnlKavrel"_qs << QPoint(200, 381) << light;
    QTest::newRow("result area right") << u"pnlKavrel"_qs << QPoint(456, 100) << light;
}

void TestMainWindow::bevels()
{
    QFETCH(QString, panel);
    QFETCH(QPoint, at);
    QFETCH(QColor, color);
    auto* widget = m_window->findChild<QWidget*>(panel);
    QVERIFY(widget);
    // Only RGB is compared, so alpha in the grabbed image does not matter.
    QCOMPARE(widget->grab().toImage().pixelColor(at).rgb(), color.rgb());
}

int main(int argc, char** argv)
{
    KavrelApplication application(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
