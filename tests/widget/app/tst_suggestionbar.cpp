/*
 * Checks the row of word suggestions shown under the word box. Started fills two dictionaries,
 * opens and shows a MainWindow, and gives helpers to type a search, wait for the background work,
 * read the shown words and find the focus. Suggestions come only after the derivation and the
 * suggestion lookup are idle, so checks of the row follow settle(). The tests cover which words
 * are offered and moving through the row by keys. They also cover choosing a word by key or click,
 * hiding the row on edits, accessibility and layout. Each test builds its own Started, desktop
 * included, so no state carries from one test to the next.
 */
#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "search/WordSuggestions.h"
#include "tests/support/Controls.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestDesktop.h"
#include "view/chooser/DictionaryChooser.h"
#include "widgets/StatusBar.h"
#include "widgets/SuggestionBar.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QThreadPool>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Searched under the default chooser caption; tests expect request().tables to hold only this name
// until the caption is switched to "İngilizce - Türkçe", which selects kOtherTable.
const QString kTable = u"t_kavrel_turkce_ingilizce"_s;
const QString kOtherTable = u"t_kavrel_ingilizce_turkce"_s;

// Holds dotless ı, a capitalised entry and ç/ğ letters, so searches can test Turkish case folding
// and ASCII-typed spellings.
const QStringList kWords{u"ışık"_s,    u"bisiklet"_s, u"kitap"_s,
                         u"Kitapçı"_s, u"ağaç"_s,     u"gelmek"_s};
// Headwords a typing error away from «asx», more than the row shows.
const QStringList kNearAsx{u"aşk"_s, u"ask"_s, u"asi"_s, u"asa"_s,
                           u"ast"_s, u"as"_s,  u"at"_s,  u"art"_s};

// A started main window on a small Turkish-English dictionary and a small English-Turkish one.
struct Started {
    // The tables are filled before the window is built, because the window opens the database in
    // its constructor. The window is then shown and activated so keys reach the word box.
    explicit Started(const QStringList& words = kWords)
    {
        fixture.createTable(kTable);
        fixture.insertWords(kTable, words);
        fixture.createTable(kOtherTable);
        fixture.insertWords(kOtherTable, {u"book"_s, u"light"_s, u"bike"_s});
        frmMain = std::make_unique<MainWindow>(desktop.desktop(), fixture.folder());
        frmMain->show();
        QVERIFY(QTest::qWaitForWindowActive(frmMain.get()));
    }
    QComboBox* wordBox() const { return control<QComboBox>(*frmMain, "cmbKelime"); }
    SuggestionBar* bar() const { return control<SuggestionBar>(*frmMain, "suggestionBar"); }
    // Puts the word into the word box and presses Enter there; returns once the suggestions for
    // it are shown, if there are any.
    void search(const QString& word)
    {
        // Return goes to the focus widget, which after activation is the word box or its line
        // edit.
        wordBox()->lineEdit()->setText(word);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
    }
    // Waits until the suggestions looked for are shown.
    // The suggestions follow the derivation of the dictionary's index, which they read.
    void settle() const
    {
        // Both checks must be idle at the same poll; QTRY_VERIFY retries until its timeout.
        QTRY_VERIFY(!frmMain->derivation().isBusy() && !frmMain->suggestionLookup().isBusy());
    }
    // A hidden bar counts as showing nothing, even if it still holds words, so an empty list means
    // the row is hidden.
    QStringList shown() const { return bar()->isVisible() ? bar()->words() : QStringList(); }
    bool focusInWordBox() const
    {
        QWidget* focused = QApplication::focusWidget();
        return focused == wordBox() || focused == wordBox()->lineEdit();
    }
    // Where the focus is: "word box", "word N" for the Nth suggestion, else the control's name.
    QString focusPlace() const
    {
        if (focusInWordBox())
            return u"word box"_s;
        QWidget* focused = QApplication::focusWidget();
        // Index i in the shown list gives the name "word i", matching the focus values in the
        // keyboard data.
        for (int i = 0; i < shown().size(); ++i) {
            if (button(shown()[i]) == focused)
                return u"word %1"_s.arg(i);
        }
        // Any other control gives its objectName; no focus gives an empty string.
        return focused ? focused->objectName() : QString();
    }
    // Each key goes to whatever has focus after the key before, so a sequence follows the focus as
    // it moves.
    void press(const QList<int>& keys) const
    {
        for (const int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    }
    QString currentHeadword() const
    {
        // Status bar panel 2 holds the headword the result grid is on; the tests read it to see
        // where a search landed.
        return control<StatusBar>(*frmMain, "staMain")->panelText(2);
    }
    QToolButton* button(const QString& word) const
    {
        // Buttons are matched by accessible name, not text, because a long word's text may be
        // shortened (see wordsFitTheBar).
        for (auto* button : bar()->findChildren<QToolButton*>()) {
            if (button->accessibleName() == word)
                return button;
        }
        return nullptr;
    }

    // The members are destroyed in reverse order, so the window goes first while its database
    // files and desktop still exist.
    TestDesktop desktop;
    FixtureDatabase fixture;
    std::unique_ptr<MainWindow> frmMain;
};

} // namespace

