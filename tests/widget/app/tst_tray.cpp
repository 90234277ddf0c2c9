/*
 * Tests the tray icon of one main window that is shared by all tests except the last, by emitting
 * the icon's activated signal directly instead of clicking in a real notification area.
 * initTestCase creates a fixture table and marks the test desktop's tray as running before the
 * window is constructed from it, then shows the window and waits for it to become active. Before
 * each test, init checks that the window is visible and not hidden to the tray, so every test has
 * to leave it in that state. kapatEndsTheProgramAndRemovesTheIcon builds and closes its own
 * window, so the shared one is not affected.
 */
#include "app/AppIcon.h"
#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "tests/support/Controls.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestDesktop.h"

#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QtTest>

// The tray icon in the real main window, on a desktop whose notification area runs.
class TestTray : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void iconAndHintAtStart();
    void clickHidesAndRestoresWithTheFocus_data();
    void clickHidesAndRestoresWithTheFocus();
    void doubleClickTogglesOnce();
    void minimisingHidesToTheTray();
    void menuRequestShowsTheWindowsMenu();
    void kapatEndsTheProgramAndRemovesTheIcon();

private:
    void click(QSystemTrayIcon::ActivationReason reason = QSystemTrayIcon::Trigger);
    void activateAgain();

    TestDesktop m_desktop;
    FixtureDatabase* m_fixture = nullptr;
    MainWindow* m_window = nullptr;
};

void TestTray::initTestCase()
{
    m_fixture = new FixtureDatabase;
    m_fixture->createTable(u"t_kavrel_turkce_ingilizce"_qs);
    // Set before the MainWindow is constructed from m_desktop.desktop(), so that
    // iconAndHintAtStart can expect the icon to be in the tray from the start, with no retry.
    m_desktop.trayRuns = true;
    m_window = new MainWindow(m_desktop.desktop(), m_fixture->folder());
    m_window->show();
    // The test waits for activation rather than exposure, because the focus tests need an active
    // window from their first step.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestTray::cleanupTestCase()
{
    // The window goes before the fixture whose folder it was opened on.
    delete m_window;
    delete m_fixture;
}

void TestTray::init()
{
    // These checks are a precondition for every test: each test has to end with the window shown
    // and not in the tray.
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_window->tray().isHiddenToTray());
}

void TestTray::click(QSystemTrayIcon::ActivationReason reason)
{
    // Emits the signal the platform would emit, so the reason alone decides what the tray does;
    // the default, Trigger, stands for a single click.
    emit m_window->tray().icon().activated(reason);
}

