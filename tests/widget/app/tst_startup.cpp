/*
 * Drives the main window's start-up under a test desktop that answers message boxes and records
 * tray requests. Each start-up test builds a MainWindow on a FixtureDatabase folder or a temporary
 * folder. It then checks fonts, tray icon, connection, accessibility and focus, or that a failed
 * start throws ProcessExit after one error box. Two further tests cover ErrorReport's full-stop
 * rule and a throwing command that is reported and then returns. main builds TestDesktop before
 * KavrelApplication and hands it to the test object, which keeps only a reference, so the desktop
 * must outlive the whole run.
 */
#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "app/ProcessExit.h"
#include "tests/support/Controls.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestDesktop.h"
#include "view/chooser/DictionaryChooser.h"
#include "widgets/ErrorReport.h"
#include "widgets/Fonts.h"

#include <QAccessible>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QtTest>
#include <stdexcept>

namespace {

// Counts only visible MainWindow top-level widgets, so a window that was built and then hidden
// does not count as left on screen.
bool anyTopLevelMainWindow()
{
    const auto widgets = QApplication::topLevelWidgets();
    return std::any_of(widgets.begin(), widgets.end(),
                       [](QWidget* w) { return qobject_cast<MainWindow*>(w) && w->isVisible(); });
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
public:
    // The desktop is shared by every test in the run, so tests compare message counts against a
    // value read first, never against zero.
    explicit TestStartup(TestDesktop& desktop)
        : m_desktop(desktop)
    {
    }

private slots:
    void startsWithTheDatabase();
    void startupFailure_data();
    void startupFailure();
    void connectionLeftOpen();
    void kapatClosesTheWindow();
    void fullStopRule_data();
    void fullStopRule();
    void commandErrorsReachTheErrorReport();

private:
    TestDesktop& m_desktop;
};

void TestStartup::startsWithTheDatabase()
{
    // A folder path with spaces and Turkish letters; the later path check expects folder() plus
    // "Kavrel.mdb", so folder() must end with a separator.
    FixtureDatabase fixture(QStringLiteral("Sözlük Klasörü/İç içe"));
    fixture.createTable(QStringLiteral("t_kavrel_turkce_ingilizce"));
    // Read before construction so the final comparison proves a successful start shows no message
    // box.
    const int boxes = m_desktop.messages.shownCount();

    m_desktop.trayRuns = true;
    // The guard resets trayRuns even when a failed QCOMPARE returns early, so later tests see it
    // false.
    const auto noTray = qScopeGuard([this] { m_desktop.trayRuns = false; });
    MainWindow frmMain(m_desktop.desktop(), fixture.folder());
    QCOMPARE(frmMain.windowTitle(), u"Kavrel"_qs);
    QCOMPARE(MainWindow::applicationTitle(), u"Kavrel 2005"_qs);
    // The window asks for Tahoma; where none is installed, the stand-in draws it.
    QCOMPARE(frmMain.font().family(), u"Tahoma"_qs);
    QCOMPARE(control<QComboBox>(frmMain, "cmbKelime")->font().family(), u"Tahoma"_qs);
    // QFontInfo reports the font actually matched, while font().family() only reports the family
    // asked for.
    const QString drawnBy =
        QFontDatabase::families().contains(u"Tahoma"_qs) ? u"Tahoma"_qs : tahomaStandIn;
    const QFontInfo windowFont(frmMain.font());
    QCOMPARE(windowFont.family(), drawnBy);
    QCOMPARE(windowFont.pixelSize(), 11);
    const QFontInfo wordFont(control<QComboBox>(frmMain, "cmbKelime")->font());
    QCOMPARE(wordFont.family(), drawnBy);
    QCOMPARE(wordFont.pixelSize(), 13);
    QVERIFY(wordFont.bold());
    QCOMPARE(frmMain.tray().icon().toolTip(), u"Kavrel 2005"_qs);
    QVERIFY(!frmMain.tray().icon().icon().isNull());
    QVERIFY(frmMain.tray().icon().isVisible());
    QVERIFY(frmMain.tray().isInTray());
    QVERIFY(frmMain.tray().isActive());
    QCOMPARE(frmMain.tray().hint(), u"Kavrel 2005"_qs);
    QVERIFY(frmMain.connection().isOpen());
    QCOMPARE(frmMain.connection().path(), fixture.folder() + u"Kavrel.mdb"_qs);
    QVERIFY(!frmMain.connection().isReadOnly());
    QCOMPARE(control<DictionaryChooser>(frmMain, "treKavrel")->caption(), u"Türkçe - İngilizce"_qs);
    QAccessibleInterface* chooser =
        QAccessible::queryAccessibleInterface(control<DictionaryChooser>(frmMain, "treKavrel"));
    QVERIFY(chooser);
    QCOMPARE(chooser->role(), QAccessible::ComboBox);
    QCOMPARE(chooser->text(QAccessible::Value), u"Türkçe - İngilizce"_qs);
    QCOMPARE(QAccessible::queryAccessibleInterface(&frmMain)->role(), QAccessible::Window);
    // At start no query runs and the word box holds no history.
    QVERIFY(!frmMain.query().isActive());
    QCOMPARE(control<QComboBox>(frmMain, "cmbKelime")->count(), 0);
    QCOMPARE(m_desktop.messages.shownCount(), boxes);

    frmMain.show();
    // Focus is only settled once the window is active; the editable combo box may pass focus to
    // its line edit, so either counts.
    QVERIFY(QTest::qWaitForWindowActive(&frmMain));
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused == control<QComboBox>(frmMain, "cmbKelime") ||
            focused == control<QComboBox>(frmMain, "cmbKelime")->lineEdit());
}

