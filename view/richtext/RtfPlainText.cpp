/*
 * Flattens RTF into one line of plain text by feeding RtfReader a handler that appends the text
 * runs and turns paragraph starts, line breaks and cell ends into single spaces. When the reader
 * reports failure, the text collected so far is discarded and no value is returned.
 */
#include "RtfPlainText.h"

namespace RichText {

namespace {

class PlainTextHandler final : public RtfHandler {
public:
    explicit PlainTextHandler(QString& out)
        : m_out(out)
    {
    }

    void text(QStringView text) override { m_out.append(text); }
    void paragraphEnd() override {}
    void newParagraph() override { m_out.append(u' '); }
    void lineBreak() override { m_out.append(u' '); }
    void tableBegin() override {}
    void cellEnd() override { m_out.append(u' '); }
    void rowEnd() override {}
    void tableEnd() override {}

private:
    QString& m_out;
};

} // namespace

std::optional<QString> rtfPlainText(std::string_view rtf, RtfReader::RawBytes rawBytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(rtf.size() / 2)); // markup takes at least half, mostly
    PlainTextHandler handler(out);
    RtfReader reader(handler, rawBytes);
    if (!reader.read(rtf))
        return std::nullopt;
    return out;
}

} // namespace RichText
