#include "view/print/PrintDialogs.h"

#include "view/print/PrintLayout.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

QPrinter* printerOfProgram = nullptr;

// Runs as the application object goes, while Qt's print support is still loaded.
void dropProgramPrinter()
{
    delete printerOfProgram;
    printerOfProgram = nullptr;
}

QMarginsF atLeast(const QMarginsF& wanted, const QMarginsF& least)
{
    return QMarginsF(std::max(wanted.left(), least.left()), std::max(wanted.top(), least.top()),
                     std::max(wanted.right(), least.right()),
                     std::max(wanted.bottom(), least.bottom()));
}

// Qt's dialog offers no switch for its paper choice; its paper controls are found by name.
void disablePaperChoice(QPageSetupDialog& dialog)
{
    for (const char* name : {"pageSizeCombo", "pageWidth", "pageHeight"})
        if (QWidget* control = dialog.findChild<QWidget*>(QLatin1String(name)))
            control->setEnabled(false);
}

// Qt's dialog shows the margins to the hundredth and has already rounded them to that; with a
// third decimal they are set again, to the thousandth.
void showThousandths(QPageSetupDialog& dialog, const QMarginsF& shown)
{
    const std::pair<const char*, qreal> margins[] = {{"leftMargin", shown.left()},
                                                     {"topMargin", shown.top()},
                                                     {"rightMargin", shown.right()},
                                                     {"bottomMargin", shown.bottom()}};
    for (const auto& [name, value] : margins) {
        if (auto* spin = dialog.findChild<QDoubleSpinBox*>(QLatin1String(name))) {
            spin->setDecimals(3);
            spin->setValue(value);
        }
    }
}

} // namespace

PrintDialogs::~PrintDialogs() = default;

bool DesktopPrintDialogs::choosePrinter(QPrinter& printer, QWidget* parent)
{
    return makePrintDialog(printer, parent)->exec() == QDialog::Accepted;
}

bool DesktopPrintDialogs::pageSetup(QPrinter& printer, PrintMarginSet& inches, QWidget* parent)
{
    const QPageLayout before = printer.pageLayout();
    // On OK the dialog itself writes the orientation and margins to the printer.
    if (makePageSetupDialog(printer, inches, parent)->exec() != QDialog::Accepted) {
        printer.setPageLayout(before);
        return false;
    }
    inches = pageSetupMargins(printer);
    return true;
}

std::unique_ptr<QPrintDialog> makePrintDialog(QPrinter& printer, QWidget* parent)
{
    printer.setCollateCopies(true);
    printer.setPrintRange(QPrinter::AllPages);
    auto dialog = std::make_unique<QPrintDialog>(&printer, parent);
    dialog->setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog->setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog;
}

std::unique_ptr<QPageSetupDialog> makePageSetupDialog(QPrinter& printer,
                                                      const PrintMarginSet& inches, QWidget* parent,
                                                      const QLocale& locale)
{
    const QMargins thousandths = marginsToThousandths(inches);
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Inch);
    // The printer cannot go below its own least margins, and the dialog would not show less.
    layout.setMargins(atLeast(QMarginsF(thousandths) / 1000.0, layout.minimumMargins()));
    // Shown in the reader's units, which converts the margins; they are read back in inches.
    layout.setUnits(locale.measurementSystem() == QLocale::MetricSystem ? QPageLayout::Millimeter
                                                                        : QPageLayout::Inch);
    printer.setPageLayout(layout);

    auto dialog = std::make_unique<QPageSetupDialog>(&printer, parent);
    showThousandths(*dialog, printer.pageLayout().margins());
    disablePaperChoice(*dialog);
    dialog->adjustSize();
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        dialog->move(pageSetupPosition(dialog->size(), screen->geometry()));
    return dialog;
}

PrintMarginSet pageSetupMargins(const QPrinter& printer)
{
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Inch);
    PrintMarginSet inches;
    inches.left = margins.left();
    inches.top = margins.top();
    inches.right = margins.right();
    inches.bottom = margins.bottom();
    return marginsFromThousandths(marginsToThousandths(inches));
}

QPoint pageSetupPosition(const QSize& dialog, const QRect& screen)
{
    return QPoint(screen.left() + (screen.width() - dialog.width()) / 2,
                  screen.top() + screen.height() / 3);
}

QPrinter& programPrinter()
{
    if (!printerOfProgram) {
        printerOfProgram = new QPrinter(QPrinter::HighResolution);
        qAddPostRoutine(dropProgramPrinter);
    }
    return *printerOfProgram;
}
