// Feeds arbitrary bytes to the rich text layer: the RTF reader both ways (document and plain
// text, alone and after the inputs before), the writer and reader again, and the description
// loader. Besides crashes and sanitizer reports it stops on any disagreement between the readings
// of the same bytes.

#include "richtext/Description.h"
#include "richtext/DocumentText.h"
#include "richtext/RtfDocumentBuilder.h"
#include "richtext/RtfDocumentWriter.h"
#include "richtext/RtfPlainText.h"

#include <QByteArray>
#include <QFont>
#include <QGuiApplication>
#include <QTextDocument>
#include <QVariant>

#include <cstdio>
#include <cstdlib>

namespace {

void stop(const char* what, const QByteArray& data)
{
    std::fprintf(stderr, "fuzz_rtf: %s\n%s\n", what, data.toHex().constData());
    std::abort();
}

std::string_view view(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

void readBothWays(const QByteArray& data, RichText::RtfReader::RawBytes rawBytes)
{
    QTextDocument document;
    const bool accepted =
        RichText::readRtf(document, view(data), rawBytes, RichText::ShownBound::none());
    const std::optional<QString> text = RichText::rtfPlainText(view(data), rawBytes);
    if (accepted != text.has_value())
        stop("the readers disagree on refusing", data);
    if (!accepted)
        return;
    const QString shown = RichText::documentPlainText(document);
    if (*text != shown)
        stop("the extraction differs from the document's text", data);

    // A reader that read the inputs before this one, and may go on after a header they share.
    static RichText::RtfPlainTextReader inTurn;
    std::u16string inTurnText;
    if (!inTurn.append(view(data), rawBytes, inTurnText) ||
        QStringView(inTurnText.data(), qsizetype(inTurnText.size())) != *text)
        stop("reading in turn differs from reading alone", data);

    const QByteArray written = RichText::writeRtf(document);
    QTextDocument again;
    if (!RichText::readRtf(again, view(written), RichText::RtfReader::RawBytes::CodePage,
                           RichText::ShownBound::none()))
        stop("the writer's RTF is refused", data);
    if (RichText::documentPlainText(again) != shown)
        stop("the round trip changes the text", data);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* bytes, std::size_t size)
{
    const QByteArray data(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    readBothWays(data, RichText::RtfReader::RawBytes::CodePage);
    readBothWays(data, RichText::RtfReader::RawBytes::Utf8);

    QTextDocument document;
    RichText::loadDescription(document, QVariant(data), QFont(QStringLiteral("Tahoma")),
                              RichText::ShownBound::none());
    if (RichText::descriptionPlainText(QVariant(data)) != RichText::documentPlainText(document))
        stop("the description's text differs from the pane's", data);
    return 0;
}
