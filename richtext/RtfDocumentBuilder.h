#pragma once

#include "richtext/RtfReader.h"
#include "richtext/ShownBound.h"

#include <QTextFormat>

#include <string_view>

class QTextDocument;

namespace RichText {

// Marks table cells that stand for no RTF cell: the places a short row leaves empty.
inline constexpr int PaddingCellProperty = QTextFormat::UserProperty + 1;

// Reads RTF into a document, which is cleared first. False when the data is refused as RTF;
// the document is then left empty. The text is shown within the bound (see ShownBudget): the
// reading stops where the text is cut, and the cut notice follows.
bool readRtf(QTextDocument& document, std::string_view data,
             RtfReader::RawBytes rawBytes = RtfReader::RawBytes::CodePage,
             const ShownBound& bound = {});

// Pixel size of a font size in half-points, at 96 dots per inch.
int pixelsForHalfPoints(int halfPoints);

} // namespace RichText