void TestStartup::startupFailure_data()
{
    QTest::addColumn<QByteArray>("fileContent");
    // A null array means no file is written at all; a non-null empty array would still create a
    // zero-length file.
    QTest::newRow("no database file") << QByteArray();
    QTest::newRow("not a database") << QByteArray("Bu bir veritabanı değil\n").repeated(200);
}

void TestStartup::startupFailure()
{
    QFETCH(QByteArray, fileContent);
    QTemporaryDir folder;
    if (!fileContent.isNull()) {
        QFile file(folder.path() + u"/Kavrel.mdb"_qs);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fileContent);
    }
    const int boxes = m_desktop.messages.shownCount();
    // The start-up error box is answered Ok, so it returns without a user.
    m_desktop.messages.setNextAnswer(MessageBox::Ok);
    const int trayQuestions = m_desktop.trayQuestions;
    try {
        // QTemporaryDir::path() has no trailing separator, so one is added to match the form
        // fixture.folder() has.
        MainWindow frmMain(m_desktop.desktop(), folder.path() + u'/');
        QFAIL("start-up should end the process");
    } catch (const ProcessExit& exit) {
        QCOMPARE(exit.status, 1);
    }
    QCOMPARE(m_desktop.messages.shownCount(), boxes + 1);
    const AnsweringMessageBox::Shown& box = m_desktop.messages.lastShown();
    QCOMPARE(box.title, u"Error"_qs);
    QCOMPARE(box.text, u"Veritabanı açılamadı ya da bulunamadı!"_qs);
    QCOMPARE(box.icon, MessageBox::Icon::Error);
    QCOMPARE(box.buttons, int(MessageBox::Ok));
    // No visible main window may remain after the failed construction.
    QVERIFY(!anyTopLevelMainWindow());
    // The icon was put into the notification area before the database was opened; it left with
    // the window.
    QVERIFY(m_desktop.trayQuestions > trayQuestions);
}

