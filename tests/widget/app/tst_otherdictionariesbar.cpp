/*
 * Tests the row of other dictionaries that MainWindow shows under the suggestions after a search,
 * offering other catalogue dictionaries that hold the word. For each test, Started builds a fresh
 * window on three fixture tables. Its search sets the description option, types the word and
 * presses Return, and then settle waits until both background lookups report that they are not
 * busy. The tests then read the row through SuggestionBar's words and buttons to check choosing,
 * key movement, hiding on edit, accessibility and which items are dropped when the row is too
 * narrow.
 */
#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "data/Catalogue.h"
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

// The three catalogue tables the fixture creates, with «Türkçe - İngilizce» as the chosen
// dictionary.
const QString kTurkishEnglish = u"t_kavrel_turkce_ingilizce"_s;
const QString kEnglishTurkish = u"t_kavrel_ingilizce_turkce"_s;
const QString kElements = u"t_bilim_element"_s;

// The item expected for "book", which is one headword of kEnglishTurkish.
const QString kBookThere = u"İngilizce - Türkçe'de 1 kelime"_s;

// A started main window on three dictionaries of the catalogue, «Türkçe - İngilizce» chosen.
struct Started {
    Started()
    {
        fixture.createTable(kTurkishEnglish);
        // "boot" is suggested for "book", which the other dictionary holds: both rows show.
        fixture.insertWords(kTurkishEnglish, {u"kitap"_s, u"ışık"_s, u"boot"_s});
        fixture.createTable(kEnglishTurkish);
        // The first value is the headword and the second its description. "veya" therefore occurs
        // in two descriptions here, "veya" and "ya da, veya", and in one description of kElements.
        fixture.insert(kEnglishTurkish, {u"book"_s, u"kitap"_s});
        fixture.insert(kEnglishTurkish, {u"or"_s, u"veya"_s});
        fixture.insert(kEnglishTurkish, {u"either"_s, u"ya da, veya"_s});
        fixture.createTable(kElements);
        fixture.insert(kElements, {u"Demir"_s, u"metal veya maden"_s});
        // Created after the tables, so that the window sees all three.
        frmMain = std::make_unique<MainWindow>(desktop.desktop(), fixture.folder());
        frmMain->show();
        // Key tests need the window active.
        QVERIFY(QTest::qWaitForWindowActive(frmMain.get()));
    }
    QComboBox* wordBox() const { return control<QComboBox>(*frmMain, "cmbKelime"); }
    SuggestionBar* bar() const { return control<SuggestionBar>(*frmMain, "otherDictionariesBar"); }
    DictionaryChooser* chooser() const { return control<DictionaryChooser>(*frmMain, "treKavrel"); }
    // The first status panel, the found count, such as «1 adet».
    QString count() const { return control<StatusBar>(*frmMain, "staMain")->panelText(0); }
    // Searches the word, inside the descriptions or not, and waits for the row's answer.
    void search(const QString& word, bool insideDescription = false)
    {
        control<QCheckBox>(*frmMain, "chkBulDetay")->setChecked(insideDescription);
        wordBox()->setFocus();
        wordBox()->lineEdit()->setText(word);
        // Return is sent to whichever widget has the focus, which is the word box's line edit
        // after setFocus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
    }
    void settle() const
    {
        // Both lookups answer asynchronously, so each is polled until it is idle.
        QTRY_VERIFY(!frmMain->otherDictionariesLookup().isBusy());
        QTRY_VERIFY(!frmMain->suggestionLookup().isBusy());
    }
    // Words of a hidden row count as none.
    QStringList shown() const { return bar()->isVisible() ? bar()->words() : QStringList(); }
    QToolButton* button(const QString& text) const
    {
        for (auto* button : bar()->findChildren<QToolButton*>()) {
            // Buttons are matched by accessible name, which is the item's text.
            if (button->accessibleName() == text)
                return button;
        }
        return nullptr;
    }
    bool focusInWordBox() const
    {
        QWidget* focused = QApplication::focusWidget();
        // The focus may be on the combo box itself or on its line edit.
        return focused == wordBox() || focused == wordBox()->lineEdit();
    }
    // The word box, or the name of the focused item of either row.
    QString focusPlace() const
    {
        // Gives the same strings as upAndDownMoveBetweenTheRows's data: «word box», or the focused
        // item's name.
        return focusInWordBox() ? u"word box"_s : QApplication::focusWidget()->accessibleName();
    }

