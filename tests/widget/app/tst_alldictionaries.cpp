// The window searching the dictionaries of a group, or all of them, as one list.
#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "data/Catalogue.h"
#include "tests/support/Controls.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestDesktop.h"
#include "view/chooser/DictionaryChooser.h"
#include "view/list/ResultList.h"
#include "widgets/StatusBar.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Table names are taken from the catalogue by caption, so the fixture fills the same tables the
// window queries.
const QString kTurkish = Catalogue::tableFor(u"Türkçe - İngilizce"_s);
const QString kEnglish = Catalogue::tableFor(u"İngilizce - Türkçe"_s);
const QString kElements = Catalogue::tableFor(u"Elementler"_s);
const QString kPhysics = Catalogue::tableFor(u"Fizik Terimleri"_s);

// A started main window on four dictionaries, shown so that keys reach it.
struct Started {
    // Every catalogue table is created, so dictionaries without rows still exist. Four of them are
    // then filled: kitap is a headword in two, and a headword starting with hidrojen, in any case,
    // stands in three. The window is built only after the rows are in.
    explicit Started(TestDesktop& desktop)
    {
        for (const QString& table : Catalogue::tables())
            fixture.createTable(table);
        fixture.insert(kTurkish, {u"hidrojen"_s, u"hydrogen"_s});
        fixture.insert(kTurkish, {u"kitap"_s, u"book"_s});
        fixture.insert(kEnglish, {u"hydrogen"_s, u"hidrojen"_s});
        fixture.insert(kEnglish, {u"kitap"_s, u"Turkish for book"_s});
        fixture.insert(kElements, {u"Hidrojen"_s, u"Simgesi H, atom numarası 1."_s});
        fixture.insert(kElements, {u"Helyum"_s, u"Simgesi He, atom numarası 2."_s});
        fixture.insert(kPhysics, {u"hidrojen bombası"_s, u"Füzyon silahı."_s});
        frmMain = std::make_unique<MainWindow>(desktop.desktop(), fixture.folder());
        frmMain->show();
        QVERIFY(QTest::qWaitForWindowActive(frmMain.get()));
    }
    void search(const QString& caption, const QString& word)
    {
        // Chooses the dictionary or group by the caption it shows in the chooser.
        control<DictionaryChooser>(*frmMain, "treKavrel")->showDictionary(caption);
        control<QComboBox>(*frmMain, "cmbKelime")->lineEdit()->setText(word);
        // Return goes to whatever widget holds focus, not to the combo box by name, so the search
        // relies on focus being in the word box after the chooser changes.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    ResultList& list() const { return *control<ResultList>(*frmMain, "grdMain"); }

    // Declared before frmMain so that, with members destroyed in reverse order, the window is
    // destroyed before the fixture's database.
    FixtureDatabase fixture;
    std::unique_ptr<MainWindow> frmMain;
};

} // namespace

class TestAllDictionaries : public QObject {
    Q_OBJECT
public:
    // Holds the desktop by reference; main builds it before the application and keeps it for every
    // test.
    explicit TestAllDictionaries(TestDesktop& desktop)
        : m_desktop(desktop)
    {
    }

private slots:
    void chooserCaptionSearchesItsDictionaries_data();
    void chooserCaptionSearchesItsDictionaries();
    void rowsTellTheirDictionary();
    void alphabetBarFindsAcrossDictionaries();

private:
    TestDesktop& m_desktop;
};

void TestAllDictionaries::chooserCaptionSearchesItsDictionaries_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("description");
    // The group finds 2 rows, whereas the root finds 3; the table and description columns say
    // which row ended up current.
    QTest::newRow("group") << u"BİLİM"_s << 2 << kElements << u"Simgesi H, atom numarası 1."_s;
    // The same headword in two dictionaries: the first of the catalogue's order comes first.
    QTest::newRow("root") << u"TÜM KAVRELLER"_s << 3 << kTurkish << u"hydrogen"_s;
    QTest::newRow("dictionary") << u"Elementler"_s << 1 << kElements
                                << u"Simgesi H, atom numarası 1."_s;
    QTest::newRow("another dictionary")
        << u"Türkçe - İngilizce"_s << 1 << kTurkish << u"hydrogen"_s;
}

