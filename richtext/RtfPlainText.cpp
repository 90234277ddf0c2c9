#include "richtext/RtfPlainText.h"

namespace RichText {

namespace {

class PlainTextHandler final : public RtfHandler {
public:
    explicit PlainTextHandler(std::u16string& out)
        : m_out(out)
    {
    }

    void text(QStringView text) override
    {
        m_out.append(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
    }
    void paragraphEnd() override {}
    void newParagraph() override { m_out.push_back(u' '); }
    void lineBreak() override { m_out.push_back(u' '); }
    void tableBegin() override {}
    void cellEnd() override { m_out.push_back(u' '); }
    void rowEnd() override {}
    void tableEnd() override {}

private:
    std::u16string& m_out;
};

} // namespace

bool appendRtfPlainText(std::string_view rtf, RtfReader::RawBytes rawBytes, std::u16string& out)
{
    PlainTextHandler handler(out);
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

} // namespace RichText
