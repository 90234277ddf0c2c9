#pragma once

#include "data/DescriptionText.h"

#include <QByteArray>

// What a description text gives for a set of stored values that try the corners of a document
// reader (groups it skips, escapes, code pages, Unicode, paragraphs), as a hash: folded
// descriptions kept on disk are used only by a reader that gives the same, so that a reader that
// reads them otherwise derives them again. No reader, a hash of its own.
QByteArray descriptionFingerprint(const DescriptionText& descriptionText);