    TestDesktop desktop;
    FixtureDatabase fixture;
    std::unique_ptr<MainWindow> frmMain;
};

} // namespace

class TestOtherDictionariesBar : public QObject {
    Q_OBJECT
private slots:
    void afterSearch_data();
    void afterSearch();
    void clickChoosesTheDictionaryAndSearches();
    void keysChooseLikeTheSuggestions_data();
    void keysChooseLikeTheSuggestions();
    void upAndDownMoveBetweenTheRows_data();
    void upAndDownMoveBetweenTheRows();
    void editOfTheWordBoxHidesThem();
    void blankWordLooksNothingUp();
    void onTheAccessibilityBus();
    void itemsThatDoNotFitAreLeftOut();
};

void TestOtherDictionariesBar::afterSearch_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("insideDescription");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("shown");

    // The count describes the chosen dictionary only. "book" is no headword there, so it reads «0
    // adet» while the other dictionary is offered.
    QTest::newRow("a headword elsewhere")
        << u"book"_s << false << u"0 adet"_s << QStringList{kBookThere};
    QTest::newRow("in descriptions, not looked for")
        << u"veya"_s << false << u"0 adet"_s << QStringList();
    QTest::newRow("in descriptions, looked for")
        << u"veya"_s << true << u"0 adet"_s
        << QStringList{u"İngilizce - Türkçe'de 2 açıklamada"_s, u"Elementler'de 1 açıklamada"_s};
    // Found here only inside a headword: not a headword here, so the others are offered.
    QTest::newRow("found here, not a headword")
        << u"kita"_s << true << u"1 adet"_s << QStringList{u"İngilizce - Türkçe'de 1 açıklamada"_s};
    QTest::newRow("a headword here") << u"kitap"_s << true << u"1 adet"_s << QStringList();
    // "IŞIK" must match the headword "ışık" under Turkish case rules, so nothing else is offered.
    QTest::newRow("a headword here, Turkish capitals")
        << u"IŞIK"_s << false << u"1 adet"_s << QStringList();
}

void TestOtherDictionariesBar::afterSearch()
{
    QFETCH(QString, word);
    QFETCH(bool, insideDescription);
    QFETCH(QString, count);
    QFETCH(QStringList, shown);
    Started started;
    started.search(word, insideDescription);
    QCOMPARE(started.count(), count);
    QCOMPARE(started.shown(), shown);
    // After any search the focus stays where the typing goes on.
    QVERIFY(started.focusInWordBox());
}

void TestOtherDictionariesBar::clickChoosesTheDictionaryAndSearches()
{
    Started started;
    started.search(u"book"_s);
    QCOMPARE(started.chooser()->caption(), u"Türkçe - İngilizce"_s);
    QToolButton* there = started.button(kBookThere);
    QVERIFY(there);
    // A click chooses that dictionary and searches the same word again.
    QTest::mouseClick(there, Qt::LeftButton);
    QTRY_COMPARE(started.chooser()->caption(), u"İngilizce - Türkçe"_s);
    QTRY_COMPARE(started.count(), u"1 adet"_s);
    // The new search runs on the chosen dictionary's table alone.
    QCOMPARE(started.frmMain->query().request().tables, QStringList{kEnglishTurkish});
    QCOMPARE(started.wordBox()->currentText(), u"book"_s);
    // The word is a headword of the dictionary chosen: nothing else is offered.
    started.settle();
    QCOMPARE(started.shown(), QStringList());
    QVERIFY(started.focusInWordBox());
}

