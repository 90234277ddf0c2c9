#pragma once

#include <QStringList>

// Whether the window application can load a platform plug-in, asked before it is made: Qt ends
// the process when it can load none. The platforms tried are the ones that a -platform option or
// QT_QPA_PLATFORM names (a list separated by ";"), else the desktop's: X11 or Wayland. X11
// ("xcb") needs DISPLAY, the desktop's platforms DISPLAY or WAYLAND_DISPLAY; any other platform
// named is the user's choice and left to Qt.
bool canOpenWindows(const QStringList& arguments);
