#pragma once

#include <QString>

// The lookup text of what the user last selected in any program: the X primary selection, or the
// clipboard when nothing is selected. Needs the application's connection to the display.
QString selectedLookupText();
