/*
 * Checks how a running main window takes a StartRequest from a later start of the program. One
 * window and one fixture with two filled tables are made once in initTestCase and reused by every
 * test. Before each test, init resets the dictionary caption, clears the word box, closes the
 * results, and brings the window back if it was left hidden in the tray. Requests are passed to
 * takeRequest directly, except in the last test, which sends one through a SingleInstance server
 * and a second SingleInstance in another thread. The history and rows helpers read back the word
 * box items and the headword column of the results.
 */
#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "tests/support/Controls.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestDesktop.h"
#include "view/chooser/DictionaryChooser.h"
#include "widgets/StatusBar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Lets StartRequest serve as a column type in the QTest data tables and be read with QFETCH.
Q_DECLARE_METATYPE(StartRequest)

namespace {

// Two tables, so a request can name a dictionary other than the one init selects.
const QString kTurkish = QStringLiteral("t_kavrel_turkce_ingilizce");
const QString kEnglish = QStringLiteral("t_kavrel_ingilizce_turkce");

} // namespace

// A request of a later start in the running window: the word box holds its word and the list
// its rows, as after typing and Enter; a window hidden to the tray comes back.
class TestHandOver : public QObject {
    Q_OBJECT
public:
    explicit TestHandOver(TestDesktop& desktop)
        : m_desktop(desktop)
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void requestIsSearchedAsTyped_data();
    void requestIsSearchedAsTyped();
    void hiddenWindowComesBack_data();
    void hiddenWindowComesBack();
    void emptySelectionEmptiesTheWordBox();
    void requestOverTheSocket();

private:
    QComboBox* wordBox() const { return control<QComboBox>(*m_window, "cmbKelime"); }
    QStringList history() const;
    QStringList rows() const;

    // Created in initTestCase and deleted in cleanupTestCase. They are plain pointers because a
    // single window serves every test function and data row.
    FixtureDatabase* m_fixture = nullptr;
    MainWindow* m_window = nullptr;
    TestDesktop& m_desktop;
};

void TestHandOver::initTestCase()
{
    m_fixture = new FixtureDatabase;
    m_fixture->createTable(kTurkish);
    m_fixture->insertWords(kTurkish, {u"kitap"_s, u"Kitapçı"_s, u"defter"_s, u"kalem"_s});
    m_fixture->createTable(kEnglish);
    m_fixture->insertWords(kEnglish, {u"book"_s, u"bookcase"_s, u"pen"_s});
    // hiddenWindowComesBack hides the window to the tray, so the tray is turned on before the
    // window is constructed.
    m_desktop.trayRuns = true;
    m_window = new MainWindow(m_desktop.desktop(), m_fixture->folder());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestHandOver::cleanupTestCase()
{
    // The window is deleted before the fixture whose folder it was opened on.
    delete m_window;
    delete m_fixture;
}

// QTest runs this before every test function and every data row. Each one therefore starts from
// the Türkçe - İngilizce dictionary, with a word box emptied of text and items and with no open
// results.
void TestHandOver::init()
{
    control<DictionaryChooser>(*m_window, "treKavrel")->setCaption(u"Türkçe - İngilizce"_s);
    wordBox()->clear();
    m_window->results().close();
    if (!m_window->isVisible())
        m_window->tray().bringToFront();
}

QStringList TestHandOver::history() const
{
    QStringList items;
    for (int i = 0; i < wordBox()->count(); ++i)
        items.append(wordBox()->itemText(i));
    return items;
}

// Walks the results from first to end, collecting f_kelime. It then goes back to the first row so
// the walk leaves the current row where it found it. Inactive results give an empty list.
QStringList TestHandOver::rows() const
{
    QStringList headwords;
    ResultModel& results = m_window->results();
    if (!results.isActive())
        return headwords;
    for (results.first(); !results.atEnd(); results.moveBy(1))
        headwords.append(results.fieldText(u"f_kelime"_s));
    results.first();
    return headwords;
}

// Each row gives the request, the caption the chooser must show afterwards, and the headwords
// expected. An empty dictionary name keeps the current dictionary. kitap also lists Kitapçı and
// book also lists bookcase, so case does not matter and longer words match.
void TestHandOver::requestIsSearchedAsTyped_data()
{
    QTest::addColumn<StartRequest>("request");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("rows");

    using A = StartRequest::Action;
    QTest::newRow("word") << StartRequest{A::Search, QString(), u"kitap"_s}
                          << u"Türkçe - İngilizce"_s << QStringList{u"kitap"_s, u"Kitapçı"_s};
    QTest::newRow("word in the dictionary named")
        << StartRequest{A::Search, u"İngilizce - Türkçe"_s, u"book"_s} << u"İngilizce - Türkçe"_s
        << QStringList{u"book"_s, u"bookcase"_s};
    QTest::newRow("word found nowhere")
        << StartRequest{A::Search, QString(), u"yok"_s} << u"Türkçe - İngilizce"_s << QStringList();
}

void TestHandOver::requestIsSearchedAsTyped()
{
    QFETCH(StartRequest, request);
    QFETCH(QString, caption);
    QFETCH(QStringList, rows);

    // takeRequest must leave the window as typing the word and pressing Enter would. That means
    // the text in the box, the rows listed, the count in status panel 0, the word once in the
    // history and the focus on the box.
    m_window->takeRequest(request);
    QCOMPARE(wordBox()->currentText(), request.word);
    QCOMPARE(control<DictionaryChooser>(*m_window, "treKavrel")->caption(), caption);
    QVERIFY(m_window->query().isActive());
    QCOMPARE(this->rows(), rows);
    QCOMPARE(control<StatusBar>(*m_window, "staMain")->panelText(0), u"%1 adet"_s.arg(rows.size()));
    QCOMPARE(history(), QStringList{request.word});
    QCOMPARE(m_window->focusWidget(), wordBox());

    // The same request again adds nothing to the history, as typing it again would not.
    m_window->takeRequest(request);
    QCOMPARE(history(), QStringList{request.word});
}

void TestHandOver::hiddenWindowComesBack_data()
{
    QTest::addColumn<StartRequest>("request");
    using A = StartRequest::Action;
    QTest::newRow("plain later start") << StartRequest{};
    QTest::newRow("later start with a word") << StartRequest{A::Search, QString(), u"kalem"_s};
}

void TestHandOver::hiddenWindowComesBack()
{
    QFETCH(StartRequest, request);
    // Focus is moved away from the word box first, so the later check that focus came back to it
    // proves something. The Trigger activation hides the window, and QTRY_VERIFY keeps processing
    // events until it is hidden.
    control<QWidget>(*m_window, "chkBulDetay")->setFocus();
    emit m_window->tray().icon().activated(QSystemTrayIcon::Trigger);
    QTRY_VERIFY(!m_window->isVisible());
    QVERIFY(m_window->tray().isHiddenToTray());

    m_window->takeRequest(request);
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_window->tray().isHiddenToTray());
    QCOMPARE(m_window->focusWidget(), wordBox());
    QCOMPARE(wordBox()->currentText(), request.word);
    // Only a Search request leaves an active query. Because init closed the results, a default
    // StartRequest just shows the window.
    QCOMPARE(m_window->query().isActive(), request.action == StartRequest::Action::Search);
}