void TestStartup::connectionLeftOpen()
{
    FixtureDatabase fixture;
    fixture.createTable(QStringLiteral("t_kavrel_turkce_ingilizce"));
    MainWindow frmMain(m_desktop.desktop(), fixture.folder());
    m_desktop.messages.setNextAnswer(MessageBox::Ok);
    // The constructor already opened the connection, as the first test shows, so a further start()
    // must report it open and end the process.
    QVERIFY_THROWS_EXCEPTION(ProcessExit, frmMain.start());
    QCOMPARE(m_desktop.messages.lastShown().title, u"Error"_qs);
    QCOMPARE(m_desktop.messages.lastShown().text, u"Veritabanı bağlantısı açık kalmış!"_qs);
    QCOMPARE(m_desktop.messages.lastShown().buttons, int(MessageBox::Ok));
}

void TestStartup::kapatClosesTheWindow()
{
    FixtureDatabase fixture;
    fixture.createTable(QStringLiteral("t_kavrel_turkce_ingilizce"));
    fixture.insertWords(QStringLiteral("t_kavrel_turkce_ingilizce"), {u"kitap"_qs});
    // Held by QPointer because closing should delete the window; the pointer turns null once it is
    // destroyed, which QTRY_VERIFY polls for.
    QPointer<MainWindow> frmMain = new MainWindow(m_desktop.desktop(), fixture.folder());
    frmMain->show();
    // Opens the whole table, with no filter and no order, so a query is active before closing.
    frmMain->results().open({{u"t_kavrel_turkce_ingilizce"_qs}, {}, {}, QueryRequest::Order::None});
    QVERIFY(frmMain->query().isActive());

    frmMain->onCloseTriggered();
    QVERIFY(!frmMain->isVisible());
    QVERIFY(!frmMain->query().isActive());
    QTRY_VERIFY(frmMain.isNull());
}

// Going by the row names, a full stop is added only when the last character sorts after '.'. For
// example, "Kod 7" ends in '7', which comes after '.', and gains a stop, while "(Hata)" ends in
// ')', which comes before it, and stays as it is. An empty message stays empty.
void TestStartup::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    QTest::newRow("letter") << u"no such table: t_yok"_qs << u"no such table: t_yok."_qs;
    QTest::newRow("full stop") << u"Bitti."_qs << u"Bitti."_qs;
    QTest::newRow("exclamation sorts before") << u"Hata!"_qs << u"Hata!"_qs;
    QTest::newRow("parenthesis sorts before") << u"(Hata)"_qs << u"(Hata)"_qs;
    QTest::newRow("digit sorts after") << u"Kod 7"_qs << u"Kod 7."_qs;
    QTest::newRow("slash sorts after") << u"a/"_qs << u"a/."_qs;
    QTest::newRow("Turkish letter") << u"Kayıt bulunamadı"_qs << u"Kayıt bulunamadı."_qs;
    QTest::newRow("empty") << QString() << QString();
}

void TestStartup::fullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QCOMPARE(ErrorReport::withFullStop(message), expected);
}

// A user command whose engine call raised an error shows it by the standard error report, and
// the program goes on.
void TestStartup::commandErrorsReachTheErrorReport()
{
    m_desktop.messages.setNextAnswer(MessageBox::Ok);
    const int boxes = m_desktop.messages.shownCount();
    // The exception is caught by guarded. The box title is the executable's complete base name,
    // and the text is the exception message run through the full-stop rule.
    ErrorReport::guarded(m_desktop.messages, nullptr,
                         [] { throw std::runtime_error("Disk okunamadı"); });
    QCOMPARE(m_desktop.messages.shownCount(), boxes + 1);
    QCOMPARE(m_desktop.messages.lastShown().title,
             QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    QCOMPARE(m_desktop.messages.lastShown().text, u"Disk okunamadı."_qs);
    QCOMPARE(m_desktop.messages.lastShown().icon, MessageBox::Icon::Error);
}

int main(int argc, char** argv)
{
    // The desktop comes first so it exists for the application and the whole run.
    TestDesktop desktop;
    KavrelApplication application(argc, argv);
    TestStartup test(desktop);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
