#pragma once

#include "app/Tray.h"
#include "view/viewer/DescriptionViewer.h"

#include <QString>

class MessageBox;
class PrintDialogs;
class Shell;

// What the program asks of the desktop: its modal message boxes and print dialogs, the modal run
// of the viewer window, the shell's "open", whether a notification area runs, and the program
// that converts an old database. main hands in the desktop's own; tests hand in their own, so
// that no test waits on a dialog.
struct Desktop {
    MessageBox& messages;
    PrintDialogs& printDialogs;
    Shell& shell;
    DescriptionViewer::ModalRunner runViewer;
    Tray::Availability trayAvailable;
    // Run with the conversion's argument to read a Jet file in a process of its own.
    QString converterProgram;
};
