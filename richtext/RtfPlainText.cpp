/*
 * Collects the text an RtfReader reports into a UTF-16 string. The handler appends the text as it
 * comes and writes one space for each paragraph start, line break and cell end, ignoring the other
 * events. The free functions build a fresh reader for each document. RtfPlainTextReader keeps two
 * readers, one per raw-byte mode, with one shared handler that each append points at its output,
 * so that a later document can start from a header kept by the reader.
 */
#include "richtext/RtfPlainText.h"

namespace RichText {

namespace {

class PlainTextHandler : public RtfHandler {
public:
    explicit PlainTextHandler(std::u16string* out = nullptr)
        : m_out(out)
    {
    }

    void setOutput(std::u16string* out) { m_out = out; }

    // The output must be set before any text arrives, because it is written to without a check.
    void text(QStringView text) override
    {
        m_out->append(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
    }
    void paragraphEnd() override {}
    // The space goes before a new paragraph, not after its end, so "a\par b\par" gives "a b" with
    // no trailing space.
    void newParagraph() override { m_out->push_back(u' '); }
    void lineBreak() override { m_out->push_back(u' '); }
    void tableBegin() override {}
    void cellEnd() override { m_out->push_back(u' '); }
    void rowEnd() override {}
    void tableEnd() override {}

private:
    std::u16string* m_out;
};

} // namespace

bool appendRtfPlainText(std::string_view rtf, RtfReader::RawBytes rawBytes, std::u16string& out)
{
    PlainTextHandler handler(&out);
    RtfReader reader(handler, rawBytes);
    return reader.read(rtf);
}

std::optional<QString> rtfPlainText(std::string_view rtf, RtfReader::RawBytes rawBytes)
{
    std::u16string out;
    out.reserve(rtf.size() / 2); // markup takes at least half, mostly
    if (!appendRtfPlainText(rtf, rawBytes, out))
        return std::nullopt;
    return QString(reinterpret_cast<const QChar*>(out.data()), qsizetype(out.size()));
}

// A named class that the header can declare ahead and hold through unique_ptr.
class RtfPlainTextReader::Handler final : public PlainTextHandler {};

// m_handler is declared before both readers, so it is built first and each reader gets a reference
// to a live handler.
RtfPlainTextReader::RtfPlainTextReader()
    : m_handler(std::make_unique<Handler>())
    , m_codePageReader(*m_handler, RtfReader::RawBytes::CodePage)
    , m_utf8Reader(*m_handler, RtfReader::RawBytes::Utf8)
{
}

RtfPlainTextReader::~RtfPlainTextReader() = default;

bool RtfPlainTextReader::append(std::string_view rtf, RtfReader::RawBytes rawBytes,
                                std::u16string& out)
{
    // out may differ from call to call, so the shared handler is pointed at it again each time.
    m_handler->setOutput(&out);
    return reader(rawBytes).readAnother(rtf);
}

std::string_view RtfPlainTextReader::keptHeader(RtfReader::RawBytes rawBytes) const
{
    return (rawBytes == RtfReader::RawBytes::Utf8 ? m_utf8Reader : m_codePageReader).keptHeader();
}

RtfReader& RtfPlainTextReader::reader(RtfReader::RawBytes rawBytes)
{
    return rawBytes == RtfReader::RawBytes::Utf8 ? m_utf8Reader : m_codePageReader;
}

} // namespace RichText
