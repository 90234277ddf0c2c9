#include "richtext/DescriptionSearch.h"

#include "richtext/DescriptionValue.h"
#include "richtext/RtfPlainText.h"

#include <QUtf8StringView>

bool descriptionSearchText(std::string_view stored, std::u16string& text)
{
    // A text value may begin with a byte order mark, as the description pane allows.
    if (stored.starts_with("\xEF\xBB\xBF"))
        stored.remove_prefix(3);
    if (!stored.starts_with("{\\rtf"))
        return false;
    // The pane's text ends at a zero byte; what follows it decides nothing.
    stored = RichText::beforeZero(stored);
    // Text values are UTF-8; other bytes are read in the document's code page.
    const auto bytes = RichText::RtfReader::RawBytes(
        QUtf8StringView(stored.data(), qsizetype(stored.size())).isValidUtf8()
            ? RichText::RtfReader::RawBytes::Utf8
            : RichText::RtfReader::RawBytes::CodePage);
    // Each thread keeps its reader, so that the rows of a table, which mostly open with the same
    // header, are read without reading it again.
    thread_local RichText::RtfPlainTextReader reader;
    return reader.append(stored, bytes, text);
}
