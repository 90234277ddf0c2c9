/*
 * Tests the helpers that build the print and page-setup dialogs around a QPrinter, read the
 * printer's margins back in inches, place the page-setup dialog on a screen and keep one shared
 * program printer. Most tests first set up a PDF printer, so no system printer is needed. They
 * then call a helper and check two things: what the helper wrote onto the printer, and what the
 * shown dialog's child widgets hold, found by object name. Data-driven tests give the inch
 * margins, locale units and screen rectangles with their expected results, so each rounding and
 * conversion rule is pinned by a worked row.
 */
#include "view/print/PrintDialogs.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLocale>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

// Lets PrintMarginSet travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(PrintMarginSet)

using namespace Qt::StringLiterals;

namespace {

// Builds a PrintMarginSet from four inch values in left, top, right, bottom order, matching
// QMarginsF's argument order.
PrintMarginSet margins(double left, double top, double right, double bottom)
{
    PrintMarginSet set;
    set.left = left;
    set.top = top;
    set.right = right;
    set.bottom = bottom;
    return set;
}

// PDF output with an A4 page makes the printer usable without any installed printer.
void pdfPrinter(QPrinter& printer)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
}

double spinValue(const QDialog& dialog, const char* name)
{
    // Returns -1 when no spin box has that name; every expected margin is non-negative, so a
    // missing widget fails the comparison.
    const auto* spin = dialog.findChild<QDoubleSpinBox*>(QLatin1String(name));
    return spin ? spin->value() : -1;
}

} // namespace

class TestPrintDialogs : public QObject {
    Q_OBJECT
private slots:
    void printDialogChoices();
    void chosenPagesReachThePrinter();
    void pageSetupShowsMarginsInInches_data();
    void pageSetupShowsMarginsInInches();
    void pageSetupPaperChoiceDisabled();
    void marginsReadBack_data();
    void marginsReadBack();
    void position_data();
    void position();
    void programPrinterIsKept();
    void pageUnitsFollowTheLocale_data();
    void pageUnitsFollowTheLocale();
};

void TestPrintDialogs::printDialogChoices()
{
    QPrinter printer;
    pdfPrinter(printer);
    printer.setCollateCopies(false);
    printer.setPrintRange(QPrinter::PageRange);

    // The printer was left uncollated on a page range; the checks below show that makePrintDialog
    // resets both, and offers collation and page ranges but not selection or current page.
    const auto dialog = makePrintDialog(printer, nullptr);

    QVERIFY(printer.collateCopies());
    QCOMPARE(printer.printRange(), QPrinter::AllPages);
    QVERIFY(dialog->testOption(QAbstractPrintDialog::PrintCollateCopies));
    QVERIFY(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
    QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintSelection));
    QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintCurrentPage));
}

// The pages the user chooses in the dialog are on the printer for the job to print.
void TestPrintDialogs::chosenPagesReachThePrinter()
{
    QTemporaryDir dir;
    QPrinter printer;
    pdfPrinter(printer);
    // The output file sits in a temporary folder, so accepting the dialog writes nowhere lasting.
    printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    const auto dialog = makePrintDialog(printer, nullptr);
    dialog->show();
    // The dialog opens with its options folded away; the user unfolds them.
    const auto buttons = dialog->findChildren<QPushButton*>();
    // Locates the button by its "&Options" caption; the range widgets are only visible once it has
    // been clicked.
    const auto unfold = std::find_if(buttons.begin(), buttons.end(), [](const QPushButton* button) {
        return button->text().startsWith(QStringLiteral("&Options"));
    });
    QVERIFY(unfold != buttons.end());
    QTest::mouseClick(*unfold, Qt::LeftButton);
    auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
    auto* from = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
    auto* to = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
    QVERIFY(range && from && to);
    QVERIFY(range->isVisible());
    QVERIFY(range->isEnabled());

    // The range radio button plus from 2 to 3 must come out on the printer as PageRange 2–3 after
    // accept.
    range->setChecked(true);
    from->setValue(2);
    to->setValue(3);
    dialog->accept();

    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(printer.printRange(), QPrinter::PageRange);
    QCOMPARE(printer.fromPage(), 2);
    QCOMPARE(printer.toPage(), 3);
}

void TestPrintDialogs::pageSetupShowsMarginsInInches_data()
{
    QTest::addColumn<PrintMarginSet>("inches");
    QTest::addColumn<QMarginsF>("shown");
    QTest::newRow("one inch") << margins(1, 1, 1, 1) << QMarginsF(1, 1, 1, 1);
    QTest::newRow("each side its own")
        << margins(0.5, 0.75, 1.25, 2) << QMarginsF(0.5, 0.75, 1.25, 2);
    // Margins are kept to the thousandth: 0.3333 becomes 0.333, 1.0004 becomes 1 and 0.0006 rounds
    // up to 0.001.
    QTest::newRow("to the thousandth")
        << margins(0.3333, 1.0004, 0.0006, 1) << QMarginsF(0.333, 1, 0.001, 1);
}

void TestPrintDialogs::pageSetupShowsMarginsInInches()
{
    QFETCH(PrintMarginSet, inches);
    QFETCH(QMarginsF, shown);
    QPrinter printer;

    // Under en_US the layout is switched to inches, and the rounded margins appear both on the
    // printer and in the four margin spin boxes.
    const auto dialog = makePageSetupDialog(printer, inches, nullptr, QLocale(u"en_US"_s));

    QCOMPARE(printer.pageLayout().units(), QPageLayout::Inch);
    QCOMPARE(printer.pageLayout().margins(), shown);
    dialog->show();
    QCOMPARE(spinValue(*dialog, "leftMargin"), shown.left());
    QCOMPARE(spinValue(*dialog, "topMargin"), shown.top());
    QCOMPARE(spinValue(*dialog, "rightMargin"), shown.right());
    QCOMPARE(spinValue(*dialog, "bottomMargin"), shown.bottom());
}

