#pragma once

#include <QString>

// The text that a lookup puts into the word box, from a selection or a command line: control
// characters removed (a tab or a line break becomes a space, so that the words it parted stay
// apart), trimmed, and cut at the word box's limit without parting a surrogate pair.
QString lookupText(const QString& text);
