/*
 * Drives Tray, which ties a QSystemTrayIcon to a window and its menu, through clicks, minimising,
 * activation and a notification area that comes and goes. Each test gets a fresh window, menu and
 * Tray from init(). The Tray's third argument is the question whether a notification area runs,
 * answered from m_trayRuns and m_trayFromQuestion and counted in m_questions. Retries are 1 ms
 * apart so QTRY_VERIFY can wait them out. Clicks are emitted straight from the icon's activated
 * signal, and each test checks the window's visibility and minimised state against Tray's own
 * flags.
 */
#include "app/Tray.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <QtTest>

#include <memory>

using namespace std::chrono_literals;

// The tray icon's state machine on a real window and menu, with a notification area whose
// presence the test decides and retries a millisecond apart.
class TestTrayControl : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsInTheTray();
    void events_data();
    void events();
    void minimisingIsLeftAloneWhenInactive();
    void minimisingWithoutATrayKeepsTheWindow_data();
    void minimisingWithoutATrayKeepsTheWindow();
    void trayComesLater_data();
    void trayComesLater();
    void trayCreatedWhileInactive();
    void deactivationStopsTheRetries();
    void destructionRemovesTheIcon();
    void newIconIsSentOnlyToTheTray();

private:
    void activate();
    void click(QSystemTrayIcon::ActivationReason reason);
    // The user minimises the window; the tray hears of it through the event queue.
    void minimise();

    // Whether a notification area runs; from the given question on, it runs too.
    bool m_trayRuns = true;
    // Zero turns it off; otherwise, once m_questions reaches it, the question answers yes even
    // while m_trayRuns is false.
    int m_trayFromQuestion = 0;
    int m_questions = 0;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<Tray> m_tray;
};

void TestTrayControl::init()
{
    m_trayRuns = true;
    m_trayFromQuestion = 0;
    m_questions = 0;
    m_window = std::make_unique<QWidget>();
    m_window->show();
    // The window must be on screen before tests minimise it or expect it to be hidden and shown
    // again.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_menu = std::make_unique<QMenu>();
    m_menu->addAction(u"Kapat"_qs);
    m_tray = std::make_unique<Tray>(
        m_window.get(), m_menu.get(),
        [this] {
            ++m_questions;
            // Each call counts as one question, so tests can count how often Tray asked.
            return m_trayRuns || (m_trayFromQuestion > 0 && m_questions >= m_trayFromQuestion);
        },
        1ms);
}

void TestTrayControl::cleanup()
{
    // Reset in reverse order of creation: the Tray was handed raw pointers to the window and menu,
    // so it goes first.
    m_tray.reset();
    m_menu.reset();
    m_window.reset();
}

void TestTrayControl::activate()
{
    m_tray->setHint(u"Kavrel 2005"_qs);
    m_tray->setIcon(QIcon(QPixmap(16, 16)));
    // Hint and icon are set first; setActive(true) then shows the icon with both, as
    // startsInTheTray checks.
    m_tray->setActive(true);
}

void TestTrayControl::click(QSystemTrayIcon::ActivationReason reason)
{
    // Emitting the icon's own signal stands in for the user, with no real notification area
    // involved.
    emit m_tray->icon().activated(reason);
}

void TestTrayControl::minimise()
{
    m_window->showMinimized();
    QTRY_VERIFY(m_window->isMinimized());
    // Delivers the queued events at once, so the tray has reacted before the caller checks.
    QCoreApplication::sendPostedEvents();
}

void TestTrayControl::startsInTheTray()
{
    activate();
    m_tray->setHint(u"Kavrel 2005"_qs);
    QCOMPARE(m_tray->icon().toolTip(), u"Kavrel 2005"_qs);
    QCOMPARE(m_tray->hint(), u"Kavrel 2005"_qs);
    QVERIFY(!m_tray->icon().icon().isNull());
    QVERIFY(m_tray->icon().isVisible());
    QVERIFY(m_tray->isActive());
    QVERIFY(m_tray->isInTray());
    QVERIFY(!m_tray->isHiddenToTray());
    QVERIFY(!m_tray->isRetrying());
}

