#pragma once

#include "richtext/RtfReader.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace RichText {

// The text that an RTF document shows, read in one streaming pass without building a
// document: paragraphs, line breaks and table cells as one space each, \'hh in the font's
// code page, \uN decoded, ignorable destinations and pictures skipped. It is the reader's own
// text, so it equals documentPlainText of the document read from the same bytes without a
// bound (ShownBound::none()). Empty when the data is refused as RTF.
std::optional<QString> rtfPlainText(std::string_view rtf,
                                    RtfReader::RawBytes rawBytes = RtfReader::RawBytes::CodePage);

// The same text appended to out, for callers that read many documents into one buffer; false
// when the data is refused as RTF.
bool appendRtfPlainText(std::string_view rtf, RtfReader::RawBytes rawBytes, std::u16string& out);

// Reads the text of many documents in turn, as appendRtfPlainText does, with readers that keep
// what one document leaves for the next (the tables of a header that the next repeats, the
// decoders, the buffers). One thread at a time.
class RtfPlainTextReader {
public:
    RtfPlainTextReader();
    ~RtfPlainTextReader();
    RtfPlainTextReader(const RtfPlainTextReader&) = delete;
    RtfPlainTextReader& operator=(const RtfPlainTextReader&) = delete;

    bool append(std::string_view rtf, RtfReader::RawBytes rawBytes, std::u16string& out);
    std::string_view keptHeader(RtfReader::RawBytes rawBytes) const;

private:
    RtfReader& reader(RtfReader::RawBytes rawBytes);

    class Handler;
    std::unique_ptr<Handler> m_handler;
    RtfReader m_codePageReader;
    RtfReader m_utf8Reader;
};

} // namespace RichText
