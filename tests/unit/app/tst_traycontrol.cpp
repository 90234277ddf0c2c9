#include "app/TrayControl.h"
#include "tests/support/TrayFakes.h"

#include <QtTest>

#include <memory>

using namespace std::chrono_literals;

// The tray icon's state machine, driven through a scripted notification area, a fake window and a
// timer that the test runs out.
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

    QStringList m_calls;
    QStringList m_window;
    QList<std::chrono::milliseconds> m_starts;
    ScriptedTrayIcon* m_icon = nullptr;
    FakeTrayWindow* m_frame = nullptr;
    ManualTrayTimer* m_timer = nullptr;
    std::unique_ptr<TrayControl> m_tray;
};

void TestTrayControl::init()
{
    m_calls.clear();
    m_window.clear();
    m_starts.clear();
    auto icon = std::make_unique<ScriptedTrayIcon>(m_calls);
    auto window = std::make_unique<FakeTrayWindow>(m_window);
    auto timer = std::make_unique<ManualTrayTimer>(m_starts);
    m_icon = icon.get();
    m_frame = window.get();
    m_timer = timer.get();
    m_tray = std::make_unique<TrayControl>(std::move(icon), std::move(window), std::move(timer));
}

void TestTrayControl::cleanup()
{
    m_tray.reset();
}

void TestTrayControl::activate()
{
    m_tray->setHint(u"Kavrel 2005"_qs);
    m_tray->setIcon(QIcon(QPixmap(16, 16)));
    m_tray->setActive(true);
}

void TestTrayControl::startsInTheTray()
{
    activate();
    m_tray->setHint(u"Kavrel 2005"_qs);
    QCOMPARE(m_calls, (QStringList{u"hint"_qs, u"icon"_qs, u"add"_qs}));
    QCOMPARE(m_icon->hint, u"Kavrel 2005"_qs);
    QCOMPARE(m_tray->hint(), u"Kavrel 2005"_qs);
    QVERIFY(!m_icon->icon.isNull());
    QVERIFY(m_tray->isActive());
    QVERIFY(m_tray->isInTray());
    QVERIFY(m_frame->watching);
    QVERIFY(!m_tray->isHiddenToTray());
    QVERIFY(!m_timer->isActive());
}

void TestTrayControl::events_data()
{
    QTest::addColumn<bool>("startMinimised");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("window");
    QTest::addColumn<bool>("hidden");

    QTest::newRow("click hides") << false << QStringList{u"click"_qs} << QStringList{u"hide"_qs}
                                 << true;
    QTest::newRow("second click restores") << false << QStringList{u"click"_qs, u"click"_qs}
                                           << QStringList{u"hide"_qs, u"restore"_qs} << false;
    QTest::newRow("double-click toggles once")
        << false << QStringList{u"click"_qs, u"double"_qs} << QStringList{u"hide"_qs} << true;
    QTest::newRow("double-click on the hidden window restores once")
        << false << QStringList{u"click"_qs, u"click"_qs, u"double"_qs}
        << QStringList{u"hide"_qs, u"restore"_qs} << false;
    QTest::newRow("two double-clicks")
        << false << QStringList{u"click"_qs, u"double"_qs, u"click"_qs, u"double"_qs}
        << QStringList{u"hide"_qs, u"restore"_qs} << false;
    QTest::newRow("double-click alone")
        << false << QStringList{u"double"_qs} << QStringList() << false;
    QTest::newRow("middle click") << false << QStringList{u"middle"_qs} << QStringList() << false;
    QTest::newRow("menu request") << false << QStringList{u"menu"_qs} << QStringList{u"menu"_qs}
                                  << false;
    QTest::newRow("menu request while hidden") << false << QStringList{u"click"_qs, u"menu"_qs}
                                               << QStringList{u"hide"_qs, u"menu"_qs} << true;
    QTest::newRow("minimising hides")
        << false << QStringList{u"minimise"_qs} << QStringList{u"hide"_qs} << true;
    QTest::newRow("click after minimising restores")
        << false << QStringList{u"minimise"_qs, u"click"_qs}
        << QStringList{u"hide"_qs, u"restore"_qs} << false;
    QTest::newRow("minimised past the watch, a click restores")
        << true << QStringList{u"click"_qs} << QStringList{u"restore"_qs} << false;
    QTest::newRow("minimised past the watch, two clicks hide")
        << true << QStringList{u"click"_qs, u"click"_qs} << QStringList{u"restore"_qs, u"hide"_qs}
        << true;
    QTest::newRow("a later start raises the shown window")
        << false << QStringList{u"front"_qs} << QStringList{u"restore"_qs} << false;
    QTest::newRow("a later start brings the hidden window back")
        << false << QStringList{u"click"_qs, u"front"_qs} << QStringList{u"hide"_qs, u"restore"_qs}
        << false;
    QTest::newRow("a click hides the window a later start brought back")
        << false << QStringList{u"click"_qs, u"front"_qs, u"click"_qs}
        << QStringList{u"hide"_qs, u"restore"_qs, u"hide"_qs} << true;
    QTest::newRow("a later start brings the minimised window back")
        << false << QStringList{u"minimise"_qs, u"front"_qs}
        << QStringList{u"hide"_qs, u"restore"_qs} << false;
}

