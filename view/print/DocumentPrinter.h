#pragma once

#include "view/description/RichEditSettings.h"
#include "view/print/PrintLayout.h"

#include <QList>
#include <QString>

#include <stdexcept>

class QPrinter;
class QTextDocument;

// A printer that cannot be used or cannot start the job; the text is the reason, for the
// program's general error message.
class PrintError : public std::runtime_error {
public:
    explicit PrintError(const QString& message);
};

// What a print job takes from the rich text control besides its text.
struct PrintJob {
    QString name;
    PrintMarginSet margins;
    PrintTitle header;
    PrintTitle footer;
};

// The printer's paper as PrintLayout sees it, with the printable area as the painter's origin.
PrinterGeometry printerGeometry(const QPrinter& printer);

// The lines of a laid-out document from its top, in the layout's units: the lines of each
// paragraph, and each table or other frame as one line of its height.
QList<LineBox> documentLines(const QTextDocument& document);

// Prints a copy of the document onto the printer, page by page: each page gets the header and
// footer and then the lines that fit into the margins. With a page range on the printer only its
// pages are printed, and no job starts when none of them exists. Returns the number of pages
// printed. Throws PrintError when the printer is not valid or cannot start printing.
int printDocument(const QTextDocument& document, QPrinter& printer, const PrintJob& job);