// A Clear request empties the box text but keeps the earlier word in its history.
void TestHandOver::emptySelectionEmptiesTheWordBox()
{
    m_window->takeRequest({StartRequest::Action::Search, QString(), u"kitap"_s});
    m_window->takeRequest({StartRequest::Action::Clear, QString(), QString()});
    QCOMPARE(wordBox()->currentText(), QString());
    QCOMPARE(history(), QStringList{u"kitap"_s});
    QCOMPARE(m_window->focusWidget(), wordBox());
}

// The whole way: a later start in another thread sends its request over the socket, the running
// window shows the rows before the start hears that it is done.
void TestHandOver::requestOverTheSocket()
{
    // A fresh temporary directory gives a socket name that no other run shares.
    QTemporaryDir runtime;
    const QString name = runtime.path() + u"/kavrel-test"_s;
    SingleInstance first(name);
    QCOMPARE(first.claim(), SingleInstance::Role::First);
    first.listen();
    QCOMPARE(first.role(), SingleInstance::Role::First);
    // Connected before serve is called, so a request that arrives as soon as serving starts still
    // reaches takeRequest.
    connect(&first.server(), &InstanceServer::requested, m_window, &MainWindow::takeRequest);
    first.server().serve();

    QStringList rowsWhenDone;
    bool handedOver = false;
    // The later start runs in its own thread so the main event loop stays free to serve it.
    // handedOver is written in that thread and read only after wait returns.
    std::unique_ptr<QThread> later(QThread::create([&] {
        SingleInstance instance(name);
        if (instance.claim() == SingleInstance::Role::Later)
            handedOver = instance.handOver(
                             {StartRequest::Action::Search, u"İngilizce - Türkçe"_s, u"book"_s},
                             20s) == SingleInstance::HandOver::Done;
    }));
    // The rows as they are when the later start hears back.
    connect(later.get(), &QThread::finished, this, [&] { rowsWhenDone = rows(); });
    // Because this is the context object, the finished handler runs in the main thread, so rows()
    // reads the model from the thread that owns it.
    later->start();
    // QTRY keeps the event loop turning, which both serves the request and delivers finished.
    // Blocking on wait alone would leave the request unserved until the 20 s hand-over gave up.
    QTRY_VERIFY_WITH_TIMEOUT(later->isFinished(), 30'000);
    QVERIFY(later->wait());
    QVERIFY(handedOver);
    QCOMPARE(wordBox()->currentText(), u"book"_s);
    QCOMPARE(rowsWhenDone, (QStringList{u"book"_s, u"bookcase"_s}));
}

// The same order as the other widget tests: desktop, application, then the test object that refers
// to the desktop.
int main(int argc, char** argv)
{
    TestDesktop desktop;
    KavrelApplication application(argc, argv);
    TestHandOver test(desktop);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_handover.moc"