void TestTrayControl::events()
{
    QFETCH(bool, startMinimised);
    QFETCH(QStringList, events);
    QFETCH(QStringList, window);
    QFETCH(bool, hidden);

    activate();
    m_window.clear();
    m_frame->minimized = startMinimised;
    using A = TrayIcon::Activation;
    for (const QString& event : events) {
        if (event == u"click")
            m_icon->activate(A::Click);
        else if (event == u"double")
            m_icon->activate(A::DoubleClick);
        else if (event == u"middle")
            m_icon->activate(A::MiddleClick);
        else if (event == u"menu")
            m_icon->activate(A::MenuRequest);
        else if (event == u"minimise")
            m_frame->minimise();
        else if (event == u"front")
            m_tray->bringToFront();
    }
    QCOMPARE(m_window, window);
    QCOMPARE(m_tray->isHiddenToTray(), hidden);
    QCOMPARE(m_frame->visible, !hidden);
    // The icon stays in the tray whatever the window does.
    QCOMPARE(m_calls.count(u"add"_qs), 1);
    QVERIFY(!m_calls.contains(u"remove"_qs));
}

void TestTrayControl::minimisingIsLeftAloneWhenInactive()
{
    activate();
    m_tray->setActive(false);
    QVERIFY(!m_frame->watching);
    m_frame->minimise();
    m_icon->activate(TrayIcon::Activation::DoubleClick);
    QCOMPARE(m_window, (QStringList{u"watch"_qs, u"unwatch"_qs}));
}

void TestTrayControl::minimisingWithoutATrayKeepsTheWindow_data()
{
    QTest::addColumn<QString>("addScript");
    QTest::addColumn<bool>("trayRunning");

    QTest::newRow("no tray answers") << u"n"_qs << false;
    QTest::newRow("the tray refuses the icon") << u"r"_qs << true;
    QTest::newRow("the tray went away") << u"d"_qs << false;
}

// A window hidden with no icon in a notification area could not be brought back: it stays
// minimised instead, and the icon restores it once it is in a tray.
void TestTrayControl::minimisingWithoutATrayKeepsTheWindow()
{
    QFETCH(QString, addScript);
    QFETCH(bool, trayRunning);
    m_icon->addScript = addScript;
    m_icon->modifyScript = u"r"_qs;
    activate();
    m_icon->trayRunning = trayRunning;
    m_window.clear();

    m_frame->minimise();

    QVERIFY(m_window.isEmpty());
    QVERIFY(m_frame->visible);
    QVERIFY(m_frame->minimized);
    QVERIFY(!m_tray->isHiddenToTray());

    m_icon->trayRunning = true;
    m_icon->addScript = u"d"_qs;
    m_icon->createTray();
    QVERIFY(m_tray->isInTray());
    m_icon->activate(TrayIcon::Activation::Click);
    QCOMPARE(m_window, QStringList{u"restore"_qs});
    QVERIFY(!m_frame->minimized);
}

