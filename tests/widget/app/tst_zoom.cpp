/*
 * Tests the text zoom of the description pane and of the viewer dialog, driven by Ctrl with a key
 * or with the mouse wheel. Each test gets a fresh settings folder from init. Started builds a
 * fixture database with one entry, opens the main window, searches for the entry and loads its
 * description. Zoom is checked in two ways: by the pane's zoom() percentage, and by the pixel size
 * of each text fragment, which has to equal the unzoomed size scaled and rounded. The viewer is
 * driven through TestDesktop::runViewer, a callback that is given the dialog when F2 opens it and
 * that returns the dialog's result.
 */
#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "richtext/DocumentText.h"
#include "tests/support/Controls.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestDesktop.h"
#include "view/description/DescriptionPane.h"
#include "view/viewer/DescriptionViewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

namespace {

const QString kTable = QStringLiteral("t_kavrel_turkce_ingilizce");
// Bold text of 8 points (11 pixels), then 12 points (16 pixels).
const QString kKitap =
    QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Tahoma;}}\\pard\\f0"
                   "\\fs16 {\\b kitap} isim.\\fs24  b\\'fcy\\'fck\\par}");

// What the user does to change the text's size: a key with Ctrl, or a wheel turn with Ctrl.
struct Gesture {
    // The key is 0 when the gesture is a wheel turn. The wheel value is a vertical angle delta in
    // eighths of a degree, where 120 is one notch and a positive value turns away from the user.
    int key = 0;
    int wheel = 0;
};
using Gestures = QList<Gesture>;

Gesture key(Qt::Key key)
{
    return {key, 0};
}

Gesture wheel(int angleDelta)
{
    return {0, angleDelta};
}

// Key gestures go to the pane as Ctrl+key clicks. Wheel gestures go to the pane's viewport, where
// a scroll area receives its wheel events, as one Ctrl wheel event at the viewport's centre.
void perform(DescriptionPane& pane, const Gestures& gestures)
{
    for (const Gesture& gesture : gestures) {
        if (gesture.key != 0) {
            QTest::keyClick(&pane, Qt::Key(gesture.key), Qt::ControlModifier);
            continue;
        }
        const QPoint at = pane.viewport()->rect().center();
        // The pixel delta is empty and the angle delta is only vertical; the last argument says
        // the delta is not inverted.
        QWheelEvent event(at, pane.viewport()->mapToGlobal(at), QPoint(), QPoint(0, gesture.wheel),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pane.viewport(), &event);
    }
}

// The pixel sizes of the pieces of the pane's text, as shown.
QList<int> shownPixelSizes(const DescriptionPane& pane)
{
    // Sizes are listed per fragment in document order, so comparing two lists checks every piece
    // of the text, not just one size.
    QList<int> sizes;
    for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            sizes.append(it.fragment().charFormat().font().pixelSize());
    }
    return sizes;
}

QList<int> scaled(const QList<int>& sizes, int percent)
{
    QList<int> result;
    // Adding 50 rounds to the nearest pixel: at 125%, 11 px gives (1375 + 50) / 100 = 14 and 16 px
    // gives (2000 + 50) / 100 = 20.
    for (int size : sizes)
        result.append((size * percent + 50) / 100);
    return result;
}

// The main window on a dictionary with one described entry, searched and shown.
struct Started {
    explicit Started(TestDesktop& desktop)
    {
        fixture.createTable(kTable);
        fixture.insert(kTable, {u"kitap"_qs, kKitap});
        frmMain = std::make_unique<MainWindow>(desktop.desktop(), fixture.folder());
        frmMain->show();
        // A constructor cannot use QVERIFY to fail the test, so qFatal stops the whole run
        // instead.
        if (!QTest::qWaitForWindowActive(frmMain.get()))
            qFatal("the main window did not become active");
        control<QComboBox>(*frmMain, "cmbKelime")->lineEdit()->setText(u"kitap"_qs);
        QTest::keyClick(control<QComboBox>(*frmMain, "cmbKelime"), Qt::Key_Return);
        // The description is loaded directly, so the pane already holds the entry's text when the
        // constructor returns.
        pane().loadDescription();
    }
    DescriptionPane& pane() { return *control<DescriptionPane>(*frmMain, "ricAciklama"); }

    // The fixture is declared before frmMain, so the fixture is built first and destroyed after
    // the window that uses its folder.
    FixtureDatabase fixture;
    std::unique_ptr<MainWindow> frmMain;
};

} // namespace

// This lets a list of gestures be a column of test data.
Q_DECLARE_METATYPE(Gestures)

// The text sizes of the description pane and its viewer window: the keys and the wheel with
// Ctrl change them, and they are kept between starts.
class TestZoom : public QObject {
    Q_OBJECT
public:
    explicit TestZoom(TestDesktop& desktop)
        : m_desktop(desktop)
    {
    }

private slots:
    void init();
    void gesturesChangeThePaneAndTheViewer_data();
    void gesturesChangeThePaneAndTheViewer();
    void sizesAreKeptForANewWindow();

private:
    TestDesktop& m_desktop;
    std::unique_ptr<QTemporaryDir> m_settings;
};

void TestZoom::init()
{
    // Each test starts without stored settings.
    m_settings = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings->path());
    // The callbacks capture a test's local variables by reference, so a callback left over from an
    // earlier test must not run.
    m_desktop.runViewer = nullptr;
}

