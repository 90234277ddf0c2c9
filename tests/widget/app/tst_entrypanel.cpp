/*
 * Drives the main window over a fixture dictionary to check how the entry panel lays out its
 * picture and description panes for each row. Each test builds a Started object, which fills a
 * fresh table, shows the window and waits for it to become active. Its search method then types a
 * word and presses Return so the result list holds rows. The tests move between rows through the
 * results model, keys or clicks. They then compare the panel's arrangement, the pane geometries,
 * the picture pane's stretch flag, the status bar and the message boxes counted by the shared
 * TestDesktop.
 */
#include "app/EntryPanel.h"
#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "bitmap/BitmapWriter.h"
#include "data/DbQuery.h"
#include "richtext/DocumentText.h"
#include "tests/support/Controls.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestDesktop.h"
#include "view/description/DescriptionPane.h"
#include "view/list/ResultList.h"
#include "view/picture/PicturePane.h"
#include "widgets/StatusBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace {

// The one table that Started creates and fills in every test of this file.
const QString kTable = QStringLiteral("t_kavrel_turkce_ingilizce");

// A 20 by 20 red image encoded through BitmapWriter. It is used wherever a row needs a picture the
// panel shows, as in the data rows that expect shown to be true.
QByteArray redBitmap()
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    return BitmapWriter::write(image);
}

// The main window on a dictionary of entries with and without pictures and descriptions.
struct Started {
    // The table is created and filled before the window is constructed on the fixture folder, so
    // the window opens on the complete data. qFatal aborts the whole run if the window never
    // becomes active, since no test could go on from there.
    Started(TestDesktop& desktop, const QList<FixtureDatabase::Entry>& entries)
    {
        fixture.createTable(kTable);
        for (const FixtureDatabase::Entry& entry : entries)
            fixture.insert(kTable, entry);
        frmMain = std::make_unique<MainWindow>(desktop.desktop(), fixture.folder());
        frmMain->show();
        if (!QTest::qWaitForWindowActive(frmMain.get()))
            qFatal("the main window did not become active");
    }
    // Sets the word box text directly and presses Return on the combo box. With chkBulKelime
    // cleared, an empty word lists every row, which the tests rely on to reach rows 0 to 2.
    void search(const QString& word)
    {
        control<QCheckBox>(*frmMain, "chkBulKelime")->setChecked(false);
        control<QComboBox>(*frmMain, "cmbKelime")->lineEdit()->setText(word);
        QTest::keyClick(control<QComboBox>(*frmMain, "cmbKelime"), Qt::Key_Return);
    }

    // Declared before frmMain, so by the language's reverse order of destruction the database
    // outlives the window that reads it.
    FixtureDatabase fixture;
    std::unique_ptr<MainWindow> frmMain;
};

} // namespace

// Holds only a reference to the shared TestDesktop, so the desktop made in main must outlive the
// test object.
class TestEntryPanel : public QObject {
    Q_OBJECT
public:
    explicit TestEntryPanel(TestDesktop& desktop)
        : m_desktop(desktop)
    {
    }

private slots:
    void arrangementFollowsTheRow_data();
    void arrangementFollowsTheRow();
    void stretchingStaysAcrossRowsAndSearches();
    void unreadablePictureStillCompletesTheRowChange();
    void cutPictureHidesThePaneOnReturn();

private:
    TestDesktop& m_desktop;
};

// Each row gives the middle row's picture and description, plus the expected pictureShown and fill
// flags. Nullopt stores NULL, while an empty array stores an empty value that still shows the
// pane. A picture with no description fills the whole panel.
void TestEntryPanel::arrangementFollowsTheRow_data()
{
    QTest::addColumn<std::optional<QByteArray>>("picture");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("fills");
    QTest::newRow("null picture") << std::optional<QByteArray>() << u"{\\rtf1 metin}"_qs << false
                                  << false;
    QTest::newRow("picture and description")
        << std::optional<QByteArray>(redBitmap()) << u"{\\rtf1 metin}"_qs << true << false;
    QTest::newRow("picture, empty description")
        << std::optional<QByteArray>(redBitmap()) << QString() << true << true;
    QTest::newRow("empty picture value")
        << std::optional<QByteArray>(QByteArray("")) << u"{\\rtf1 metin}"_qs << true << false;
}