void TestOtherDictionariesBar::keysChooseLikeTheSuggestions_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("caption");

    const int down = Qt::Key_Down;
    const int right = Qt::Key_Right;
    // After "veya" is searched inside descriptions, the row holds two items: «İngilizce - Türkçe»
    // and then «Elementler».
    QTest::newRow("down, return on the first")
        << QList<int>{down, int(Qt::Key_Return)} << u"İngilizce - Türkçe"_s;
    QTest::newRow("tab, right, space on the second")
        << QList<int>{int(Qt::Key_Tab), right, int(Qt::Key_Space)} << u"Elementler"_s;
    // Right on the last of the two items stays there, so Enter chooses «Elementler».
    QTest::newRow("down, right, right, enter stays on the last")
        << QList<int>{down, right, right, int(Qt::Key_Enter)} << u"Elementler"_s;
    // Escape and Up leave the row without choosing, so the caption stays the same.
    QTest::newRow("escape goes back")
        << QList<int>{down, int(Qt::Key_Escape)} << u"Türkçe - İngilizce"_s;
    QTest::newRow("up goes back") << QList<int>{down, right, int(Qt::Key_Up)}
                                  << u"Türkçe - İngilizce"_s;
}

void TestOtherDictionariesBar::keysChooseLikeTheSuggestions()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, caption);
    Started started;
    started.search(u"veya"_s, true);
    QCOMPARE(started.shown().size(), 2);
    for (const int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QTRY_COMPARE(started.chooser()->caption(), caption);
    started.settle();
    // The search after choosing runs on the table that Catalogue maps the caption to.
    QCOMPARE(started.frmMain->query().request().tables, QStringList{Catalogue::tableFor(caption)});
    QCOMPARE(started.wordBox()->currentText(), u"veya"_s);
    QVERIFY(started.focusInWordBox());
}

void TestOtherDictionariesBar::upAndDownMoveBetweenTheRows_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("focus");

    const int down = Qt::Key_Down;
    const int up = Qt::Key_Up;
    // With "book", the suggestion row holds "boot" and the other dictionaries' row sits below it,
    // so Down steps from the word box to "boot" and then to kBookThere.
    QTest::newRow("down to the suggestions") << QList<int>{down} << u"boot"_s;
    QTest::newRow("down again to the other dictionaries") << QList<int>{down, down} << kBookThere;
    QTest::newRow("down on the last row stays") << QList<int>{down, down, down} << kBookThere;
    QTest::newRow("up back to the suggestions") << QList<int>{down, down, up} << u"boot"_s;
    QTest::newRow("up, up back to the word box") << QList<int>{down, down, up, up} << u"word box"_s;
    QTest::newRow("escape from the lower row to the word box")
        << QList<int>{down, down, int(Qt::Key_Escape)} << u"word box"_s;
    QTest::newRow("tab from the suggestions to the other dictionaries")
        << QList<int>{down, int(Qt::Key_Tab)} << kBookThere;
}

void TestOtherDictionariesBar::upAndDownMoveBetweenTheRows()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, focus);
    Started started;
    started.search(u"book"_s);
    const auto* suggestions = control<SuggestionBar>(*started.frmMain, "suggestionBar");
    // The suggestion row is filled asynchronously, so it is polled before any key is pressed.
    QTRY_COMPARE(suggestions->words(), QStringList{u"boot"_s});
    QCOMPARE(started.shown(), QStringList{kBookThere});
    for (const int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(started.focusPlace(), focus);
    // Moving between the rows neither chooses nor searches.
    QCOMPARE(started.chooser()->caption(), u"Türkçe - İngilizce"_s);
    QCOMPARE(started.wordBox()->currentText(), u"book"_s);
}

void TestOtherDictionariesBar::editOfTheWordBoxHidesThem()
{
    Started started;
    started.search(u"book"_s);
    QCOMPARE(started.shown(), QStringList{kBookThere});
    // Typing hides the row at once, before any new lookup.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S);
    QCOMPARE(started.shown(), QStringList());
    // Typed before the lookup's answer can arrive: the answer is for a word no longer there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S);
    // The pool's tasks are allowed to finish and their results delivered. The answer for "book"
    // must then be dropped, because the box holds "books".
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(started.shown(), QStringList());
    QCOMPARE(started.wordBox()->currentText(), u"books"_s);
}