// «Hidrojen» in a group finds the entries of its dictionaries, the word's own entry current.
void TestAllDictionaries::chooserCaptionSearchesItsDictionaries()
{
    QFETCH(QString, caption);
    QFETCH(int, count);
    QFETCH(QString, table);
    QFETCH(QString, description);
    Started started(m_desktop);
    MainWindow& frmMain = *started.frmMain;
    started.search(caption, u"Hidrojen"_s);

    // QCOMPARE on lists checks element by element, so the request must name exactly the caption's
    // tables, in the same order.
    QCOMPARE(frmMain.query().request().tables, Catalogue::tablesUnder(caption));
    QCOMPARE(frmMain.query().recordCount(), count);
    // Panel 0 of the status bar shows the count, for example «2 adet» for the group.
    QCOMPARE(control<StatusBar>(frmMain, "staMain")->panelText(0), u"%1 adet"_s.arg(count));
    // table(currentIndex()) gives the dictionary of the current row, which tells apart the entries
    // that share the headword.
    QCOMPARE(frmMain.query().table(frmMain.query().currentIndex()), table);
    QCOMPARE(frmMain.results().fieldText(u"f_aciklama"_s), description);
}

// In a result over several dictionaries each row shows, and tells screen readers, its
// dictionary; a result of one dictionary shows none.
void TestAllDictionaries::rowsTellTheirDictionary()
{
    Started started(m_desktop);
    started.search(u"TÜM KAVRELLER"_s, u"kitap"_s);
    ResultList& list = started.list();
    QCOMPARE(list.drawnRowCount(), 2);
    QCOMPARE(list.rowText(0), u"kitap"_s);
    QCOMPARE(list.rowDictionary(0), u"Türkçe - İngilizce"_s);
    QCOMPARE(list.rowText(1), u"kitap"_s);
    QCOMPARE(list.rowDictionary(1), u"İngilizce - Türkçe"_s);
    // child(1) is the second row: its accessible Name is the headword and its Description the
    // caption of its dictionary, matching rowDictionary.
    QAccessibleInterface* listInterface = QAccessible::queryAccessibleInterface(&list);
    QVERIFY(listInterface);
    QCOMPARE(listInterface->child(1)->text(QAccessible::Name), u"kitap"_s);
    QCOMPARE(listInterface->child(1)->text(QAccessible::Description), u"İngilizce - Türkçe"_s);

    // The same list and accessible interface are reused; with one dictionary the caption is blank
    // in both.
    started.search(u"İngilizce - Türkçe"_s, u"kitap"_s);
    QCOMPARE(list.drawnRowCount(), 1);
    QCOMPARE(list.rowDictionary(0), QString());
    QCOMPARE(listInterface->child(0)->text(QAccessible::Description), QString());
}

// The alphabet bar finds the first headword of its letter, whichever dictionary holds it.
void TestAllDictionaries::alphabetBarFindsAcrossDictionaries()
{
    Started started(m_desktop);
    MainWindow& frmMain = *started.frmMain;
    // An empty word lists every fixture row: 7 across the four dictionaries.
    started.search(u"TÜM KAVRELLER"_s, QString());
    QCOMPARE(frmMain.query().recordCount(), 7);
    // Helyum sorts before Hidrojen and is in Elementler, so the jump follows the merged order
    // rather than going dictionary by dictionary.
    frmMain.onAlphabetButton(0, u"H"_s);
    QCOMPARE(control<StatusBar>(frmMain, "staMain")->panelText(2), u"Helyum"_s);
    QCOMPARE(frmMain.query().table(frmMain.query().currentIndex()), kElements);
    // kitap is a headword in two dictionaries; the Turkish–English one comes first in the
    // catalogue's order.
    frmMain.onAlphabetButton(0, u"K"_s);
    QCOMPARE(frmMain.query().table(frmMain.query().currentIndex()), kTurkish);
}

int main(int argc, char** argv)
{
    // Built before the application, so it is destroyed after it; the test object only borrows it.
    TestDesktop desktop;
    KavrelApplication application(argc, argv);
    TestAllDictionaries test(desktop);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_alldictionaries.moc"