void TestEntryPanel::arrangementFollowsTheRow()
{
    QFETCH(std::optional<QByteArray>, picture);
    QFETCH(QString, description);
    QFETCH(bool, shown);
    QFETCH(bool, fills);
    // The row under test, between two rows that arrange the panel the other ways.
    Started started(m_desktop, {{u"a-boş"_qs, u"{\\rtf1 a}"_qs, std::nullopt},
                                {u"b-kelime"_qs, description, picture},
                                {u"c-resimli"_qs, QString(), redBitmap()}});
    MainWindow& frmMain = *started.frmMain;
    // At the start the pane is hidden, 105 wide.
    QCOMPARE(control<EntryPanel>(frmMain, "pnlAciklama")->arrangement(),
             (EntryArrangement{false, false, 105}));
    started.search(QString());
    // The middle row is reached once from row 0, which has no picture, and once from row 2, which
    // has a picture and no description. The expected layout must therefore follow from a hidden
    // pane and from a filling one. The width reads 100 here against 105 at the start.
    for (const int from : {0, 2}) {
        frmMain.results().moveTo(from);
        frmMain.results().moveTo(1);
        QCOMPARE(control<EntryPanel>(frmMain, "pnlAciklama")->arrangement(),
                 (EntryArrangement{shown, fills, 100}));
        QCOMPARE(control<PicturePane>(frmMain, "imgResim")->isVisible(), shown);
        // When the picture is shown without fill, it takes a 100 wide strip on the left and the
        // description takes the rest. For a panel 300 wide, the picture is (0,0,100,h) and the
        // description runs from x 100 to 300. Otherwise the description covers the whole panel.
        const QRect panel = control<EntryPanel>(frmMain, "pnlAciklama")->rect();
        if (shown)
            QCOMPARE(control<PicturePane>(frmMain, "imgResim")->geometry(),
                     fills ? panel : QRect(0, 0, 100, panel.height()));
        QCOMPARE(control<DescriptionPane>(frmMain, "ricAciklama")->geometry(),
                 shown && !fills ? panel.adjusted(100, 0, 0, 0) : panel);
    }
}

// A double-click toggles stretch on the picture pane. The flag must survive a row change and a new
// search that lists only row b, and a second double-click clears it.
void TestEntryPanel::stretchingStaysAcrossRowsAndSearches()
{
    Started started(m_desktop, {{u"a"_qs, u"{\\rtf1 a}"_qs, redBitmap()},
                                {u"b"_qs, u"{\\rtf1 b}"_qs, redBitmap()}});
    MainWindow& frmMain = *started.frmMain;
    started.search(QString());
    QVERIFY(!control<PicturePane>(frmMain, "imgResim")->stretch());
    QTest::mouseDClick(control<PicturePane>(frmMain, "imgResim"), Qt::LeftButton, {},
                       QPoint(10, 10));
    QVERIFY(control<PicturePane>(frmMain, "imgResim")->stretch());
    frmMain.results().moveBy(1);
    QVERIFY(control<PicturePane>(frmMain, "imgResim")->stretch());
    started.search(u"b"_qs);
    QVERIFY(control<PicturePane>(frmMain, "imgResim")->stretch());
    QTest::mouseDClick(control<PicturePane>(frmMain, "imgResim"), Qt::LeftButton, {},
                       QPoint(10, 10));
    QVERIFY(!control<PicturePane>(frmMain, "imgResim")->stretch());
}