void TestPrintDialogs::pageSetupPaperChoiceDisabled()
{
    QPrinter printer;
    // Even with default margins the paper-size combo is shown but disabled.
    const auto dialog = makePageSetupDialog(printer, PrintMarginSet{}, nullptr);
    dialog->show();
    const auto* paper = dialog->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    QVERIFY(paper);
    QVERIFY(paper->isVisible());
    QVERIFY(!paper->isEnabled());
}

void TestPrintDialogs::marginsReadBack_data()
{
    QTest::addColumn<QMarginsF>("onPrinter");
    QTest::addColumn<int>("unit");
    QTest::addColumn<PrintMarginSet>("inches");
    QTest::newRow("inches") << QMarginsF(0.5, 0.75, 1.25, 2) << int(QPageLayout::Inch)
                            << margins(0.5, 0.75, 1.25, 2);
    QTest::newRow("rounded to the thousandth")
        << QMarginsF(0.3334, 1.0006, 1, 1) << int(QPageLayout::Inch) << margins(0.333, 1.001, 1, 1);
    // 25.4 mm and 36 points are an inch and half an inch.
    QTest::newRow("millimetres") << QMarginsF(25.4, 12.7, 50.8, 6.35)
                                 << int(QPageLayout::Millimeter) << margins(1, 0.5, 2, 0.25);
    // Points convert at 72 to the inch: 72, 36, 18 and 144 are 1, 0.5, 0.25 and 2 inches.
    QTest::newRow("points") << QMarginsF(72, 36, 18, 144) << int(QPageLayout::Point)
                            << margins(1, 0.5, 0.25, 2);
}

void TestPrintDialogs::marginsReadBack()
{
    QFETCH(QMarginsF, onPrinter);
    QFETCH(int, unit);
    QFETCH(PrintMarginSet, inches);
    QPrinter printer;
    pdfPrinter(printer);
    // setPageMargins fails for margins the page cannot hold, so its result is checked before
    // reading back.
    QVERIFY(printer.setPageMargins(onPrinter, QPageLayout::Unit(unit)));

    const PrintMarginSet read = pageSetupMargins(printer);

    QCOMPARE(read.left, inches.left);
    QCOMPARE(read.top, inches.top);
    QCOMPARE(read.right, inches.right);
    QCOMPARE(read.bottom, inches.bottom);
}

void TestPrintDialogs::position_data()
{
    QTest::addColumn<QSize>("dialog");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("expected");
    // The x is centred and the y sits a third of the way down the screen, whatever the dialog's
    // height: (1920-400)/2 = 760 and 1080/3 = 360.
    QTest::newRow("full HD") << QSize(400, 300) << QRect(0, 0, 1920, 1080) << QPoint(760, 360);
    // Halves and thirds drop their fraction.
    QTest::newRow("second screen, odd sizes")
        << QSize(500, 401) << QRect(1920, 100, 1281, 1025) << QPoint(2310, 441);
    // A dialog wider than the screen gets a negative x: (800-900)/2 = -50; y = 600/3 = 200.
    QTest::newRow("dialog wider than the screen")
        << QSize(900, 200) << QRect(0, 0, 800, 600) << QPoint(-50, 200);
}

void TestPrintDialogs::position()
{
    QFETCH(QSize, dialog);
    QFETCH(QRect, screen);
    QFETCH(QPoint, expected);
    QCOMPARE(pageSetupPosition(dialog, screen), expected);
}

void TestPrintDialogs::programPrinterIsKept()
{
    QPrinter& printer = programPrinter();
    // Two calls yield one object, so settings made on it persist between uses.
    QCOMPARE(&programPrinter(), &printer);
    // The shared printer runs at the high-resolution setting, which is finer than screen
    // resolution.
    QCOMPARE(printer.resolution(), QPrinter(QPrinter::HighResolution).resolution());
    QVERIFY(printer.resolution() > QPrinter(QPrinter::ScreenResolution).resolution());
}

void TestPrintDialogs::pageUnitsFollowTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QPageLayout::Unit>("units");
    QTest::addColumn<double>("shownLeft");
    // Turkish and German locales get millimetres, so a one-inch left margin shows as 25.4;
    // American English keeps inches and shows 1.
    QTest::newRow("Turkish") << u"tr_TR"_s << QPageLayout::Millimeter << 25.4;
    QTest::newRow("German") << u"de_DE"_s << QPageLayout::Millimeter << 25.4;
    QTest::newRow("American English") << u"en_US"_s << QPageLayout::Inch << 1.0;
}

// The page setup shows the margins in the reader's units; they are read back in inches.
void TestPrintDialogs::pageUnitsFollowTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QPageLayout::Unit, units);
    QFETCH(double, shownLeft);
    QPrinter printer;
    const PrintMarginSet inches = margins(1, 0.75, 1.25, 2);
    const auto dialog = makePageSetupDialog(printer, inches, nullptr, QLocale(locale));
    // The unit follows the locale passed in, not the machine's own locale.
    QCOMPARE(printer.pageLayout().units(), units);
    dialog->show();
    QCOMPARE(spinValue(*dialog, "leftMargin"), shownLeft);
    // Whatever unit is shown, the margins read back equal the inches that were given.
    const PrintMarginSet read = pageSetupMargins(printer);
    QCOMPARE(read.left, inches.left);
    QCOMPARE(read.top, inches.top);
    QCOMPARE(read.right, inches.right);
    QCOMPARE(read.bottom, inches.bottom);
}

QTEST_MAIN(TestPrintDialogs)
#include "tst_printdialogs.moc"
