/*
 * Opens one main window on an empty Turkish–English table for the whole run. It checks, with the
 * widgets' own style and font metrics, that each check-box caption and the search button's text
 * fit their widgets. initTestCase builds the fixture and window before the first test slot.
 * cleanupTestCase deletes them after the last, so every slot shares one window.
 */
#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestDesktop.h"

#include <QCheckBox>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QtTest>

// Every caption of the main window's buttons fits the room that its control leaves for it.
class TestCaptions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void checkBoxCaptionFits_data();
    void checkBoxCaptionFits();
    void searchButtonCaptionFits();

private:
    TestDesktop m_desktop;
    FixtureDatabase* m_fixture = nullptr;
    MainWindow* m_window = nullptr;
};

void TestCaptions::initTestCase()
{
    m_fixture = new FixtureDatabase;
    m_fixture->createTable(u"t_kavrel_turkce_ingilizce"_qs);
    m_window = new MainWindow(m_desktop.desktop(), m_fixture->folder());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestCaptions::cleanupTestCase()
{
    // The window goes first because it was opened on the fixture's folder.
    delete m_window;
    delete m_fixture;
}

void TestCaptions::checkBoxCaptionFits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("inside word") << u"chkBulKelime"_qs << u"Kelime içinde"_qs;
    QTest::newRow("inside description") << u"chkBulDetay"_qs << u"Açıklama içinde"_qs;
}

void TestCaptions::checkBoxCaptionFits()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    auto* box = m_window->findChild<QCheckBox*>(name);
    QVERIFY(box);
    QCOMPARE(box->text(), caption);
    QStyleOptionButton option;
    // initFrom copies the box's state, direction and palette, so the style lays out the contents
    // as it would for the real widget.
    option.initFrom(box);
    option.text = box->text();
    // SE_CheckBoxContents is the area the style leaves for the caption beside the indicator.
    const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    const int needed = box->fontMetrics().horizontalAdvance(caption);
    QVERIFY2(room.width() >= needed,
             qPrintable(u"%1 of %2 pixels"_qs.arg(room.width()).arg(needed)));
    // The room must also begin inside the box and the text must end within its width, or the
    // caption would be clipped at the widget's edge.
    QVERIFY(box->rect().contains(room.topLeft()));
    QVERIFY(room.left() + needed <= box->width());
}

void TestCaptions::searchButtonCaptionFits()
{
    auto* button = m_window->findChild<QToolButton*>(u"btnBul"_qs);
    QVERIFY(button);
    QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) <= button->width());
}

int main(int argc, char** argv)
{
    KavrelApplication application(argc, argv);
    TestCaptions test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_captions.moc"