void TestOtherDictionariesBar::blankWordLooksNothingUp()
{
    Started started;
    // A word of spaces only is treated as blank.
    started.wordBox()->lineEdit()->setText(u"  "_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Checked at once, without settle: no lookup was started.
    QVERIFY(!started.frmMain->otherDictionariesLookup().isBusy());
    QCOMPARE(started.shown(), QStringList());
}

void TestOtherDictionariesBar::onTheAccessibilityBus()
{
    Started started;
    started.search(u"book"_s);
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(started.bar());
    QVERIFY(bar);
    QCOMPARE(bar->text(QAccessible::Name), u"Başka sözlüklerde"_s);
    QCOMPARE(bar->role(), QAccessible::Grouping);
    QVERIFY(!bar->state().invisible);
    // "book" is in one other dictionary, so the row exposes one focusable button.
    QCOMPARE(bar->childCount(), 1);
    QAccessibleInterface* child = bar->child(0);
    QCOMPARE(child->text(QAccessible::Name), kBookThere);
    QCOMPARE(child->role(), QAccessible::Button);
    QVERIFY(child->state().focusable);

    // "kitap" is a headword here, so the row turns invisible with no children.
    started.search(u"kitap"_s);
    bar = QAccessible::queryAccessibleInterface(started.bar());
    QVERIFY(bar->state().invisible);
    QCOMPARE(bar->childCount(), 0);
}

// Shown whole or not at all, in their order, followed by the count of those left out, whom the
// bar's tooltip names.
void TestOtherDictionariesBar::itemsThatDoNotFitAreLeftOut()
{
    Started started;
    SuggestionBar* bar = started.bar();
    // Four long texts that together are wider than the row, so some must be dropped.
    const QStringList texts{
        u"İngilizce - Türkçe'de 1 kelime, 1234 açıklamada"_s, u"Elementler'de 1 kelime"_s,
        u"İnsan Kaynakları Yönetim Terimleri'nde 12 açıklamada"_s, u"Tarvenik'te 1 kelime"_s};
    QList<SuggestionBar::Item> items;
    for (const QString& text : texts)
        items.append({text, text});
    bar->setItems(items);
    QVERIFY(bar->isVisible());
    const QStringList shown = bar->words();
    QVERIFY(!shown.isEmpty());
    QVERIFY(shown.size() < texts.size());
    // The items shown are a prefix of the list, kept in their order.
    QCOMPARE(shown, texts.first(shown.size()));
    // Items left out get no button at all.
    QCOMPARE(bar->findChildren<QToolButton*>().size(), shown.size());
    // The first button must start right of x 0. Each later button must start right of the previous
    // one's right edge.
    int right = 0;
    for (const QString& text : shown) {
        QToolButton* button = started.button(text);
        QVERIFY(button);
        QCOMPARE(button->text(), text);
        QVERIFY2(bar->rect().contains(button->geometry()), qPrintable(text));
        QVERIFY(button->geometry().left() > right);
        right = button->geometry().right();
    }
    // Room is left for the count of those left out, which screen readers hear in the row's
    // description.
    const QString leftOut = u"+%1"_s.arg(texts.size() - shown.size());
    // right plus 1 is the first free column. From there to the bar's edge must be at least the
    // width of the left-out count.
    QVERIFY(bar->width() - (right + 1) >= bar->fontMetrics().horizontalAdvance(leftOut));
    // The tooltip lists the left-out texts one per line, and the same text is the accessible
    // description.
    QCOMPARE(bar->toolTip(), texts.sliced(shown.size()).join(u'\n'));
    QCOMPARE(QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Description),
             bar->toolTip());
}

int main(int argc, char** argv)
{
    KavrelApplication application(argc, argv);
    TestOtherDictionariesBar test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_otherdictionariesbar.moc"
