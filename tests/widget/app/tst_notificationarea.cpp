#include "app/Tray.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QtTest>

// The tray icon of a real window on a desktop without a notification area, as the offscreen
// platform is one.
class TestNotificationArea : public QObject {
    Q_OBJECT
private slots:
    void minimisedWindowStaysWithoutOne();
};

void TestNotificationArea::minimisedWindowStaysWithoutOne()
{
    QVERIFY2(!QSystemTrayIcon::isSystemTrayAvailable(),
             "the test needs a desktop without a notification area");
    QWidget window;
    QMenu menu;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Tray tray(&window, &menu, &QSystemTrayIcon::isSystemTrayAvailable);
    tray.setActive(true);
    QVERIFY(!tray.isInTray());

    window.showMinimized();
    QTRY_VERIFY(window.isMinimized());
    // The tray hears of the minimising through the event queue.
    QCoreApplication::sendPostedEvents();

    QVERIFY(window.isVisible());
    QVERIFY(!tray.isHiddenToTray());
    window.showNormal();
    QTRY_VERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
}

QTEST_MAIN(TestNotificationArea)
#include "tst_notificationarea.moc"
