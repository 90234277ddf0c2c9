/*
 * Checks the alphabet bar. A click on a letter button makes current the first headword that begins
 * with the button's first letter, or with a digit for «123», and leaves the row alone when there
 * is none. Started fills one dictionary and shows the window. search types a word and clicks the
 * find button, captions reads the bar's buttons, and click presses one by its caption. current
 * returns the headword only when the status bar, the list's selection and the query agree. Further
 * tests cover clicks before any search, the regrouping when the status bar is hidden, and where
 * focus stays.
 */
#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "tests/support/Controls.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestDesktop.h"
#include "view/alphabet/AlphabetBar.h"
#include "view/list/ResultList.h"
#include "widgets/StatusBar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// The one dictionary table that the fixture creates and fills.
const QString kTable = QStringLiteral("t_kavrel_turkce_ingilizce");

// Expected captions, in the order buttons() returns them, for the 382-high bar with the status bar
// shown.
const QStringList kStatusBarShown{u"123"_qs, u"a"_qs,  u"bc"_qs, u"d"_qs,  u"ef"_qs,
                                  u"g"_qs,   u"hi"_qs, u"j"_qs,  u"kl"_qs, u"m"_qs,
                                  u"n"_qs,   u"op"_qs, u"q"_qs,  u"rs"_qs, u"t"_qs,
                                  u"uv"_qs,  u"w"_qs,  u"xy"_qs, u"z"_qs};
// Expected captions for the 401-high bar; from e onward they group differently from
// kStatusBarShown.
const QStringList kStatusBarHidden{u"123"_qs, u"a"_qs, u"bc"_qs, u"d"_qs,  u"e"_qs,
                                   u"fg"_qs,  u"h"_qs, u"ij"_qs, u"k"_qs,  u"l"_qs,
                                   u"mn"_qs,  u"o"_qs, u"p"_qs,  u"qr"_qs, u"s"_qs,
                                   u"tu"_qs,  u"v"_qs, u"w"_qs,  u"xy"_qs, u"z"_qs};

// A started main window on a small dictionary with numerals, shown so that clicks reach it.
struct Started {
    explicit Started(TestDesktop& desktop)
    {
        fixture.createTable(kTable);
        // The words mix a capital (Ankara), numerals, a bracketed start ((3) sayı) and Turkish
        // letters; none begins with w or x.
        fixture.insertWords(kTable, {u"zeytin"_qs, u"Ankara"_qs, u"bal"_qs, u"boya"_qs, u"cam"_qs,
                                     u"mum"_qs, u"defter"_qs, u"1923"_qs, u"7 tepe"_qs,
                                     u"(3) sayı"_qs, u"yoğurt"_qs, u"ekmek"_qs});
        frmMain = std::make_unique<MainWindow>(desktop.desktop(), fixture.folder());
        frmMain->show();
        QVERIFY(QTest::qWaitForWindowActive(frmMain.get()));
    }
    void search(const QString& word)
    {
        control<QComboBox>(*frmMain, "cmbKelime")->lineEdit()->setText(word);
        QTest::mouseClick(control<QToolButton>(*frmMain, "btnBul"), Qt::LeftButton);
    }
    QStringList captions() const
    {
        QStringList all;
        for (const AlphabetIndex::Button& button :
             control<AlphabetBar>(*frmMain, "btnIndex")->buttons())
            all.append(button.caption);
        return all;
    }
    // Clicks the bar's button with that caption.
    void click(const QString& caption)
    {
        // indexOf gives -1 for an unknown caption; QVERIFY2 then fails with the caption and
        // returns before buttons() is indexed.
        const int position = int(captions().indexOf(caption));
        QVERIFY2(position >= 0, qPrintable(caption));
        // Clicks the centre of that button's rectangle, in bar coordinates, with no modifiers.
        QTest::mouseClick(
            control<AlphabetBar>(*frmMain, "btnIndex"), Qt::LeftButton, {},
            control<AlphabetBar>(*frmMain, "btnIndex")->buttons()[size_t(position)].rect.center());
    }
    // The headword that the status bar, the result list and the result agree on.
    QString current() const
    {
        const QString shown = control<StatusBar>(*frmMain, "staMain")->panelText(2);
        const ResultList* list = control<ResultList>(*frmMain, "grdMain");
        // The list's selected row, status panel 2 and the query's f_kelime must name one word;
        // otherwise a fixed text is returned, so QCOMPARE prints the mismatch.
        if (list->rowText(list->selectedRow()) != shown ||
            frmMain->query().fieldText(u"f_kelime"_qs) != shown)
            return u"<the list, the status bar and the result disagree>"_qs;
        return shown;
    }

    // Declared before frmMain, so the window is destroyed before the fixture.
    FixtureDatabase fixture;
    std::unique_ptr<MainWindow> frmMain;
};

} // namespace

class TestAlphabetJump : public QObject {
    Q_OBJECT
public:
    explicit TestAlphabetJump(TestDesktop& desktop)
        : m_desktop(desktop)
    {
    }

private slots:
    void jump_data();
    void jump();
    void clickBeforeTheFirstSearch();
    void statusBarRegroupsTheLetters();
    void focusStaysInTheWordBox();

private:
    TestDesktop& m_desktop;
};

