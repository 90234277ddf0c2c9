// The window derives the chosen dictionaries' data in the background, so that a reader's first
// search of them finds it at hand; its searches meanwhile scan and find the same rows.
#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "data/Catalogue.h"
#include "data/DbConnection.h"
#include "data/DerivedCache.h"
#include "tests/support/Controls.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestDesktop.h"
#include "view/chooser/DictionaryChooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString kTurkish = Catalogue::tableFor(u"Türkçe - İngilizce"_s);
const QString kElements = Catalogue::tableFor(u"Elementler"_s);

// A started window with a cache folder of its own, on a file with rows in two dictionaries:
// `rows` numbered words in the Turkish–English one.
struct Started {
    Started(TestDesktop& desktop, int rows)
    {
        QVERIFY(cacheHome.isValid());
        qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
        for (const QString& table : Catalogue::tables())
            fixture.createTable(table);
        QStringList words;
        for (int i = 0; i < rows; ++i)
            words.append(u"kelime%1"_s.arg(i));
        fixture.insertWords(kTurkish, words);
        fixture.insert(kElements, {u"Hidrojen"_s, u"Simgesi H."_s});
        fixture.insert(kElements, {u"Helyum"_s, u"Simgesi He."_s});
        frmMain = std::make_unique<MainWindow>(desktop.desktop(), fixture.folder());
        frmMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmMain.get()));
    }
    ~Started() { qunsetenv("XDG_CACHE_HOME"); }

    void search(const QString& caption, const QString& word)
    {
        control<DictionaryChooser>(*frmMain, "treKavrel")->showDictionary(caption);
        control<QComboBox>(*frmMain, "cmbKelime")->lineEdit()->setText(word);
        QTest::keyClick(control<QComboBox>(*frmMain, "cmbKelime"), Qt::Key_Return);
    }
    bool derived(const QString& table)
    {
        return !frmMain->derivation().isBusy() &&
               QFile::exists(DerivedCache(DerivedCache::defaultFolder())
                                 .fileFor(frmMain->connection().path(), table));
    }

    QTemporaryDir cacheHome;
    FixtureDatabase fixture;
    std::unique_ptr<MainWindow> frmMain;
};

} // namespace

class TestBackgroundDerivation : public QObject {
    Q_OBJECT
public:
    explicit TestBackgroundDerivation(TestDesktop& desktop)
        : m_desktop(desktop)
    {
    }

private slots:
    // The dictionary chosen at start is derived without a search: the first one finds its index
    // at hand.
    void startDerivesTheChosenDictionary()
    {
        Started started(m_desktop, 500);
        QTRY_VERIFY_WITH_TIMEOUT(started.derived(kTurkish), 30000);
        QVERIFY(started.frmMain->connection().headwordIndexAtHand(kTurkish));
        started.search(u"Türkçe - İngilizce"_s, u"kelime49"_s);
        QCOMPARE(started.frmMain->results().recordCount(), 11);
    }

    // A search of a dictionary never derived scans it and finds its rows; its data is derived
    // after it, the folded descriptions too once «Açıklama içinde» is checked.
    void searchedDictionaryIsDerivedAfterTheSearch()
    {
        Started started(m_desktop, 10);
        QTRY_VERIFY_WITH_TIMEOUT(started.derived(kTurkish), 30000);
        QVERIFY(!started.frmMain->connection().headwordIndexAtHand(kElements));
        started.search(u"Elementler"_s, u"h"_s);
        QCOMPARE(started.frmMain->results().recordCount(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(started.derived(kElements), 30000);
        DbConnection& connection = started.frmMain->connection();
        QVERIFY(connection.headwordIndexAtHand(kElements));
        QVERIFY(!connection.descriptionIndex(kElements, connection.headwordIndexAtHand(kElements)));

        control<QCheckBox>(*started.frmMain, "chkBulDetay")->setChecked(true);
        QTRY_VERIFY_WITH_TIMEOUT(!started.frmMain->derivation().isBusy(), 30000);
        QVERIFY(connection.descriptionIndex(kElements, connection.headwordIndexAtHand(kElements)));
        started.search(u"Elementler"_s, u"simgesi he"_s);
        QCOMPARE(started.frmMain->results().recordCount(), 1);
    }

    // The window closes while a large dictionary is being derived: the derivation stops, and
    // nothing is left running or leaked.
    void closingWhileDerivingStopsIt()
    {
        Started started(m_desktop, 200000);
        QTRY_VERIFY_WITH_TIMEOUT(started.frmMain->derivation().isBusy(), 30000);
        started.frmMain.reset();
        QVERIFY(!QFile::exists(
            DerivedCache(DerivedCache::defaultFolder()).fileFor(started.fixture.path(), kTurkish)));
    }

private:
    TestDesktop& m_desktop;
};

int main(int argc, char** argv)
{
    TestDesktop desktop;
    KavrelApplication application(argc, argv);
    TestBackgroundDerivation test(desktop);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_backgroundderivation.moc"