void TestTrayControl::trayComesLater_data()
{
    QTest::addColumn<int>("waitsWithoutTray");
    QTest::addColumn<bool>("trayCreatedNotice");
    QTest::addColumn<int>("adds");

    QTest::newRow("during the retries") << 5 << false << 6;
    QTest::newRow("at the last retry") << TrayCalls::MaxWaits << false << TrayCalls::MaxWaits + 1;
    QTest::newRow("after the retries gave up")
        << TrayCalls::MaxWaits + 1 << true << TrayCalls::MaxWaits + 2;
}

void TestTrayControl::trayComesLater()
{
    QFETCH(int, waitsWithoutTray);
    QFETCH(bool, trayCreatedNotice);
    QFETCH(int, adds);

    m_icon->addScript = u"n"_qs;
    m_icon->modifyScript = u"r"_qs;
    activate();
    QVERIFY(!m_tray->isInTray());
    for (int i = 1; i < waitsWithoutTray && m_timer->isActive(); ++i)
        m_timer->fire();
    QVERIFY(!m_tray->isInTray());
    m_icon->addScript = u"d"_qs;
    if (trayCreatedNotice) {
        // The retries have given up; the notice of the new tray puts the icon in.
        QVERIFY(!m_timer->isActive());
        m_icon->createTray();
    } else {
        QVERIFY(m_timer->isActive());
        m_timer->fire();
    }
    QVERIFY(m_tray->isInTray());
    QVERIFY(!m_timer->isActive());
    QCOMPARE(m_calls.count(u"add"_qs), adds);
    QVERIFY(m_starts.size() <= TrayCalls::MaxWaits);
    QVERIFY(std::all_of(m_starts.begin(), m_starts.end(), [](auto wait) { return wait == 1s; }));
}

void TestTrayControl::trayCreatedWhileInactive()
{
    m_icon->createTray();
    QCOMPARE(m_calls, QStringList{u"remove"_qs});
    QVERIFY(!m_tray->isInTray());
}

void TestTrayControl::deactivationStopsTheRetries()
{
    m_icon->addScript = u"n"_qs;
    m_icon->modifyScript = u"r"_qs;
    activate();
    QVERIFY(m_timer->isActive());
    m_tray->setActive(false);
    QVERIFY(!m_timer->isActive());
    QCOMPARE(m_calls, (QStringList{u"hint"_qs, u"icon"_qs, u"add"_qs, u"remove"_qs}));
    QVERIFY(!m_tray->isInTray());
    QVERIFY(!m_tray->isActive());
}

void TestTrayControl::destructionRemovesTheIcon()
{
    m_icon->addScript = u"n"_qs;
    activate();
    m_tray.reset();
    QCOMPARE(m_calls, (QStringList{u"hint"_qs, u"icon"_qs, u"add"_qs, u"remove"_qs}));
    QCOMPARE(m_window, (QStringList{u"watch"_qs, u"unwatch"_qs}));
}

void TestTrayControl::newIconIsSentOnlyToTheTray()
{
    m_tray->setIcon(QIcon());
    QCOMPARE(m_calls, QStringList{u"icon"_qs});
    activate();
    m_calls.clear();
    m_tray->setIcon(QIcon(QPixmap(32, 32)));
    QCOMPARE(m_calls, (QStringList{u"icon"_qs, u"modify"_qs}));
}

QTEST_MAIN(TestTrayControl)
#include "tst_traycontrol.moc"
