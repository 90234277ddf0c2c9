#pragma once

#include "view/description/RichEditSettings.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <QLocale>

#include <memory>

class QLocale;
class QPageSetupDialog;
class QPrintDialog;
class QPrinter;
class QWidget;

// The print and page-setup dialogs: the program hands the platform's to the windows that print,
// tests their own answers, so that no test waits on a real dialog.
class PrintDialogs {
public:
    virtual ~PrintDialogs();

    // Lets the user choose the printer and copies; false when cancelled.
    virtual bool choosePrinter(QPrinter& printer, QWidget* parent) = 0;
    // Lets the user change the margins and orientation; on OK the margins are written to
    // inches and the orientation stays on the printer. False, and nothing changed, on cancel.
    virtual bool pageSetup(QPrinter& printer, PrintMarginSet& inches, QWidget* parent) = 0;
};

// The platform's dialogs.
class DesktopPrintDialogs : public PrintDialogs {
public:
    bool choosePrinter(QPrinter& printer, QWidget* parent) override;
    bool pageSetup(QPrinter& printer, PrintMarginSet& inches, QWidget* parent) override;
};

// The print dialog as it is shown: collate ticked, all pages chosen, a page range offered but no
// selection or current page. The pages it chooses stay on the printer for printDocument.
std::unique_ptr<QPrintDialog> makePrintDialog(QPrinter& printer, QWidget* parent);

// The page-setup dialog as it is shown: the margins to the thousandth, in millimetres under a
// metric locale and in inches otherwise, the paper choice disabled, placed by pageSetupPosition
// on the parent's screen.
std::unique_ptr<QPageSetupDialog> makePageSetupDialog(QPrinter& printer,
                                                      const PrintMarginSet& inches, QWidget* parent,
                                                      const QLocale& locale = QLocale());

// The margins the page-setup dialog left on the printer, to the thousandth of an inch.
PrintMarginSet pageSetupMargins(const QPrinter& printer);

// The page-setup dialog's top-left corner: centred across the screen, its top at one third of
// the screen's height.
QPoint pageSetupPosition(const QSize& dialog, const QRect& screen);

// The program's printer, made on first use with high resolution and kept, with the user's
// choices, until the program ends.
QPrinter& programPrinter();
