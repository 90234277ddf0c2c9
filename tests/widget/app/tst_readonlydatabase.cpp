/*
 * Runs the main window over a fixture dictionary whose database file, and in one row its folder
 * too, has write permission removed, then pastes one picture, cuts another and presses Down on the
 * last row, checking that none of it reaches the file. The writable row runs the same steps and
 * expects the pictures and file bytes to change, which shows the steps do reach the data. A
 * TestDesktop made in main is shared by reference; init gives message boxes a standing Ok answer
 * and cleanup drops it. The test compares the count of shown boxes, and a SHA-256 digest of the
 * file, from before the window opens to after it closes.
 */
#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "bitmap/BitmapWriter.h"
#include "data/DbQuery.h"
#include "tests/support/Controls.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestDesktop.h"
#include "view/list/ResultList.h"
#include "view/picture/PicturePane.h"
#include "widgets/StatusBar.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Table name shared by the fixture setup and the picture lookups at the end.
const QString kTable = u"t_kavrel_turkce_ingilizce"_s;

// A 20×20 image of one colour, so the red pictures stored at setup and the green one pasted later
// always differ.
QImage filled(QColor colour)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Encodes through BitmapWriter so stored pictures can be compared byte for byte against
// bitmap(Qt::red).
QByteArray bitmap(QColor colour)
{
    return BitmapWriter::write(filled(colour));
}

// Hashes the whole file; an unopenable file gives an empty array, and two empty results would
// compare equal.
QByteArray digest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// The database as a package installs it: owned by another user, the file and its folder not
// writable. The window works as always, offers no picture change and says nothing about it.
class TestReadOnlyDatabase : public QObject {
    Q_OBJECT
public:
    // Only a reference is kept, so the desktop made in main must outlive the test object.
    explicit TestReadOnlyDatabase(TestDesktop& desktop)
        : m_desktop(desktop)
    {
    }

private slots:
    void init();
    void cleanup();
    void picturesStayAsTheyAre_data();
    void picturesStayAsTheyAre();

private:
    TestDesktop& m_desktop;
};

void TestReadOnlyDatabase::init()
{
    // Neither a message box nor a warning on the standard error.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    // Any box is answered Ok at once and cannot block the run; a box that appears is caught by
    // comparing shownCount instead.
    m_desktop.messages.setStandingAnswer(MessageBox::Ok);
}

void TestReadOnlyDatabase::cleanup()
{
    // Drops the standing answer set in init.
    m_desktop.messages.setStandingAnswer(MessageBox::NoButton);
}

void TestReadOnlyDatabase::picturesStayAsTheyAre_data()
{
    QTest::addColumn<bool>("fileWritable");
    QTest::addColumn<bool>("folderWritable");
    QTest::newRow("file and folder read-only, as installed") << false << false;
    // The folder stays writable here, so only the file's own mode keeps the data unchanged.
    QTest::newRow("file read-only") << false << true;
    // The same steps change a writable file: the steps do reach the picture.
    QTest::newRow("writable") << true << true;
}

