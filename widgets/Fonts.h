#pragma once

#include <QString>

// The face that stands for "Tahoma" where no real Tahoma is installed: it draws every Turkish
// letter (İ with its dot, no gap after it), has a real bold, and its captions come within a
// pixel or two of Tahoma's widths at the window's 11 and 13 pixels.
inline const QString tahomaStandIn = QStringLiteral("DejaVu Sans Condensed");

// Makes the font "Tahoma" available: the code and the descriptions' RTF name "Tahoma", and
// where no such family is installed it resolves to tahomaStandIn.
void ensureTahoma();
