#include "app/AppIcon.h"
#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "tests/support/Controls.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TrayFakes.h"

#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QtTest>

// The tray icon in the real main window, with a scripted notification area in place of the
// desktop's.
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
    void click(TrayIcon::Activation activation = TrayIcon::Activation::Click);
    void activateAgain();

    FixtureDatabase* m_fixture = nullptr;
    QStringList m_calls;
    ScriptedTrayIcon* m_icon = nullptr;
    MainWindow* m_window = nullptr;
};

void TestTray::initTestCase()
{
    m_fixture = new FixtureDatabase;
    m_fixture->createTable(u"t_kavrel_turkce_ingilizce"_qs);
    auto icon = std::make_unique<ScriptedTrayIcon>(m_calls);
    m_icon = icon.get();
    m_window = new MainWindow(m_fixture->folder(), std::move(icon));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestTray::cleanupTestCase()
{
    delete m_window;
    delete m_fixture;
}

void TestTray::init()
{
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_window->tray().isHiddenToTray());
}

void TestTray::click(TrayIcon::Activation activation)
{
    m_icon->activate(activation);
}

// The offscreen platform keeps a window that was hidden as its focus window and so lets its
// activation pass unseen; the activation of another window in between makes it count again.
void TestTray::activateAgain()
{
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    other.hide();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestTray::iconAndHintAtStart()
{
    QCOMPARE(m_icon->hint, u"Kavrel 2005"_qs);
    QCOMPARE(m_icon->icon.pixmap(16, 16).toImage(), applicationIcon().pixmap(16, 16).toImage());
    QCOMPARE(m_calls, (QStringList{u"hint"_qs, u"icon"_qs, u"add"_qs}));
    QVERIFY(m_window->tray().isInTray());
}

void TestTray::clickHidesAndRestoresWithTheFocus_data()
{
    QTest::addColumn<QString>("control");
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
    QTRY_VERIFY(widget->hasFocus() || widget->isAncestorOf(QApplication::focusWidget()));
    QWidget* focused = QApplication::focusWidget();

    click();
    QTRY_VERIFY(!m_window->isVisible());
    QVERIFY(m_window->tray().isHiddenToTray());
    click();
    QTRY_VERIFY(m_window->isVisible());
    QVERIFY(!m_window->isMinimized());
    QCOMPARE(m_window->focusWidget(), focused);
    activateAgain();
    QTRY_COMPARE(QApplication::focusWidget(), focused);
    QVERIFY(!m_calls.contains(u"remove"_qs));
}

void TestTray::doubleClickTogglesOnce()
{
    click();
    click(TrayIcon::Activation::DoubleClick);
    QTRY_VERIFY(!m_window->isVisible());
    click();
    click(TrayIcon::Activation::DoubleClick);
    QTRY_VERIFY(m_window->isVisible());
    QVERIFY(!m_window->tray().isHiddenToTray());
    activateAgain();
}

void TestTray::minimisingHidesToTheTray()
{
    control<QComboBox>(*m_window, "cmbKelime")->setFocus();
    QTRY_VERIFY(control<QComboBox>(*m_window, "cmbKelime")->hasFocus());
    QWidget* focused = QApplication::focusWidget();
    m_window->showMinimized();
    QTRY_VERIFY(!m_window->isVisible());
    QVERIFY(m_window->tray().isHiddenToTray());
    click();
    QTRY_VERIFY(m_window->isVisible());
    QVERIFY(!m_window->isMinimized());
    QCOMPARE(m_window->focusWidget(), focused);
    activateAgain();
    QTRY_COMPARE(QApplication::focusWidget(), focused);
}

void TestTray::menuRequestShowsTheWindowsMenu()
{
    const QPoint pointer(300, 200);
    QCursor::setPos(pointer);
    QTRY_COMPARE(QCursor::pos(), pointer);
    click(TrayIcon::Activation::MenuRequest);
    QTRY_VERIFY(control<QMenu>(*m_window, "popMain")->isVisible());
    QCOMPARE(control<QMenu>(*m_window, "popMain")->pos(), pointer);
    QCOMPARE(control<QMenu>(*m_window, "popMain")->actions().first()->text(), u"Durum Çubuğu"_qs);
    QVERIFY(m_window->isVisible());
    // Away from the menu it closes, and nothing was chosen.
    QTest::keyClick(control<QMenu>(*m_window, "popMain"), Qt::Key_Escape);
    QTRY_VERIFY(!control<QMenu>(*m_window, "popMain")->isVisible());
    QVERIFY(control<QAction>(*m_window, "mnuStatusbar")->isChecked());
    QVERIFY(m_window->isVisible());
}

void TestTray::kapatEndsTheProgramAndRemovesTheIcon()
{
    QStringList calls;
    auto icon = std::make_unique<ScriptedTrayIcon>(calls);
    ScriptedTrayIcon* shell = icon.get();
    QPointer<MainWindow> window = new MainWindow(m_fixture->folder(), std::move(icon));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    shell->activate(TrayIcon::Activation::MenuRequest);
    QTRY_VERIFY(control<QMenu>(*window, "popMain")->isVisible());
    control<QAction>(*window, "mnuKapat")->trigger();
    QTRY_VERIFY(window.isNull());
    QCOMPARE(calls, (QStringList{u"hint"_qs, u"icon"_qs, u"add"_qs, u"remove"_qs}));
}

int main(int argc, char** argv)
{
    KavrelApplication application(argc, argv);
    application.setWindowIcon(applicationIcon());
    TestTray test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tray.moc"
