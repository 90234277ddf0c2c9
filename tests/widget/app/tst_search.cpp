/*
 * Drives the main window's word search end to end over a six-word fixture dictionary: Enter
 * against the button, the history rules and limits, a failing query, the status bar toggle, the
 * banner links, the result splitter, searching descriptions as shown, the order of updates on a
 * row change and opening the description viewer. Each test builds its own Started, which creates
 * and fills the table, opens and shows a MainWindow and waits for it to be active, so keys sent to
 * the focus widget reach the word box. The shared TestDesktop records message boxes and shell
 * opens, and its runViewer hook, set and reset by the last test, replaces the viewer's modal run.
 */
#include "app/EntryPanel.h"
#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "richtext/DocumentText.h"
#include "search/WordSearch.h"
#include "tests/support/Controls.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestDesktop.h"
#include "view/alphabet/AlphabetBar.h"
#include "view/chooser/DictionaryChooser.h"
#include "view/description/DescriptionPane.h"
#include "view/list/ResultList.h"
#include "view/picture/PicturePane.h"
#include "view/viewer/DescriptionViewer.h"
#include "widgets/BevelPanel.h"
#include "widgets/ClickableImage.h"
#include "widgets/StatusBar.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSplitter>
#include <QToolButton>
#include <QtTest>

namespace {

// Table created by every Started and updated directly in the description tests.
const QString kTable = QStringLiteral("t_kavrel_turkce_ingilizce");

// A started main window on a small dictionary, shown so that keys reach it.
struct Started {
    explicit Started(TestDesktop& desktop)
    {
        fixture.createTable(kTable);
        // Four of the six words hold kitap in some casing (kitap, Kitapçı, KİTAPLIK, ekitap),
        // which is the count the kitap searches expect.
        fixture.insertWords(kTable, {u"kitap"_qs, u"Kitapçı"_qs, u"KİTAPLIK"_qs, u"defter"_qs,
                                     u"kalem"_qs, u"ekitap"_qs});
        frmMain = std::make_unique<MainWindow>(desktop.desktop(), fixture.folder());
        frmMain->show();
        QVERIFY(QTest::qWaitForWindowActive(frmMain.get()));
    }
    // Reads the word box's drop-down items in order; the tests treat this list as the search
    // history.
    QStringList history() const
    {
        QStringList items;
        for (int i = 0; i < control<QComboBox>(*frmMain, "cmbKelime")->count(); ++i)
            items.append(control<QComboBox>(*frmMain, "cmbKelime")->itemText(i));
        return items;
    }
    // Puts text into the word box; keys are then sent where the application sends them, to
    // the focus widget.
    void type(const QString& text)
    {
        control<QComboBox>(*frmMain, "cmbKelime")->lineEdit()->setText(text);
    }

    // Declared before frmMain, so the fixture is built first and, as members are destroyed in
    // reverse order, outlives the window.
    FixtureDatabase fixture;
    std::unique_ptr<MainWindow> frmMain;
};

} // namespace

class TestSearch : public QObject {
    Q_OBJECT
public:
    explicit TestSearch(TestDesktop& desktop)
        : m_desktop(desktop)
    {
    }

private slots:
    void enterAndButtonGiveTheSameResult_data();
    void enterAndButtonGiveTheSameResult();
    void historyRule();
    void longPasteIsCutToTheWordLimit();
    void historyKeepsTheNewestEntries();
    void failedSearchKeepsPanelZeroAndHistory();
    void statusBarToggleGrowsTheResultArea();
    void bannerOpensTheMakersPage();
    void splitterKeepsTheCurrentRow();
    void descriptionsAreSearchedAsShown_data();
    void descriptionsAreSearchedAsShown();
    void rowChangeReachesListThenDescriptionThenWindow();
    void doubleClickOpensTheViewerOverTheWindow();

private:
    TestDesktop& m_desktop;
};

void TestSearch::enterAndButtonGiveTheSameResult_data()
{
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("Enter in the word box") << true;
    QTest::newRow("click on Ara") << false;
}