void TestReadOnlyDatabase::picturesStayAsTheyAre()
{
    QFETCH(bool, fileWritable);
    QFETCH(bool, folderWritable);
    FixtureDatabase fixture(u"kavrel"_s);
    fixture.createTable(kTable);
    fixture.insert(kTable, {u"a"_s, u"{\\rtf1 a}"_s, bitmap(Qt::red)});
    fixture.insert(kTable, {u"b"_s, u"{\\rtf1 b}"_s, bitmap(Qt::red)});
    // The test stops unless ok() holds, since the read-only rows rely on the modes set below being
    // honoured.
    FilePermissionsEnforced permissions;
    QVERIFY(permissions.ok());
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    // The folder keeps its execute bits so its entries can still be reached; only the write bits
    // are dropped.
    const auto folderReadOnly = readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    if (!fileWritable)
        QVERIFY(QFile::setPermissions(fixture.path(), readOnly));
    const auto folderPermissions = QFile::permissions(fixture.folder());
    if (!folderWritable)
        QVERIFY(QFile::setPermissions(fixture.folder(), folderReadOnly));
    // Restores the saved folder mode on every exit, including an early return from a failing
    // QVERIFY.
    const auto restore =
        qScopeGuard([&] { QFile::setPermissions(fixture.folder(), folderPermissions); });
    // Taken before the window exists, so anything it writes or shows afterwards is counted.
    const QByteArray before = digest(fixture.path());
    const int boxes = m_desktop.messages.shownCount();

    MainWindow frmMain(m_desktop.desktop(), fixture.folder());
    frmMain.show();
    QVERIFY(QTest::qWaitForWindowActive(&frmMain));
    // An empty word searched with Return lists both rows, which the "2 adet" panel confirms.
    control<QComboBox>(frmMain, "cmbKelime")->lineEdit()->setText(QString());
    QTest::keyClick(control<QComboBox>(frmMain, "cmbKelime"), Qt::Key_Return);
    QCOMPARE(control<StatusBar>(frmMain, "staMain")->panelText(0), u"2 adet"_s);
    // canModify follows the file's own mode: the row with a writable folder but a read-only file
    // still expects false.
    QCOMPARE(frmMain.query().canModify(), fileWritable);

    // Paste a picture into the first row, cut the second's, move on each time.
    QGuiApplication::clipboard()->setImage(filled(Qt::green));
    // Clicking the pane first gives it focus, so Ctrl+V reaches it and not the list.
    QTest::mouseClick(control<PicturePane>(frmMain, "imgResim"), Qt::LeftButton, {},
                      QPoint(10, 10));
    QTest::keyClick(control<PicturePane>(frmMain, "imgResim"), Qt::Key_V, Qt::ControlModifier);
    // pitch is one row's height in the viewport: y = pitch + 3 lands in the second row, y = 3 in
    // the first.
    const int pitch = control<ResultList>(frmMain, "grdMain")->geometry().pitch();
    QTest::mouseClick(control<ResultList>(frmMain, "grdMain")->viewport(), Qt::LeftButton, {},
                      QPoint(20, pitch + 3));
    QCOMPARE(frmMain.query().currentIndex(), 1);
    QTest::mouseClick(control<PicturePane>(frmMain, "imgResim"), Qt::LeftButton, {},
                      QPoint(10, 10));
    QTest::keyClick(control<PicturePane>(frmMain, "imgResim"), Qt::Key_X, Qt::ControlModifier);
    QTest::mouseClick(control<ResultList>(frmMain, "grdMain")->viewport(), Qt::LeftButton, {},
                      QPoint(20, 3));
    QCOMPARE(frmMain.query().currentIndex(), 0);
    // Down on the last row offers the blank new row only where a row can be added.
    QTest::mouseClick(control<ResultList>(frmMain, "grdMain")->viewport(), Qt::LeftButton, {},
                      QPoint(20, pitch + 3));
    QTest::keyClick(control<ResultList>(frmMain, "grdMain"), Qt::Key_Down);
    QCOMPARE(frmMain.results().state() == ResultModel::State::Insert, fileWritable);
    // Up leaves the blank row again before the window closes.
    QTest::keyClick(control<ResultList>(frmMain, "grdMain"), Qt::Key_Up);
    frmMain.close();

    // No message box appeared in any data row.
    QCOMPARE(m_desktop.messages.shownCount(), boxes);
    // The file's bytes change exactly when it was writable.
    QCOMPARE(digest(fixture.path()) == before, !fileWritable);
    QCOMPARE(fixture.picture(kTable, u"a"_s) == bitmap(Qt::red), !fileWritable);
    QCOMPARE(fixture.picture(kTable, u"b"_s) == bitmap(Qt::red), !fileWritable);
}

int main(int argc, char** argv)
{
    // Built before the application and kept until main returns, so it outlives every window the
    // test opens.
    TestDesktop desktop;
    KavrelApplication application(argc, argv);
    TestReadOnlyDatabase test(desktop);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_readonlydatabase.moc"
