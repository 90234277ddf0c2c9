#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "richtext/ReadableColour.h"
#include "tests/support/Controls.h"
#include "tests/support/DarkPalette.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestDesktop.h"
#include "view/description/DescriptionPane.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

namespace {

const QString kTable = QStringLiteral("t_kavrel_turkce_ingilizce");
// A navy headword of 16 points, then a paragraph of ordinary text without a colour of its own.
const QString kKitap = QStringLiteral(
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Tahoma;}}{\\colortbl;\\red0\\green0\\blue128;}"
    "\\pard\\f0\\fs32{\\cf1\\b KITAP}\\par okunan metin\\par}");
const QColor kNavy(0, 0, 0x80);

// How a piece of the window shows: its background, the colour in it that stands out most (the
// middle of a letter's stroke) and the contrast of the two.
struct Ink {
    QColor background;
    QColor strongest;
    double contrast = 1;
};

// The background is the area's most frequent colour.
Ink inkIn(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    Ink ink;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            ink.background = QColor::fromRgb(it.key());
        }
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double contrast = RichText::contrastRatio(QColor::fromRgb(it.key()), ink.background);
        if (contrast > ink.contrast) {
            ink.contrast = contrast;
            ink.strongest = QColor::fromRgb(it.key());
        }
    }
    return ink;
}

// A paragraph of the pane's text, in the window's coordinates.
QRect paragraphInWindow(const DescriptionPane& pane, int paragraph)
{
    const QTextDocument& document = *pane.document();
    const QRectF inDocument =
        document.documentLayout()->blockBoundingRect(document.findBlockByNumber(paragraph));
    return inDocument.toAlignedRect().translated(pane.viewport()->mapTo(pane.window(), QPoint()));
}

} // namespace

// The main window under the light and a dark palette: the description's coloured and ordinary
// text reads on the pane's background.
class TestWindowContrast : public QObject {
    Q_OBJECT
public:
    explicit TestWindowContrast(TestDesktop& desktop)
        : m_desktop(desktop)
    {
    }

private slots:
    void init();
    void cleanup();
    void descriptionReads_data();
    void descriptionReads();

private:
    TestDesktop& m_desktop;
    std::unique_ptr<QTemporaryDir> m_settings;
};

void TestWindowContrast::init()
{
    m_settings = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings->path());
}

void TestWindowContrast::cleanup()
{
    QApplication::setPalette(QApplication::style()->standardPalette());
}

void TestWindowContrast::descriptionReads_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestWindowContrast::descriptionReads()
{
    QFETCH(bool, dark);
    // The desktop's palette is the application's before the window is made.
    QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insert(kTable, {u"kitap"_qs, kKitap});
    MainWindow frmMain(m_desktop.desktop(), fixture.folder());
    frmMain.show();
    QVERIFY(QTest::qWaitForWindowActive(&frmMain));
    control<QComboBox>(frmMain, "cmbKelime")->lineEdit()->setText(u"kitap"_qs);
    QTest::keyClick(control<QComboBox>(frmMain, "cmbKelime"), Qt::Key_Return);
    auto& pane = *control<DescriptionPane>(frmMain, "ricAciklama");
    pane.loadDescription();
    QCOMPARE(pane.toPlainText(), u"KITAP\nokunan metin"_qs);

    const QImage window = frmMain.grab().toImage();
    const QColor paneBackground = pane.palette().color(pane.viewport()->backgroundRole());
    const Ink headword = inkIn(window, paragraphInWindow(pane, 0));
    const Ink text = inkIn(window, paragraphInWindow(pane, 1));
    QCOMPARE(headword.background, paneBackground);
    QCOMPARE(text.background, paneBackground);
    QVERIFY2(headword.contrast >= RichText::ReadableContrast,
             qPrintable(headword.strongest.name() + u" on "_qs + headword.background.name()));
    QVERIFY2(text.contrast >= RichText::ReadableContrast,
             qPrintable(text.strongest.name() + u" on "_qs + text.background.name()));
    // A colour that reads keeps its exact look.
    if (!dark)
        QCOMPARE(headword.strongest, kNavy);
}

int main(int argc, char** argv)
{
    TestDesktop desktop;
    KavrelApplication application(argc, argv);
    TestWindowContrast test(desktop);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowcontrast.moc"