// The spy is connected before the trigger, so the single row change that the search causes is
// counted.
void TestSearch::enterAndButtonGiveTheSameResult()
{
    QFETCH(bool, byEnter);
    Started started(m_desktop);
    MainWindow& frmMain = *started.frmMain;
    started.type(u"kitap"_qs);
    QSignalSpy rowChanges(&frmMain.results(), &ResultModel::currentRowChanged);
    if (byEnter)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    else
        QTest::mouseClick(control<QToolButton>(frmMain, "btnBul"), Qt::LeftButton);

    QVERIFY(frmMain.query().isActive());
    // Only the four kitap words match out of six.
    QCOMPARE(frmMain.query().recordCount(), 4);
    QCOMPARE(control<StatusBar>(frmMain, "staMain")->panelText(0), u"4 adet"_qs);
    QCOMPARE(control<StatusBar>(frmMain, "staMain")->panelText(1), u"0 sn"_qs);
    // The word's own row is current, below «ekitap» in the list, and the row change ran once.
    QCOMPARE(control<StatusBar>(frmMain, "staMain")->panelText(2), u"kitap"_qs);
    QCOMPARE(frmMain.query().currentIndex(), 1);
    QCOMPARE(control<ResultList>(frmMain, "grdMain")->selectedRow(), 1);
    QCOMPARE(rowChanges.count(), 1);
    QCOMPARE(started.history(), QStringList{u"kitap"_qs});
    QCOMPARE(control<QComboBox>(frmMain, "cmbKelime")->currentText(), u"kitap"_qs);
    const QueryRequest& request = frmMain.query().request();
    QCOMPARE(request.tables, QStringList{u"t_kavrel_turkce_ingilizce"_qs});
    // Five %-wrapped patterns built from the typed word in different case forms; for a word
    // already in lower case three of them coincide.
    QCOMPARE(request.headwordPatterns, (QStringList{u"%kitap%"_qs, u"%KITAP%"_qs, u"%kitap%"_qs,
                                                    u"%KİTAP%"_qs, u"%kitap%"_qs}));
    // Descriptions are not searched unless their checkbox is set, so no description patterns are
    // sent.
    QCOMPARE(request.descriptionPatterns, QStringList());
    QVERIFY(request.order == QueryRequest::Order::HeadwordAscending);
    // Focus stays in the word box after the search, on either the combo itself or its line edit.
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused == control<QComboBox>(frmMain, "cmbKelime") ||
            focused == control<QComboBox>(frmMain, "cmbKelime")->lineEdit());
    // No override cursor is left behind once the search has finished.
    QVERIFY(!QApplication::overrideCursor());
}

void TestSearch::historyRule()
{
    Started started(m_desktop);
    MainWindow& frmMain = *started.frmMain;
    // Five searches add only two entries: Kitap and KİTAP count as kitap, the all-blank word adds
    // nothing, while the leading space makes " kitap" a separate entry; the box still shows each
    // word as typed.
    for (const QString& word : {u"kitap"_qs, u"Kitap"_qs, u" kitap"_qs, u"   "_qs, u"KİTAP"_qs}) {
        started.type(word);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(control<QComboBox>(frmMain, "cmbKelime")->currentText(), word);
    }
    QCOMPARE(started.history(), (QStringList{u"kitap"_qs, u" kitap"_qs}));
    // The blank word lists the whole dictionary; the last search was KİTAP again.
    QCOMPARE(frmMain.query().recordCount(), 4);
}