// A picture that cannot be read is reported once; the row change still reaches the description
// and the window, and a search that opens on it still writes its count.
void TestEntryPanel::unreadablePictureStillCompletesTheRowChange()
{
    // Twenty bytes stored as row b's picture. The message checked below shows that the bitmap
    // reader rejects them.
    const QByteArray jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00",
                          20);
    Started started(m_desktop, {{u"a"_qs, u"{\\rtf1 birinci}"_qs, redBitmap()},
                                {u"b"_qs, u"{\\rtf1 ikinci}"_qs, jpeg},
                                {u"c"_qs, u"{\\rtf1 \\'fc\\'e7\\'fcnc\\'fc}"_qs, redBitmap()}});
    MainWindow& frmMain = *started.frmMain;
    started.search(QString());
    // Panel 2 of the status bar holds the current headword. After the empty search, the first row,
    // a, is current.
    QCOMPARE(control<StatusBar>(frmMain, "staMain")->panelText(2), u"a"_qs);

    // Box counts are taken relative to this point because the TestDesktop message log is shared by
    // every test in the run. The queued Ok answers the single box expected next.
    const int before = m_desktop.messages.shownCount();
    m_desktop.messages.setNextAnswer(MessageBox::Ok);
    control<ResultList>(frmMain, "grdMain")->setFocus();
    // Moving down onto b raises exactly one box. The query index, status bar and description still
    // advance, and the picture pane is left empty.
    QTest::keyClick(control<ResultList>(frmMain, "grdMain"), Qt::Key_Down);
    QCOMPARE(m_desktop.messages.shownCount(), before + 1);
    QCOMPARE(m_desktop.messages.lastShown().text, u"Bitmap image is not valid."_qs);
    QCOMPARE(frmMain.query().currentIndex(), 1);
    QCOMPARE(control<StatusBar>(frmMain, "staMain")->panelText(2), u"b"_qs);
    QCOMPARE(
        RichText::documentPlainText(*control<DescriptionPane>(frmMain, "ricAciklama")->document()),
        u"ikinci"_qs);
    QVERIFY(control<PicturePane>(frmMain, "imgResim")->picture().isNull());
    // Leaving b for c raises no further box, and c's description comes through as plain text, so
    // the failed picture left no lasting effect.
    QTest::keyClick(control<ResultList>(frmMain, "grdMain"), Qt::Key_Down);
    QCOMPARE(m_desktop.messages.shownCount(), before + 1);
    QCOMPARE(
        RichText::documentPlainText(*control<DescriptionPane>(frmMain, "ricAciklama")->document()),
        u"üçüncü"_qs);

    // A search whose first row is the unreadable one.
    m_desktop.messages.setNextAnswer(MessageBox::Ok);
    // This search opens straight onto the unreadable row: it raises one more box, and the count is
    // still written to panel 0.
    started.search(u"b"_qs);
    QCOMPARE(m_desktop.messages.shownCount(), before + 2);
    QCOMPARE(control<StatusBar>(frmMain, "staMain")->panelText(0), u"1 adet"_qs);
    QCOMPARE(control<StatusBar>(frmMain, "staMain")->panelText(2), u"b"_qs);
}

// Ctrl+X in the pane, a click on another row (which saves null), and back: the row has no
// picture any more, so the pane is hidden.
void TestEntryPanel::cutPictureHidesThePaneOnReturn()
{
    Started started(m_desktop, {{u"a"_qs, u"{\\rtf1 a}"_qs, redBitmap()},
                                {u"b"_qs, u"{\\rtf1 b}"_qs, redBitmap()}});
    MainWindow& frmMain = *started.frmMain;
    started.search(QString());
    QVERIFY(control<PicturePane>(frmMain, "imgResim")->isVisible());
    QTest::mouseClick(control<PicturePane>(frmMain, "imgResim"), Qt::LeftButton, {},
                      QPoint(10, 10));
    QTest::keyClick(control<PicturePane>(frmMain, "imgResim"), Qt::Key_X, Qt::ControlModifier);
    // The pitch is taken as the distance between row tops, so a click at pitch + 3 lands in the
    // second row and a click at y 3 lands in the first.
    const int pitch = control<ResultList>(frmMain, "grdMain")->geometry().pitch();
    QTest::mouseClick(control<ResultList>(frmMain, "grdMain")->viewport(), Qt::LeftButton, {},
                      QPoint(20, pitch + 3));
    QCOMPARE(frmMain.query().currentIndex(), 1);
    // Read from the file through the fixture, so the null must already have been written when the
    // row was left.
    QVERIFY(started.fixture.picture(kTable, u"a"_qs)->isNull());
    QTest::mouseClick(control<ResultList>(frmMain, "grdMain")->viewport(), Qt::LeftButton, {},
                      QPoint(20, 3));
    QCOMPARE(frmMain.query().currentIndex(), 0);
    QVERIFY(!control<PicturePane>(frmMain, "imgResim")->isVisible());
    QVERIFY(!control<EntryPanel>(frmMain, "pnlAciklama")->arrangement().pictureShown);
}

// The desktop is constructed before the application and destroyed after it. The test object, which
// refers to the desktop, is made last.
int main(int argc, char** argv)
{
    TestDesktop desktop;
    KavrelApplication application(argc, argv);
    TestEntryPanel test(desktop);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_entrypanel.moc"
