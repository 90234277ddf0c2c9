#pragma once

#include "app/Desktop.h"
#include "tests/support/AnsweringMessageBox.h"
#include "tests/support/RecordingShell.h"
#include "view/print/PrintDialogs.h"

#include <QCoreApplication>
#include <QDialog>

// Print dialogs that are cancelled at once.
class CancelledPrintDialogs : public PrintDialogs {
public:
    bool choosePrinter(QPrinter&, QWidget*) override { return false; }
    bool pageSetup(QPrinter&, PrintMarginSet&, QWidget*) override { return false; }
};

// The desktop of a window test: message boxes answered in advance, print dialogs cancelled at
// once, a shell that keeps what it was asked to open, viewer windows worked by the test's runner
// (closed at once with OK while it sets none), a notification area that runs while `trayRuns`
// says so, and the test's own binary as the converter unless the test names another.
class TestDesktop {
public:
    AnsweringMessageBox messages;
    CancelledPrintDialogs printDialogs;
    RecordingShell shell;
    DescriptionViewer::ModalRunner runViewer;
    bool trayRuns = false;
    // How often the window asked whether a notification area runs.
    int trayQuestions = 0;
    QString converterProgram;

    // What the window is given; it asks these members as they are when it asks.
    Desktop desktop()
    {
        return {messages,
                printDialogs,
                shell,
                [this](DescriptionViewer& viewer) {
                    return runViewer ? runViewer(viewer) : int(QDialog::Accepted);
                },
                [this] {
                    ++trayQuestions;
                    return trayRuns;
                },
                converterProgram.isEmpty() ? QCoreApplication::applicationFilePath()
                                           : converterProgram};
    }
};