class TestSuggestionBar : public QObject {
    Q_OBJECT
private slots:
    void afterSearch_data();
    void afterSearch();
    void clickSearchesTheSuggestion();
    void editOfTheWordBoxHidesThem_data();
    void editOfTheWordBoxHidesThem();
    void editDropsSuggestionsStillDue();
    void blankWordLooksNothingUp();
    void keysMoveThroughTheRow_data();
    void keysMoveThroughTheRow();
    void keyChoosesAndTheRowStays_data();
    void keyChoosesAndTheRowStays();
    void rowStaysForAnotherChoice();
    void editAfterAChoiceHidesThem();
    void downWithoutSuggestionsWalksTheHistory();
    void focusedWordShows();
    void nextSearchReplacesThem();
    void englishStemsInTheEnglishDictionary();
    void onTheAccessibilityBus();
    void noControlMoves();
    void wordsFitTheBar_data();
    void wordsFitTheBar();
};

void TestSuggestionBar::afterSearch_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("suggestions");

    // «isik» occurs inside «bisiklet» only; «ışık» is the word meant.
    QTest::newRow("found inside another word") << u"isik"_s << 1 << QStringList{u"ışık"_s};
    // An inflected form matches no row, and its stem headword is offered instead.
    QTest::newRow("found nowhere, inflected")
        << u"kitaplarımızdan"_s << 0 << QStringList{u"kitap"_s};
    QTest::newRow("found nowhere, verb") << u"geliyorum"_s << 0 << QStringList{u"gelmek"_s};
    // Typed without Turkish letters, it matches nothing; the headword with ç and ğ is offered.
    QTest::newRow("found nowhere, ASCII") << u"agac"_s << 0 << QStringList{u"ağaç"_s};
    // The typed word is a headword, in some letter case: the search shows it, nothing else.
    QTest::newRow("headword") << u"kitap"_s << 2 << QStringList();
    // The dotted capital İ must fold to i, so this finds the single row Kitapçı.
    QTest::newRow("headword in other case") << u"KİTAPÇI"_s << 1 << QStringList();
    QTest::newRow("headword in Turkish lower case") << u"ışık"_s << 1 << QStringList();
    QTest::newRow("nothing near") << u"qqqqq"_s << 0 << QStringList();
}

void TestSuggestionBar::afterSearch()
{
    QFETCH(QString, word);
    QFETCH(int, rows);
    QFETCH(QStringList, suggestions);
    Started started;
    started.search(word);
    QCOMPARE(started.frmMain->query().recordCount(), rows);
    QCOMPARE(started.shown(), suggestions);
    // A search leaves focus in the word box, not on the row.
    QVERIFY(started.focusInWordBox());
}