void TestTrayControl::events_data()
{
    QTest::addColumn<bool>("startMinimised");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("menuShown");
    QTest::addColumn<bool>("hidden");

    // Read together, the rows show that only a Trigger toggles the window: a double-click,
    // arriving after its own Trigger, changes nothing more, a middle click changes nothing, and a
    // Context request shows the menu without touching the window.
    QTest::newRow("click hides") << false << QStringList{u"click"_qs} << false << true;
    QTest::newRow("second click restores")
        << false << QStringList{u"click"_qs, u"click"_qs} << false << false;
    QTest::newRow("double-click toggles once")
        << false << QStringList{u"click"_qs, u"double"_qs} << false << true;
    QTest::newRow("double-click on the hidden window restores once")
        << false << QStringList{u"click"_qs, u"click"_qs, u"double"_qs} << false << false;
    QTest::newRow("two double-clicks")
        << false << QStringList{u"click"_qs, u"double"_qs, u"click"_qs, u"double"_qs} << false
        << false;
    QTest::newRow("double-click alone") << false << QStringList{u"double"_qs} << false << false;
    QTest::newRow("middle click") << false << QStringList{u"middle"_qs} << false << false;
    QTest::newRow("menu request") << false << QStringList{u"menu"_qs} << true << false;
    QTest::newRow("menu request while hidden")
        << false << QStringList{u"click"_qs, u"menu"_qs} << true << true;
    QTest::newRow("minimising hides") << false << QStringList{u"minimise"_qs} << false << true;
    QTest::newRow("click after minimising restores")
        << false << QStringList{u"minimise"_qs, u"click"_qs} << false << false;
    // The window was minimised before activate(), so the first click takes it as hidden and
    // restores it.
    QTest::newRow("minimised past the watch, a click restores")
        << true << QStringList{u"click"_qs} << false << false;
    QTest::newRow("minimised past the watch, two clicks hide")
        << true << QStringList{u"click"_qs, u"click"_qs} << false << true;
    // bringToFront shows a hidden or minimised window and leaves Tray in a state a later click
    // hides again.
    QTest::newRow("a later start raises the shown window")
        << false << QStringList{u"front"_qs} << false << false;
    QTest::newRow("a later start brings the hidden window back")
        << false << QStringList{u"click"_qs, u"front"_qs} << false << false;
    QTest::newRow("a click hides the window a later start brought back")
        << false << QStringList{u"click"_qs, u"front"_qs, u"click"_qs} << false << true;
    QTest::newRow("a later start brings the minimised window back")
        << false << QStringList{u"minimise"_qs, u"front"_qs} << false << false;
}

void TestTrayControl::events()
{
    QFETCH(bool, startMinimised);
    QFETCH(QStringList, events);
    QFETCH(bool, menuShown);
    QFETCH(bool, hidden);

    // Minimised before the tray watched the window.
    if (startMinimised) {
        m_window->showMinimized();
        QTRY_VERIFY(m_window->isMinimized());
    }
    activate();
    for (const QString& event : events) {
        if (event == u"click")
            click(QSystemTrayIcon::Trigger);
        else if (event == u"double")
            click(QSystemTrayIcon::DoubleClick);
        else if (event == u"middle")
            click(QSystemTrayIcon::MiddleClick);
        else if (event == u"menu")
            click(QSystemTrayIcon::Context);
        else if (event == u"minimise")
            minimise();
        else if (event == u"front")
            m_tray->bringToFront();
    }
    QCOMPARE(m_menu->isVisible(), menuShown);
    QCOMPARE(m_tray->isHiddenToTray(), hidden);
    QCOMPARE(m_window->isVisible(), !hidden);
    // A shown window must also be restored, not left minimised.
    if (!hidden)
        QVERIFY(!m_window->isMinimized());
    // The icon stays in the tray whatever the window does.
    QVERIFY(m_tray->isInTray());
    QVERIFY(m_tray->icon().isVisible());
}

void TestTrayControl::minimisingIsLeftAloneWhenInactive()
{
    activate();
    m_tray->setActive(false);
    QVERIFY(!m_tray->icon().isVisible());
    minimise();
    // With the tray inactive, a click on the icon changes nothing either.
    click(QSystemTrayIcon::DoubleClick);
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->isMinimized());
    QVERIFY(!m_tray->isHiddenToTray());
}

void TestTrayControl::minimisingWithoutATrayKeepsTheWindow_data()
{
    QTest::addColumn<bool>("trayAtStart");

    QTest::newRow("no tray answers") << false;
    QTest::newRow("the tray went away") << true;
}