void TestAlphabetJump::jump_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("before"); // the last row of the result, current before the click
    QTest::addColumn<QString>("after");

    // An empty word lists all twelve rows and last() makes zeytin current; «a» then finds Ankara,
    // so the capital letter does not stop the match.
    QTest::newRow("«a» finds a capital A") << QString() << u"a"_qs << u"zeytin"_qs << u"Ankara"_qs;
    QTest::newRow("«bc» finds the first b") << QString() << u"bc"_qs << u"zeytin"_qs << u"bal"_qs;
    // "m" lists cam, ekmek and mum: c stands second on its button and is never looked up.
    QTest::newRow("«bc» does not look for c") << u"m"_qs << u"bc"_qs << u"mum"_qs << u"mum"_qs;
    // yoğurt begins with y, yet zeytin stays current: only x is looked for.
    QTest::newRow("«xy» does not look for y")
        << QString() << u"xy"_qs << u"zeytin"_qs << u"zeytin"_qs;
    QTest::newRow("a letter without headwords")
        << QString() << u"w"_qs << u"zeytin"_qs << u"zeytin"_qs;
    // 1923 comes before 7 tepe; (3) sayı begins with a bracket and is not counted as a numeral.
    QTest::newRow("«123» finds the first numeral")
        << QString() << u"123"_qs << u"zeytin"_qs << u"1923"_qs;
    // "y" lists boya, (3) sayı, yoğurt and zeytin: none begins with a digit.
    QTest::newRow("«123» without numerals") << u"y"_qs << u"123"_qs << u"zeytin"_qs << u"zeytin"_qs;
}

void TestAlphabetJump::jump()
{
    QFETCH(QString, word);
    QFETCH(QString, caption);
    QFETCH(QString, before);
    QFETCH(QString, after);
    Started started(m_desktop);
    started.search(word);
    // The search must have produced a result before the test moves to its last row.
    QVERIFY(started.frmMain->query().isActive());
    // Starting from the last row, an unchanged current row after the click means the jump found
    // nothing.
    started.frmMain->results().last();
    QCOMPARE(started.current(), before);
    // An unchanged message-box count afterwards shows that a jump with no target shows no message.
    const int boxes = m_desktop.messages.shownCount();

    started.click(caption);
    QCOMPARE(started.current(), after);
    QCOMPARE(m_desktop.messages.shownCount(), boxes);
}

void TestAlphabetJump::clickBeforeTheFirstSearch()
{
    Started started(m_desktop);
    const int boxes = m_desktop.messages.shownCount();
    // With no result yet, each click must leave the query inactive, status panel 2 empty and no
    // message shown.
    for (const QString& caption : {u"123"_qs, u"a"_qs, u"z"_qs})
        started.click(caption);
    QVERIFY(!started.frmMain->query().isActive());
    QCOMPARE(control<StatusBar>(*started.frmMain, "staMain")->panelText(2), QString());
    QCOMPARE(m_desktop.messages.shownCount(), boxes);
}

// Hiding the status bar makes the bar 401 high: twenty buttons and another grouping, in which e
// has a button of its own; showing it again brings back the nineteen.
void TestAlphabetJump::statusBarRegroupsTheLetters()
{
    Started started(m_desktop);
    MainWindow& frmMain = *started.frmMain;
    // 382 is the bar's height while the status bar is shown.
    QCOMPARE(control<AlphabetBar>(frmMain, "btnIndex")->height(), 382);
    QCOMPARE(started.captions(), kStatusBarShown);

    control<QAction>(frmMain, "mnuStatusbar")->trigger();
    // The bar takes its new height on a later layout pass, so QTRY_COMPARE waits for it.
    QTRY_COMPARE(control<AlphabetBar>(frmMain, "btnIndex")->height(), 401);
    QCOMPARE(started.captions(), kStatusBarHidden);
    started.search(QString());
    frmMain.results().last();
    // Only this grouping gives e its own button; from the last row it finds ekmek.
    started.click(u"e"_qs);
    QCOMPARE(frmMain.query().fieldText(u"f_kelime"_qs), u"ekmek"_qs);

    control<QAction>(frmMain, "mnuStatusbar")->trigger();
    QTRY_COMPARE(control<AlphabetBar>(frmMain, "btnIndex")->height(), 382);
    QCOMPARE(started.captions(), kStatusBarShown);
}

void TestAlphabetJump::focusStaysInTheWordBox()
{
    Started started(m_desktop);
    started.search(u"a"_qs);
    QWidget* focused = QApplication::focusWidget();
    // Focus may sit on the combo box or on its line edit, so either one counts.
    QVERIFY(focused == control<QComboBox>(*started.frmMain, "cmbKelime") ||
            focused == control<QComboBox>(*started.frmMain, "cmbKelime")->lineEdit());
    started.click(u"bc"_qs);
    QCOMPARE(QApplication::focusWidget(), focused);
    // With NoFocus the bar takes no focus when clicked, which keeps focus in the word box.
    QCOMPARE(control<AlphabetBar>(*started.frmMain, "btnIndex")->focusPolicy(), Qt::NoFocus);
}

int main(int argc, char** argv)
{
    TestDesktop desktop;
    KavrelApplication application(argc, argv);
    TestAlphabetJump test(desktop);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_alphabetjump.moc"