void TestSuggestionBar::clickSearchesTheSuggestion()
{
    Started started;
    started.search(u"isik"_s);
    QToolButton* light = started.button(u"ışık"_s);
    QVERIFY(light);
    QTest::mouseClick(light, Qt::LeftButton);
    // A click runs a search: the word box takes the word, and the status bar lands on that
    // headword.
    QTRY_COMPARE(started.wordBox()->currentText(), u"ışık"_s);
    QTRY_COMPARE(control<StatusBar>(*started.frmMain, "staMain")->panelText(2), u"ışık"_s);
    QCOMPARE(started.frmMain->query().recordCount(), 1);
    // The row stays for another choice.
    started.settle();
    QCOMPARE(started.shown(), QStringList{u"ışık"_s});
    QVERIFY(started.focusInWordBox());
    // The chosen word is added as the last entry of the word box history.
    QCOMPARE(started.wordBox()->itemText(started.wordBox()->count() - 1), u"ışık"_s);
}

void TestSuggestionBar::editOfTheWordBoxHidesThem_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("a letter") << int(Qt::Key_A);
    QTest::newRow("backspace") << int(Qt::Key_Backspace);
    QTest::newRow("delete at the start") << int(Qt::Key_Delete);
}

void TestSuggestionBar::editOfTheWordBoxHidesThem()
{
    QFETCH(int, key);
    Started started;
    started.search(u"isik"_s);
    QCOMPARE(started.shown(), QStringList{u"ışık"_s});
    // Home moves the caret first so Delete removes a letter; at the end of the text Delete would
    // change nothing.
    if (key == Qt::Key_Delete)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    // Moving the caret alone must leave the row as it is.
    QCOMPARE(started.shown(), QStringList{u"ışık"_s});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(started.shown(), QStringList());
}

// A blank word lists the whole dictionary and has nothing to suggest: no lookup starts, so the
// worker neither folds the headwords nor reads the file for the counts.
void TestSuggestionBar::blankWordLooksNothingUp()
{
    Started started;
    // A word of spaces only counts as blank.
    started.wordBox()->lineEdit()->setText(u"  "_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Checked right after Return, with no wait, because a started lookup would be busy at this
    // point.
    QVERIFY(!started.frmMain->suggestionLookup().isBusy());
    QCOMPARE(started.shown(), QStringList());
}

void TestSuggestionBar::editDropsSuggestionsStillDue()
{
    Started started;
    started.wordBox()->lineEdit()->setText(u"isik"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Typed before the lookup's answer can arrive: the answer is for a word no longer there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    // The edit cancels the pending lookup at once.
    QVERIFY(!started.frmMain->suggestionLookup().isBusy());
    // Waiting for the global pool, then processing events, lets a late answer arrive; the row must
    // still stay empty.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(started.shown(), QStringList());
    // setText leaves the caret at the end, so the A is appended.
    QCOMPARE(started.wordBox()->currentText(), u"isika"_s);
}

void TestSuggestionBar::keysMoveThroughTheRow_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("focus");

    const int down = Qt::Key_Down;
    const int up = Qt::Key_Up;
    const int left = Qt::Key_Left;
    const int right = Qt::Key_Right;
    const int tab = Qt::Key_Tab;
    const int backtab = Qt::Key_Backtab;
    const int escape = Qt::Key_Escape;
    // Each row gives keys pressed after the search and where focus must end: "word N" is the Nth
    // button, counted from zero.
    QTest::newRow("down into the row") << QList<int>{down} << u"word 0"_s;
    QTest::newRow("tab into the row") << QList<int>{tab} << u"word 0"_s;
    QTest::newRow("right") << QList<int>{down, right} << u"word 1"_s;
    QTest::newRow("right, right, left") << QList<int>{down, right, right, left} << u"word 1"_s;
    QTest::newRow("left stays at the first") << QList<int>{down, left} << u"word 0"_s;
    QTest::newRow("right stays at the last")
        << QList<int>{down, right, right, right, right, right, right} << u"word 4"_s;
    QTest::newRow("down on a word stays") << QList<int>{down, right, down} << u"word 1"_s;
    QTest::newRow("tab to the next") << QList<int>{down, tab, tab} << u"word 2"_s;
    QTest::newRow("shift+tab to the one before")
        << QList<int>{down, right, right, backtab} << u"word 1"_s;
    QTest::newRow("up back to the word box") << QList<int>{down, right, up} << u"word box"_s;
    QTest::newRow("escape back to the word box")
        << QList<int>{down, right, escape} << u"word box"_s;
    QTest::newRow("shift+tab from the first to the word box")
        << QList<int>{tab, backtab} << u"word box"_s;
    // Tab from the last button leaves the row for the next control in tab order, the check box.
    QTest::newRow("tab from the last on to the check box")
        << QList<int>{down, right, right, right, right, tab} << u"chkBulKelime"_s;
    QTest::newRow("shift+tab from the check box to the last")
        << QList<int>{down, right, right, right, right, tab, backtab} << u"word 4"_s;
}

void TestSuggestionBar::keysMoveThroughTheRow()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, focus);
    // These headwords fill the row, so every position from word 0 to word 4 exists.
    Started started(kNearAsx);
    started.search(u"asx"_s);
    const QStringList offered = started.shown();
    QCOMPARE(offered.size(), WordSuggestions::MaxShown);
    started.press(keys);
    QCOMPARE(started.focusPlace(), focus);
    // Moving through the row neither searches nor hides it.
    QCOMPARE(started.shown(), offered);
    QCOMPARE(started.wordBox()->currentText(), u"asx"_s);
}