// A window hidden with no icon in a notification area could not be brought back: it stays
// minimised instead, and the icon restores it once it is in a tray.
void TestTrayControl::minimisingWithoutATrayKeepsTheWindow()
{
    QFETCH(bool, trayAtStart);
    m_trayRuns = trayAtStart;
    activate();
    QCOMPARE(m_tray->isInTray(), trayAtStart);
    // From here the question answers no, so the minimise below finds no notification area.
    m_trayRuns = false;

    minimise();

    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->isMinimized());
    QVERIFY(!m_tray->isHiddenToTray());

    m_trayRuns = true;
    // The notice asks again, now answered yes, and the icon goes back into the tray.
    m_tray->trayCreated();
    QVERIFY(m_tray->isInTray());
    click(QSystemTrayIcon::Trigger);
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_window->isMinimized());
    QVERIFY(!m_tray->isHiddenToTray());
}

void TestTrayControl::trayComesLater_data()
{
    QTest::addColumn<int>("waitsWithoutTray");
    QTest::addColumn<bool>("trayCreatedNotice");
    QTest::addColumn<int>("adds");

    // With 5 waits without a tray, questions before+1 to before+5 answer no and the sixth yes, so
    // 6 adds in all.
    QTest::newRow("during the retries") << 5 << false << 6;
    QTest::newRow("at the last retry") << TrayCalls::MaxWaits << false << TrayCalls::MaxWaits + 1;
    QTest::newRow("after the retries gave up")
        << TrayCalls::MaxWaits + 1 << true << TrayCalls::MaxWaits + 2;
}

// Each add asks once whether a notification area runs: the questions count the adds.
void TestTrayControl::trayComesLater()
{
    QFETCH(int, waitsWithoutTray);
    QFETCH(bool, trayCreatedNotice);
    QFETCH(int, adds);

    m_trayRuns = false;
    const int before = m_questions;
    if (!trayCreatedNotice)
        m_trayFromQuestion = before + waitsWithoutTray + 1;
    activate();
    QVERIFY(!m_tray->isInTray());
    if (trayCreatedNotice) {
        // The retries give up; the notice of the new tray puts the icon in.
        QTRY_VERIFY(!m_tray->isRetrying());
        QVERIFY(!m_tray->isInTray());
        // The first add and one per wait, all answered no, then no more questions until the
        // notice.
        QCOMPARE(m_questions - before, TrayCalls::MaxWaits + 1);
        m_trayRuns = true;
        m_tray->trayCreated();
    }
    QTRY_VERIFY(m_tray->isInTray());
    QVERIFY(!m_tray->isRetrying());
    QVERIFY(m_tray->icon().isVisible());
    QCOMPARE(m_questions - before, adds);
}

void TestTrayControl::trayCreatedWhileInactive()
{
    // A notice while inactive neither shows the icon nor starts retries.
    m_tray->trayCreated();
    QVERIFY(!m_tray->icon().isVisible());
    QVERIFY(!m_tray->isInTray());
    QVERIFY(!m_tray->isRetrying());
}

void TestTrayControl::deactivationStopsTheRetries()
{
    m_trayRuns = false;
    activate();
    // No notification area runs, so activation leaves retries pending.
    QVERIFY(m_tray->isRetrying());
    m_tray->setActive(false);
    QVERIFY(!m_tray->isRetrying());
    QVERIFY(!m_tray->icon().isVisible());
    QVERIFY(!m_tray->isInTray());
    QVERIFY(!m_tray->isActive());
}

void TestTrayControl::destructionRemovesTheIcon()
{
    activate();
    // QPointer turns null when the icon object is deleted, which shows the Tray deletes its icon
    // along with itself.
    QPointer<QSystemTrayIcon> icon = &m_tray->icon();
    QVERIFY(icon->isVisible());
    m_tray.reset();
    QVERIFY(icon.isNull());
    // The window is no longer watched: minimising it leaves it minimised.
    minimise();
    // With no tray left, minimising keeps the window visible instead of hiding it.
    QVERIFY(m_window->isVisible());
}

void TestTrayControl::newIconIsSentOnlyToTheTray()
{
    const int before = m_questions;
    // While inactive, a new icon is taken without asking the tray.
    m_tray->setIcon(QIcon());
    QCOMPARE(m_questions, before);
    activate();
    // The image before the change, to prove below that the red picture replaced it.
    const QImage first = m_tray->icon().icon().pixmap(16, 16).toImage();
    const int inTray = m_questions;
    QPixmap picture(32, 32);
    picture.fill(Qt::red);
    m_tray->setIcon(QIcon(picture));
    // Asked once whether the tray still has the icon.
    QCOMPARE(m_questions, inTray + 1);
    QVERIFY(m_tray->icon().icon().pixmap(16, 16).toImage() != first);
    QVERIFY(m_tray->isInTray());
}

// A full widget application, unlike the other tests, since a real window and menu are shown.
QTEST_MAIN(TestTrayControl)
#include "tst_traycontrol.moc"