// A paste longer than any word is cut to the word box's limit, and the cut text is searched.
void TestSearch::longPasteIsCutToTheWordLimit()
{
    Started started(m_desktop);
    MainWindow& frmMain = *started.frmMain;
    // Guard that the limit is long enough for the cut text to start with the whole word.
    QVERIFY(WordSearch::MaxWordLength >= 50); // a whole headword fits
    QApplication::clipboard()->setText(u"kitap"_qs + QString(40000, u'x'));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    // The cut keeps the first MaxWordLength characters: the 5 of kitap plus MaxWordLength − 5 x's,
    // e.g. 45 x's for a limit of 50.
    const QString cut = u"kitap"_qs + QString(WordSearch::MaxWordLength - 5, u'x');
    QCOMPARE(control<QComboBox>(frmMain, "cmbKelime")->currentText(), cut);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(started.history(), QStringList{cut});
    QVERIFY(frmMain.query().request().headwordPatterns.contains(u'%' + cut + u'%'));
    // No headword contains the long string, so the search finds nothing.
    QCOMPARE(frmMain.query().recordCount(), 0);
}

// The history keeps the newest entries; a word that it holds already still adds none.
void TestSearch::historyKeepsTheNewestEntries()
{
    Started started(m_desktop);
    MainWindow& frmMain = *started.frmMain;
    QStringList searched;
    // MaxHistoryEntries + 10 distinct words, each searched with Return.
    for (int i = 0; i < WordSearch::MaxHistoryEntries + 10; ++i) {
        searched.append(u"kelime %1"_qs.arg(i));
        started.type(searched.last());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(control<QComboBox>(frmMain, "cmbKelime")->currentText(), searched.last());
    }
    // The ten oldest drop out; the remaining entries stay in the order they were searched, oldest
    // first.
    const QStringList newest = searched.mid(10);
    QCOMPARE(started.history(), newest);

    // Differs from kelime 30 only in case, so the history is unchanged while the box keeps the
    // typed form.
    started.type(u"KELİME 30"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(started.history(), newest);
    QCOMPARE(control<QComboBox>(frmMain, "cmbKelime")->currentText(), u"KELİME 30"_qs);
}

void TestSearch::failedSearchKeepsPanelZeroAndHistory()
{
    Started started(m_desktop);
    MainWindow& frmMain = *started.frmMain;
    started.type(u"defter"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(control<StatusBar>(frmMain, "staMain")->panelText(0), u"1 adet"_qs);

    // After the caption change the search runs against a table the fixture never created, and the
    // database's error text is shown in a box.
    control<DictionaryChooser>(frmMain, "treKavrel")->setCaption(u"Elementler"_qs);
    started.type(u"demir"_qs);
    const int boxes = m_desktop.messages.shownCount();
    // Answers just the next box, so the error box does not block the click.
    m_desktop.messages.setNextAnswer(MessageBox::Ok);
    QTest::mouseClick(control<QToolButton>(frmMain, "btnBul"), Qt::LeftButton);
    QCOMPARE(m_desktop.messages.shownCount(), boxes + 1);
    // The box is titled with the executable's base name.
    QCOMPARE(m_desktop.messages.lastShown().title,
             QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    QCOMPARE(m_desktop.messages.lastShown().text, u"no such table: t_bilim_element."_qs);
    QCOMPARE(m_desktop.messages.lastShown().icon, MessageBox::Icon::Error);
    QVERIFY(!frmMain.query().isActive());
    // Panel 0 keeps the previous count, while demir still enters the history although its search
    // failed.
    QCOMPARE(control<StatusBar>(frmMain, "staMain")->panelText(0), u"1 adet"_qs);
    QCOMPARE(control<StatusBar>(frmMain, "staMain")->panelText(1), u"0 sn"_qs);
    QCOMPARE(started.history(), (QStringList{u"defter"_qs, u"demir"_qs}));
    QVERIFY(!QApplication::overrideCursor());
}

void TestSearch::statusBarToggleGrowsTheResultArea()
{
    Started started(m_desktop);
    MainWindow& frmMain = *started.frmMain;
    // A known text set before hiding, so the test can check it survives the bar being shown again.
    control<StatusBar>(frmMain, "staMain")->setPanelText(0, u"7 adet"_qs);
    const int areaHeight = control<BevelPanel>(frmMain, "pnlKavrel")->height();
    const int barHeight = control<AlphabetBar>(frmMain, "btnIndex")->height();
    const int listHeight = control<ResultList>(frmMain, "grdMain")->height();
    // Heights of the default layout: the result area and the alphabet bar 382 pixels, the list
    // 184.
    QCOMPARE(areaHeight, 382);
    QCOMPARE(barHeight, 382);
    QCOMPARE(listHeight, 184);
    QVERIFY(control<QAction>(frmMain, "mnuStatusbar")->isChecked());

    control<QAction>(frmMain, "mnuStatusbar")->trigger();
    QVERIFY(!control<QAction>(frmMain, "mnuStatusbar")->isChecked());
    QVERIFY(!control<StatusBar>(frmMain, "staMain")->isVisible());
    // Hiding the bar gives its 19 pixels to the area and the alphabet bar while the list keeps its
    // height; QTRY_COMPARE waits for the layout to settle.
    QTRY_COMPARE(control<BevelPanel>(frmMain, "pnlKavrel")->height(), areaHeight + 19);
    QCOMPARE(control<AlphabetBar>(frmMain, "btnIndex")->height(), barHeight + 19);
    QCOMPARE(control<ResultList>(frmMain, "grdMain")->height(), listHeight);

    control<QAction>(frmMain, "mnuStatusbar")->trigger();
    QVERIFY(control<StatusBar>(frmMain, "staMain")->isVisible());
    QTRY_COMPARE(control<BevelPanel>(frmMain, "pnlKavrel")->height(), areaHeight);
    QCOMPARE(control<StatusBar>(frmMain, "staMain")->panelText(0), u"7 adet"_qs);
}

void TestSearch::bannerOpensTheMakersPage()
{
    Started started(m_desktop);
    MainWindow& frmMain = *started.frmMain;
    RecordingShell& shell = m_desktop.shell;
    // Cleared so only the two banner clicks are counted.
    shell.opened.clear();
    const QRect before = frmMain.geometry();
    QTest::mouseClick(control<ClickableImage>(frmMain, "bannerMark"), Qt::LeftButton, {},
                      QPoint(10, 10));
    QTest::mouseClick(control<ClickableImage>(frmMain, "bannerPicture"), Qt::LeftButton, {},
                      QPoint(400, 40));
    // The mark and the picture both open the same page, and the window neither moves nor hides.
    QCOMPARE(shell.opened, QStringList(2, MainWindow::makerWebPage()));
    QCOMPARE(frmMain.geometry(), before);
    QVERIFY(frmMain.isVisible());
}

void TestSearch::splitterKeepsTheCurrentRow()
{
    Started started(m_desktop);
    MainWindow& frmMain = *started.frmMain;
    // An empty word lists all six rows; last() makes the sixth current and panel 2 shows its
    // headword.
    started.type(QString());
    QTest::mouseClick(control<QToolButton>(frmMain, "btnBul"), Qt::LeftButton);
    QCOMPARE(frmMain.query().recordCount(), 6);
    frmMain.results().last();
    const QString last = control<StatusBar>(frmMain, "staMain")->panelText(2);
    const int pitch = control<ResultList>(frmMain, "grdMain")->geometry().pitch();

    // The list pane gets two rows plus 4 pixels and the entry panel the rest of 380 − 3; with a
    // pitch of 20 that is 44 and 333.
    control<QSplitter>(frmMain, "resultSplitter")
        ->setSizes({2 * pitch + 4, 380 - 3 - (2 * pitch + 4)});
    // After the shrink the current row, index 5, stays selected and is scrolled into the second
    // visible row.
    QTRY_COMPARE(control<ResultList>(frmMain, "grdMain")->rowsShown(), 2);
    QCOMPARE(frmMain.query().currentIndex(), 5);
    QCOMPARE(control<ResultList>(frmMain, "grdMain")->selectedRow(), 1);
    QCOMPARE(control<ResultList>(frmMain, "grdMain")->rowText(1), last);
    QCOMPARE(control<StatusBar>(frmMain, "staMain")->panelText(2), last);
    QCOMPARE(control<EntryPanel>(frmMain, "pnlAciklama")->height(), 380 - 3 - (2 * pitch + 4));
}

void TestSearch::descriptionsAreSearchedAsShown_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("Turkish letters written as escapes") << u"ÇİÇEK"_qs << QStringList{u"gül"_qs};
    QTest::newRow("markup") << u"ansicpg"_qs << QStringList();
}

// The window hands the search the text that the description pane shows.
void TestSearch::descriptionsAreSearchedAsShown()
{
    QFETCH(QString, word);
    QFETCH(QStringList, found);
    Started started(m_desktop);
    MainWindow& frmMain = *started.frmMain;
    // The description writes its Turkish letters as RTF escapes, so only the text the pane shows,
    // not the stored markup, holds ÇİÇEK; ansicpg appears only in the markup and finds nothing.
    started.fixture.insert(kTable, {u"gül"_qs, u"{\\rtf1\\ansi\\ansicpg1254 k\\'fdrm\\'fdz\\'fd "
                                               "\\'e7i\\'e7ek\\par}"_qs});
    // Turns on searching in descriptions as well as headwords.
    control<QCheckBox>(frmMain, "chkBulDetay")->setChecked(true);
    started.type(word);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QStringList headwords;
    // Walks the result from first to atEnd, collecting each row's f_kelime.
    for (frmMain.results().first(); !frmMain.results().atEnd(); frmMain.results().moveBy(1))
        headwords.append(frmMain.query().fieldText(u"f_kelime"_qs));
    QCOMPARE(headwords, found);
}

void TestSearch::rowChangeReachesListThenDescriptionThenWindow()
{
    Started started(m_desktop);
    MainWindow& frmMain = *started.frmMain;
    // Each description becomes its headword in upper case followed by anlamı, so the pane text
    // shows which row was loaded.
    started.fixture.exec(u"update t_kavrel_turkce_ingilizce set f_aciklama = "
                         u"'{\\rtf1 ' || upper(f_kelime) || ' anlamı\\par}'"_qs);
    // What the list and the window had done when the description was put into the pane.
    struct Seen {
        int rowsDrawn;
        QString statusHeadword;
        QString description;
    };
    // One entry per descriptionLoaded, capturing what the list and status bar showed at that
    // moment.
    QList<Seen> seen;
    QObject::connect(
        control<DescriptionPane>(frmMain, "ricAciklama"), &DescriptionPane::descriptionLoaded, [&] {
            seen.append({control<ResultList>(frmMain, "grdMain")->rowsDrawn(),
                         control<StatusBar>(frmMain, "staMain")->panelText(2),
                         RichText::documentPlainText(
                             *control<DescriptionPane>(frmMain, "ricAciklama")->document())});
        });
    control<QCheckBox>(frmMain, "chkBulKelime")->setChecked(false);
    started.type(u"k"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The search loads the current row's description exactly once.
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].description, u"KALEM anlamı"_qs);
    QCOMPARE(control<StatusBar>(frmMain, "staMain")->panelText(2), u"kalem"_qs);

    const int drawnBefore = control<ResultList>(frmMain, "grdMain")->rowsDrawn();
    control<ResultList>(frmMain, "grdMain")->setFocus();
    QTest::keyClick(control<ResultList>(frmMain, "grdMain"), Qt::Key_Down);
    QCOMPARE(seen.size(), 2);
    // On Down the list has already redrawn and the status bar still shows kalem when the
    // description loads; only after that does the window show kitap.
    QVERIFY(seen[1].rowsDrawn > drawnBefore);
    QCOMPARE(seen[1].statusHeadword, u"kalem"_qs);
    QCOMPARE(seen[1].description, u"KITAP anlamı"_qs);
    QCOMPARE(control<StatusBar>(frmMain, "staMain")->panelText(2), u"kitap"_qs);

    // A new search clears the pane while the result is closed; nothing found leaves it empty.
    started.type(u"yok"_qs);
    QTest::keyClick(control<QComboBox>(frmMain, "cmbKelime"), Qt::Key_Return);
    QCOMPARE(frmMain.query().recordCount(), 0);
    // The pane stays empty when the new search finds nothing.
    QCOMPARE(control<DescriptionPane>(frmMain, "ricAciklama")->toPlainText(), QString());
}

void TestSearch::doubleClickOpensTheViewerOverTheWindow()
{
    Started started(m_desktop);
    MainWindow& frmMain = *started.frmMain;
    started.fixture.exec(u"update t_kavrel_turkce_ingilizce set f_aciklama = "
                         u"'{\\rtf1 ' || f_kelime || ' anlamı\\par}'"_qs);
    struct Opening {
        QString caption;
        QRect frame;
        QString text;
    };
    QList<Opening> openings;
    // Replaces the viewer's modal run: shows the form, records its title, frame and text, and
    // reports Accepted without waiting for a user.
    m_desktop.runViewer = [&](DescriptionViewer& form) {
        form.show();
        openings.append({form.windowTitle(), form.frameGeometry(),
                         RichText::documentPlainText(*form.textArea()->document())});
        return int(QDialog::Accepted);
    };
    // Resets the hook on every exit, so later tests get the real viewer run.
    const auto cleanup = qScopeGuard([this] { m_desktop.runViewer = nullptr; });
    QWidget* rows = control<ResultList>(frmMain, "grdMain")->viewport();
    // Before the first search nothing opens.
    QTest::mouseDClick(rows, Qt::LeftButton, {}, QPoint(20, 8));
    QCOMPARE(openings.size(), 0);

    control<QCheckBox>(frmMain, "chkBulKelime")->setChecked(false);
    started.type(u"k"_qs);
    QTest::keyClick(control<QComboBox>(frmMain, "cmbKelime"), Qt::Key_Return);
    const int pitch = control<ResultList>(frmMain, "grdMain")->geometry().pitch();
    // The middle of the second row, which holds kitap.
    QTest::mouseDClick(rows, Qt::LeftButton, {}, QPoint(20, pitch + pitch / 2));
    QCOMPARE(openings.size(), 1);
    QCOMPARE(openings[0].caption, u"kitap"_qs);
    QCOMPARE(openings[0].text, u"kitap anlamı"_qs);
    // The viewer opens with exactly the main window's frame.
    QCOMPARE(openings[0].frame, frmMain.frameGeometry());
    QCOMPARE(control<DescriptionPane>(frmMain, "ricAciklama")->viewerSettings().caption,
             u"kitap"_qs);

    // F2 in the pane keeps the caption and place of that double-click.
    frmMain.results().first();
    control<DescriptionPane>(frmMain, "ricAciklama")->setFocus();
    QTest::keyClick(control<DescriptionPane>(frmMain, "ricAciklama"), Qt::Key_F2);
    QCOMPARE(openings.size(), 2);
    QCOMPARE(openings[1].caption, u"kitap"_qs);
    QCOMPARE(openings[1].text, u"kalem anlamı"_qs);

    // An empty result opens an empty viewer for an empty headword, titled with the program's
    // name, as the window system would otherwise title it with the executable's.
    started.type(u"yok"_qs);
    QTest::keyClick(control<QComboBox>(frmMain, "cmbKelime"), Qt::Key_Return);
    QTest::mouseDClick(rows, Qt::LeftButton, {}, QPoint(20, 8));
    QCOMPARE(openings.size(), 3);
    QCOMPARE(control<DescriptionPane>(frmMain, "ricAciklama")->viewerSettings().caption, QString());
    QCOMPARE(openings[2].caption, u"Kavrel"_qs);
    QCOMPARE(openings[2].text, QString());
}

int main(int argc, char** argv)
{
    // Built before the application and kept until main returns, so it outlives every window the
    // tests open.
    TestDesktop desktop;
    KavrelApplication application(argc, argv);
    TestSearch test(desktop);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_search.moc"