void TestSuggestionBar::keyChoosesAndTheRowStays_data()
{
    QTest::addColumn<int>("rights");
    QTest::addColumn<int>("key");

    // rights is how many Right presses follow the first Down; Return, Enter and Space must each
    // choose the focused word.
    QTest::newRow("return on the first") << 0 << int(Qt::Key_Return);
    QTest::newRow("enter on the third") << 2 << int(Qt::Key_Enter);
    QTest::newRow("space on the last") << 4 << int(Qt::Key_Space);
}

void TestSuggestionBar::keyChoosesAndTheRowStays()
{
    QFETCH(int, rights);
    QFETCH(int, key);
    Started started(kNearAsx);
    started.search(u"asx"_s);
    const QStringList offered = started.shown();
    QCOMPARE(offered.size(), WordSuggestions::MaxShown);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    for (int i = 0; i < rights; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(started.focusPlace(), u"word %1"_s.arg(rights));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    const QString chosen = offered[rights];
    // Polled, because the chosen word reaches the word box and the grid only after the search
    // runs.
    QTRY_COMPARE(started.wordBox()->currentText(), chosen);
    // The search lands on the chosen headword.
    QTRY_COMPARE(started.currentHeadword(), chosen);
    // The search stays in the current dictionary's table.
    QCOMPARE(started.frmMain->query().request().tables, QStringList{kTable});
    QCOMPARE(started.wordBox()->itemText(started.wordBox()->count() - 1), chosen);
    started.settle();
    // After the search settles, the same row is offered again and focus is back in the word box.
    QCOMPARE(started.shown(), offered);
    QVERIFY(started.focusInWordBox());
}

void TestSuggestionBar::rowStaysForAnotherChoice()
{
    Started started(kNearAsx);
    started.search(u"asx"_s);
    const QStringList offered = started.shown();
    QCOMPARE(offered.size(), WordSuggestions::MaxShown);
    started.press({Qt::Key_Down, Qt::Key_Return});
    QTRY_COMPARE(started.currentHeadword(), offered[0]);
    // A second Down from the word box re-enters the same row, so a second word can be chosen from
    // it.
    started.press({Qt::Key_Down, Qt::Key_Right, Qt::Key_Return});
    QTRY_COMPARE(started.currentHeadword(), offered[1]);
    QCOMPARE(started.wordBox()->currentText(), offered[1]);
    started.settle();
    QCOMPARE(started.shown(), offered);
}

void TestSuggestionBar::editAfterAChoiceHidesThem()
{
    Started started;
    started.search(u"agac"_s);
    // "agac" offers only ağaç, so Down then Return chooses it.
    started.press({Qt::Key_Down, Qt::Key_Return});
    QTRY_COMPARE(started.currentHeadword(), u"ağaç"_s);
    QCOMPARE(started.shown(), QStringList{u"ağaç"_s});
    QVERIFY(started.focusInWordBox());
    started.press({Qt::Key_Backspace});
    // Backspace removes the final ç, and the edit hides the row.
    QCOMPARE(started.wordBox()->currentText(), u"ağa"_s);
    QCOMPARE(started.shown(), QStringList());
}

void TestSuggestionBar::downWithoutSuggestionsWalksTheHistory()
{
    Started started;
    // Each is an exact headword, so no row is shown and Down falls to the combo box itself.
    for (const QString& word : {u"kitap"_s, u"gelmek"_s, u"ağaç"_s})
        started.search(word);
    QCOMPARE(started.shown(), QStringList());
    QComboBox* wordBox = started.wordBox();
    // Entries are added in search order, so index 0 holds the first word searched.
    wordBox->setCurrentIndex(0);
    QCOMPARE(wordBox->currentText(), u"kitap"_s);
    // The combo box's own move to the next entry of its history.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(wordBox->currentText(), u"gelmek"_s);
    QVERIFY(started.focusInWordBox());
}

void TestSuggestionBar::focusedWordShows()
{
    Started started;
    started.search(u"agac"_s);
    QToolButton* tree = started.button(u"ağaç"_s);
    QVERIFY(tree);
    // The focused button must draw differently from its resting look, and return to it once focus
    // leaves.
    const QImage resting = tree->grab().toImage();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QVERIFY(tree->hasFocus());
    QVERIFY(tree->grab().toImage() != resting);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QVERIFY(started.focusInWordBox());
    QCOMPARE(tree->grab().toImage(), resting);
}

void TestSuggestionBar::nextSearchReplacesThem()
{
    Started started;
    started.search(u"isik"_s);
    QCOMPARE(started.shown(), QStringList{u"ışık"_s});
    // The same word in the English-Turkish dictionary: its headwords alone are proposed.
    control<DictionaryChooser>(*started.frmMain, "treKavrel")->setCaption(u"İngilizce - Türkçe"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    started.settle();
    QCOMPARE(started.frmMain->query().request().tables, QStringList{kOtherTable});
    QCOMPARE(started.shown(), QStringList());
    // A swapped pair of letters still finds the headword.
    started.search(u"ligth"_s);
    QCOMPARE(started.shown(), QStringList{u"light"_s});
}

void TestSuggestionBar::englishStemsInTheEnglishDictionary()
{
    Started started;
    control<DictionaryChooser>(*started.frmMain, "treKavrel")->setCaption(u"İngilizce - Türkçe"_s);
    // Two letters from light, and its comparative by English grammar.
    started.search(u"lighter"_s);
    QCOMPARE(started.frmMain->query().request().tables, QStringList{kOtherTable});
    QCOMPARE(started.shown(), QStringList{u"light"_s});
}

void TestSuggestionBar::onTheAccessibilityBus()
{
    Started started;
    started.search(u"agac"_s);
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(started.bar());
    QVERIFY(bar);
    // The bar is a named group with one button child for each offered word.
    QCOMPARE(bar->text(QAccessible::Name), u"Öneriler"_s);
    QCOMPARE(bar->role(), QAccessible::Grouping);
    QVERIFY(!bar->state().invisible);
    QCOMPARE(bar->childCount(), 1);
    QAccessibleInterface* child = bar->child(0);
    QCOMPARE(child->text(QAccessible::Name), u"ağaç"_s);
    QCOMPARE(child->role(), QAccessible::Button);
    QVERIFY(child->state().focusable);

    // An exact headword shows no row, so the bar reports itself invisible with no children.
    started.search(u"kitap"_s);
    bar = QAccessible::queryAccessibleInterface(started.bar());
    QVERIFY(bar->state().invisible);
    QCOMPARE(bar->childCount(), 0);
}

void TestSuggestionBar::noControlMoves()
{
    Started started;
    // Geometry of these controls is taken before any suggestion appears and must be unchanged
    // after.
    const char* const names[] = {"treKavrel", "cmbKelime", "chkBulKelime", "chkBulDetay",
                                 "btnBul",    "grdMain",   "staMain"};
    QList<QRect> before;
    for (const char* name : names)
        before.append(control<QWidget>(*started.frmMain, name)->geometry());
    // Typed with ASCII i for ı and inflected, so only the stem is offered and the row appears.
    started.search(u"kitaplarimizdan"_s);
    QCOMPARE(started.shown(), QStringList{u"kitap"_s});
    const QRect bar = started.bar()->geometry();
    for (int i = 0; i < int(std::size(names)); ++i) {
        QWidget* widget = control<QWidget>(*started.frmMain, names[i]);
        QCOMPARE(widget->geometry(), before[i]);
        // Nothing of the search panel lies under the suggestions.
        if (widget->parentWidget() == started.bar()->parentWidget())
            QVERIFY2(!widget->geometry().intersects(bar), names[i]);
    }
    // The bar also lies wholly inside its parent's area.
    QVERIFY(started.bar()->parentWidget()->rect().contains(bar));
}

void TestSuggestionBar::wordsFitTheBar_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("whole");

    // whole tells whether each button shows its word in full; the long words are expected to be
    // shortened.
    QTest::newRow("one short word") << QStringList{u"ışık"_s} << true;
    QTest::newRow("five short words")
        << QStringList{u"ışık"_s, u"kitap"_s, u"göz"_s, u"ağaç"_s, u"gelmek"_s} << true;
    QTest::newRow("five long words")
        << QStringList{u"karşılaştırılabilirlik"_s, u"sorumluluklarımızdan"_s,
                       u"çekoslovakyalılaştıramadıklarımızdan"_s, u"öğretmenlerimizden"_s,
                       u"kitaplarımızdan"_s}
        << false;
}

void TestSuggestionBar::wordsFitTheBar()
{
    QFETCH(QStringList, words);
    QFETCH(bool, whole);
    Started started;
    SuggestionBar* bar = started.bar();
    // Set directly, without a search, to test layout alone.
    bar->setWords(words);
    QVERIFY(bar->isVisible());
    const QList<QToolButton*> buttons = bar->findChildren<QToolButton*>();
    QCOMPARE(buttons.size(), words.size());
    // Each word has its button, inside the bar, right of the one before.
    int right = 0;
    for (int i = 0; i < words.size(); ++i) {
        QToolButton* button = started.button(words[i]);
        QVERIFY(button);
        QVERIFY2(bar->rect().contains(button->geometry()), qPrintable(words[i]));
        // Starting from 0, each button must begin strictly right of the previous button's right
        // edge, so buttons neither touch nor overlap.
        QVERIFY(button->geometry().left() > right);
        right = button->geometry().right();
        QCOMPARE(button->text() == words[i], whole);
        // A button is never narrower than its size hint, even when its text is shortened.
        QVERIFY(button->width() >= button->sizeHint().width());
    }
}

int main(int argc, char** argv)
{
    // No shared desktop is made here: each Started builds its own.
    KavrelApplication application(argc, argv);
    TestSuggestionBar test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_suggestionbar.moc"