// The offscreen platform keeps a window that was hidden as its focus window and so lets its
// activation pass unseen; the activation of another window in between makes it count again.
void TestTray::activateAgain()
{
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    other.hide();
    // The main window is activated only after another window held activation, so
    // qWaitForWindowActive waits on a real change of the active window.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestTray::iconAndHintAtStart()
{
    QSystemTrayIcon& icon = m_window->tray().icon();
    QCOMPARE(icon.toolTip(), u"Kavrel 2005"_qs);
    // The icons are compared by their 16×16 renderings, because QIcon has no equality of its own.
    QCOMPARE(icon.icon().pixmap(16, 16).toImage(), applicationIcon().pixmap(16, 16).toImage());
    QVERIFY(icon.isVisible());
    QVERIFY(m_window->tray().isInTray());
    QVERIFY(!m_window->tray().isRetrying());
}

void TestTray::clickHidesAndRestoresWithTheFocus_data()
{
    QTest::addColumn<QString>("control");
    // Each row names a child control by its object name; the test gives that control focus before
    // it hides the window.
    QTest::newRow("word box") << u"cmbKelime"_qs;
    QTest::newRow("check box") << u"chkBulDetay"_qs;
    QTest::newRow("chooser") << u"treKavrel"_qs;
    QTest::newRow("result list") << u"grdMain"_qs;
}

void TestTray::clickHidesAndRestoresWithTheFocus()
{
    QFETCH(QString, control);
    auto* widget = m_window->findChild<QWidget*>(control);
    QVERIFY(widget);
    widget->setFocus();
    // Focus may land in a child of the control, such as the combo box's line edit, so the check
    // also accepts a descendant that has focus.
    QTRY_VERIFY(widget->hasFocus() || widget->isAncestorOf(QApplication::focusWidget()));
    // The widget that really holds focus is kept, and it must be the one that gets focus back
    // after the restore.
    QWidget* focused = QApplication::focusWidget();

    click();
    QTRY_VERIFY(!m_window->isVisible());
    QVERIFY(m_window->tray().isHiddenToTray());
    click();
    QTRY_VERIFY(m_window->isVisible());
    QVERIFY(!m_window->isMinimized());
    // Right after the restore the window remembers its focus widget, but the application's focus
    // returns only when the window is activated again, so activateAgain runs before the next
    // check.
    QCOMPARE(m_window->focusWidget(), focused);
    activateAgain();
    QTRY_COMPARE(QApplication::focusWidget(), focused);
    QVERIFY(m_window->tray().icon().isVisible());
}

void TestTray::doubleClickTogglesOnce()
{
    // Each pair is a Trigger followed by a DoubleClick, as one double-click arrives. Each pair
    // must toggle the window once: after the first pair it is hidden, after the second it is
    // shown.
    click();
    click(QSystemTrayIcon::DoubleClick);
    QTRY_VERIFY(!m_window->isVisible());
    click();
    click(QSystemTrayIcon::DoubleClick);
    QTRY_VERIFY(m_window->isVisible());
    QVERIFY(!m_window->tray().isHiddenToTray());
    // The window is left active, as it was at the start, for the next test.
    activateAgain();
}

void TestTray::minimisingHidesToTheTray()
{
    control<QComboBox>(*m_window, "cmbKelime")->setFocus();
    QTRY_VERIFY(control<QComboBox>(*m_window, "cmbKelime")->hasFocus());
    QWidget* focused = QApplication::focusWidget();
    // Minimising does not leave the window minimised on the taskbar; it hides the window into the
    // tray.
    m_window->showMinimized();
    QTRY_VERIFY(!m_window->isVisible());
    QVERIFY(m_window->tray().isHiddenToTray());
    click();
    QTRY_VERIFY(m_window->isVisible());
    // A click on the icon brings the window back in its normal state, not minimised.
    QVERIFY(!m_window->isMinimized());
    QCOMPARE(m_window->focusWidget(), focused);
    activateAgain();
    QTRY_COMPARE(QApplication::focusWidget(), focused);
}

void TestTray::menuRequestShowsTheWindowsMenu()
{
    const QPoint pointer(300, 200);
    QCursor::setPos(pointer);
    // QTRY_COMPARE allows for the platform applying the cursor move later; the menu is expected to
    // open exactly at this point.
    QTRY_COMPARE(QCursor::pos(), pointer);
    // Context is the reason the platform reports for a request to open the icon's menu.
    click(QSystemTrayIcon::Context);
    QTRY_VERIFY(control<QMenu>(*m_window, "popMain")->isVisible());
    QCOMPARE(control<QMenu>(*m_window, "popMain")->pos(), pointer);
    // The first action's text shows that the menu is the window's own popMain and not a separate
    // tray menu.
    QCOMPARE(control<QMenu>(*m_window, "popMain")->actions().first()->text(), u"Durum Çubuğu"_qs);
    QVERIFY(m_window->isVisible());
    // Away from the menu it closes, and nothing was chosen.
    QTest::keyClick(control<QMenu>(*m_window, "popMain"), Qt::Key_Escape);
    QTRY_VERIFY(!control<QMenu>(*m_window, "popMain")->isVisible());
    // Escape chose nothing, so the status-bar action keeps the checked state it had at the start.
    QVERIFY(control<QAction>(*m_window, "mnuStatusbar")->isChecked());
    QVERIFY(m_window->isVisible());
}

void TestTray::kapatEndsTheProgramAndRemovesTheIcon()
{
    // This window is separate from m_window so that closing it leaves the shared window to the
    // other tests; the QPointer becomes null when the window is destroyed.
    QPointer<MainWindow> window = new MainWindow(m_desktop.desktop(), m_fixture->folder());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The icon is a QObject, so this pointer becomes null only if the icon itself is destroyed,
    // not merely hidden.
    QPointer<QSystemTrayIcon> icon = &window->tray().icon();
    QVERIFY(icon->isVisible());
    emit icon->activated(QSystemTrayIcon::Context);
    QTRY_VERIFY(control<QMenu>(*window, "popMain")->isVisible());
    control<QAction>(*window, "mnuKapat")->trigger();
    // The pointer becomes null only if the window deletes itself; hiding it would not be enough.
    QTRY_VERIFY(window.isNull());
    // The icon left the notification area with the window.
    QVERIFY(icon.isNull());
}

int main(int argc, char** argv)
{
    KavrelApplication application(argc, argv);
    application.setWindowIcon(applicationIcon());
    TestTray test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tray.moc"