void TestZoom::gesturesChangeThePaneAndTheViewer_data()
{
    QTest::addColumn<Gestures>("gestures");
    QTest::addColumn<int>("expected");
    // The steps are uneven. One step up from 100 gives 110, two give 125 and three give 150, while
    // one step down gives 90. Six steps down stop at 50 and fourteen steps up stop at 400.
    QTest::newRow("Ctrl++") << Gestures{key(Qt::Key_Plus)} << 110;
    // Ctrl+= zooms in the same way as Ctrl++.
    QTest::newRow("Ctrl+= twice") << Gestures{key(Qt::Key_Equal), key(Qt::Key_Equal)} << 125;
    QTest::newRow("Ctrl+-") << Gestures{key(Qt::Key_Minus)} << 90;
    QTest::newRow("Ctrl+- down to the smallest") << Gestures(6, key(Qt::Key_Minus)) << 50;
    QTest::newRow("Ctrl++ up to the largest") << Gestures(14, key(Qt::Key_Plus)) << 400;
    QTest::newRow("Ctrl+0 after Ctrl++")
        << Gestures{key(Qt::Key_Plus), key(Qt::Key_Plus), key(Qt::Key_0)} << 100;
    // Each notch turned away is one step up: 110, 125, then 150.
    QTest::newRow("wheel away") << Gestures{wheel(120), wheel(120), wheel(120)} << 150;
    QTest::newRow("wheel back") << Gestures{wheel(-120)} << 90;
}

void TestZoom::gesturesChangeThePaneAndTheViewer()
{
    QFETCH(Gestures, gestures);
    QFETCH(int, expected);
    Started started(m_desktop);
    DescriptionPane& pane = started.pane();
    // These sizes are taken at 100%, before any gesture, and are the base that the scaled sizes
    // are computed from.
    const QList<int> own = shownPixelSizes(pane);
    const QString text = RichText::documentPlainText(*pane.document());
    const QSize paneSize = pane.size();
    const QSize windowSize = started.frmMain->size();

    perform(pane, gestures);
    QCOMPARE(pane.zoom(), expected);
    QCOMPARE(shownPixelSizes(pane), scaled(own, expected));
    // The text and the layout of the window stay as they were.
    QCOMPARE(RichText::documentPlainText(*pane.document()), text);
    // Zooming changes only the size of the text; it must not resize the pane or the window.
    QCOMPARE(pane.size(), paneSize);
    QCOMPARE(started.frmMain->size(), windowSize);

    // The viewer opens at its own size, and the same gestures change it.
    int openedZoom = 0;
    QList<int> openedSizes;
    int viewerZoom = 0;
    QList<int> viewerSizes;
    // The callback runs inside the F2 key click, before it returns, so the captured locals are
    // still alive and are filled in before the checks below.
    m_desktop.runViewer = [&](DescriptionViewer& viewer) {
        openedZoom = viewer.textArea()->zoom();
        openedSizes = shownPixelSizes(*viewer.textArea());
        perform(*viewer.textArea(), gestures);
        viewerZoom = viewer.textArea()->zoom();
        viewerSizes = shownPixelSizes(*viewer.textArea());
        return int(QDialog::Accepted);
    };
    QTest::keyClick(&pane, Qt::Key_F2);
    // The viewer opens at 100% and its text at the unzoomed sizes, whatever zoom the pane has.
    QCOMPARE(openedZoom, 100);
    QCOMPARE(openedSizes, own);
    QCOMPARE(viewerZoom, expected);
    QCOMPARE(viewerSizes, scaled(own, expected));
    // Gestures in the viewer leave the pane's zoom as it was.
    QCOMPARE(pane.zoom(), expected);
}

// The first window raises the pane three steps, from 100 to 150, and the viewer one step down,
// from 100 to 90. Both values must be stored and then read back by a second window that uses the
// same settings folder.
void TestZoom::sizesAreKeptForANewWindow()
{
    QList<int> own;
    {
        Started first(m_desktop);
        own = shownPixelSizes(first.pane());
        perform(first.pane(), {key(Qt::Key_Plus), key(Qt::Key_Plus), key(Qt::Key_Plus)});
        // This callback captures nothing, so it can be left in place after the first window's
        // block ends.
        m_desktop.runViewer = [](DescriptionViewer& viewer) {
            perform(*viewer.textArea(), {key(Qt::Key_Minus)});
            return int(QDialog::Accepted);
        };
        // The block ends here, so the first window and its fixture are destroyed before the second
        // window is made.
        QTest::keyClick(&first.pane(), Qt::Key_F2);
    }
    int viewerZoom = 0;
    m_desktop.runViewer = [&](DescriptionViewer& viewer) {
        viewerZoom = viewer.textArea()->zoom();
        return int(QDialog::Accepted);
    };
    Started second(m_desktop);
    QCOMPARE(second.pane().zoom(), 150);
    QCOMPARE(shownPixelSizes(second.pane()), scaled(own, 150));
    QTest::keyClick(&second.pane(), Qt::Key_F2);
    // The viewer keeps its own zoom of 90, apart from the pane's 150.
    QCOMPARE(viewerZoom, 90);
}

int main(int argc, char** argv)
{
    // The desktop is passed to the test by reference, and it outlives both the application and the
    // test object.
    TestDesktop desktop;
    KavrelApplication application(argc, argv);
    TestZoom test(desktop);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zoom.moc"
