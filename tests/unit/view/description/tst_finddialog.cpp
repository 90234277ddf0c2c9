/*
 * Drives a FindDialog only through its child widgets, found by object name, and checks what it
 * emits: findNext carries the text, the match-case flag and the whole-word flag in that order, and
 * closed fires on Cancel or Esc. Each test builds its own dialog and offers text with setFindText
 * before show. It attaches QSignalSpy after show, so only signals caused by the clicks and key
 * events that follow are counted.
 */
#include "view/description/FindDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Looks a child up by object name and aborts the run with qFatal when none exists, so a renamed
// widget stops the suite at once instead of being dereferenced as null later.
template <typename T>
T* part(const FindDialog& dialog, const char* name)
{
    T* found = dialog.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("the find dialog has no %s", name);
    return found;
}

} // namespace

class TestFindDialog : public QObject {
    Q_OBJECT
private slots:
    void enterRequestsFindNext_data();
    void enterRequestsFindNext();
    void findNextNeedsText();
    void offeredTextIsReplacedByTyping();
    void closing_data();
    void closing();
    void isModeless();
};

void TestFindDialog::enterRequestsFindNext_data()
{
    // The offered text is set as the control offers it; typing goes through key events.
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QString>("requested");

    QTest::newRow("no choices") << QString() << QStringLiteral("kalem") << false << false
                                << QStringLiteral("kalem");
    QTest::newRow("match case") << QString() << QStringLiteral("Kalem") << true << false
                                << QStringLiteral("Kalem");
    QTest::newRow("whole word") << QString() << QStringLiteral("iyi gun") << false << true
                                << QStringLiteral("iyi gun");
    QTest::newRow("offered Turkish text, both")
        << QStringLiteral("İyi gün") << QString() << true << true << QStringLiteral("İyi gün");
}

void TestFindDialog::enterRequestsFindNext()
{
    QFETCH(QString, offered);
    QFETCH(QString, typed);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(QString, requested);

    FindDialog dialog;
    dialog.setFindText(offered);
    dialog.show();
    QSignalSpy requests(&dialog, &FindDialog::findNext);
    if (matchCase)
        part<QCheckBox>(dialog, "matchCase")->click();
    if (wholeWord)
        part<QCheckBox>(dialog, "wholeWord")->click();
    auto* text = part<QLineEdit>(dialog, "findText");
    QTest::keyClicks(text, typed);
    // Return in the line edit must act like the default Find Next button: exactly one request, and
    // the dialog stays open afterwards.
    QTest::keyClick(text, Qt::Key_Return);

    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).toString(), requested);
    QCOMPARE(requests.at(0).at(1).toBool(), matchCase);
    QCOMPARE(requests.at(0).at(2).toBool(), wholeWord);
    QCOMPARE(dialog.options().matchCase, matchCase);
    QCOMPARE(dialog.options().wholeWord, wholeWord);
    QVERIFY(dialog.isVisible());

    // A button click repeats the request with the same text, so the spy now holds two.
    part<QPushButton>(dialog, "findNext")->click();
    QCOMPARE(requests.count(), 2);
    QCOMPARE(requests.at(1).at(0).toString(), requested);
}

void TestFindDialog::findNextNeedsText()
{
    FindDialog dialog;
    dialog.show();
    QSignalSpy requests(&dialog, &FindDialog::findNext);
    auto* text = part<QLineEdit>(dialog, "findText");
    auto* findNext = part<QPushButton>(dialog, "findNext");

    // With empty text the button is the default yet disabled, so Return must emit nothing;
    // deleting the only typed character below must disable it again.
    QVERIFY(!findNext->isEnabled());
    QVERIFY(findNext->isDefault());
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(requests.count(), 0);

    QTest::keyClicks(text, QStringLiteral("a"));
    QVERIFY(findNext->isEnabled());
    QTest::keyClick(text, Qt::Key_Backspace);
    QVERIFY(!findNext->isEnabled());
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(requests.count(), 0);
    QVERIFY(dialog.isVisible());
}

void TestFindDialog::offeredTextIsReplacedByTyping()
{
    FindDialog dialog;
    dialog.setFindText(QStringLiteral("eski"));
    dialog.show();
    QCOMPARE(dialog.findText(), QStringLiteral("eski"));
    QVERIFY(part<QPushButton>(dialog, "findNext")->isEnabled());

    QSignalSpy requests(&dialog, &FindDialog::findNext);
    auto* text = part<QLineEdit>(dialog, "findText");
    // Typing must replace the offered text rather than append to it, so the request carries yeni
    // and not eskiyeni; the keypad Enter key must request like Return.
    QTest::keyClicks(text, QStringLiteral("yeni"));
    QTest::keyClick(text, Qt::Key_Enter);
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).toString(), QStringLiteral("yeni"));
}

void TestFindDialog::closing_data()
{
    QTest::addColumn<bool>("byEscape");

    QTest::newRow("Cancel") << false;
    QTest::newRow("Esc") << true;
}

void TestFindDialog::closing()
{
    QFETCH(bool, byEscape);

    FindDialog dialog;
    dialog.setFindText(QStringLiteral("kalem"));
    dialog.show();
    QSignalSpy closed(&dialog, &FindDialog::closed);
    QSignalSpy requests(&dialog, &FindDialog::findNext);
    // Either way the dialog hides and emits closed exactly once, and never findNext, even though
    // it holds search text.
    if (byEscape)
        QTest::keyClick(part<QLineEdit>(dialog, "findText"), Qt::Key_Escape);
    else
        part<QPushButton>(dialog, "cancel")->click();

    QCOMPARE(closed.count(), 1);
    QCOMPARE(requests.count(), 0);
    QVERIFY(!dialog.isVisible());
}

void TestFindDialog::isModeless()
{
    QWidget owner;
    owner.show();
    // Parented to owner, which deletes it when the test ends; the checks require a non-modal
    // window titled Find, no active modal widget and no radio buttons.
    auto* dialog = new FindDialog(&owner);
    dialog->show();

    QCOMPARE(dialog->windowTitle(), QStringLiteral("Find"));
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->windowModality(), Qt::NonModal);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(dialog->findChildren<QRadioButton*>().isEmpty());
}

QTEST_MAIN(TestFindDialog)
#include "tst_finddialog.moc"
