// Loading a large RTF description: makes a description of about 1 MB as word processors write
// them (Turkish text through \'hh and \u, bold and coloured runs, links, a list, a table, a
// picture), loads it into a text document as the description pane does, and prints the median
// time over repeated runs, beside the plain-text extraction and the writer.

#include "richtext/Description.h"
#include "richtext/RtfDocumentWriter.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QTextDocument>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The entry loop stops at the first size at or above this, so the description ends slightly over 1
// MiB, plus the closing brace.
constexpr qsizetype TargetSize = 1024 * 1024;
// Each of the three measurements runs this many times; after sorting, the median is element 7 of
// 15.
constexpr int Runs = 15;

// A 32×32 PNG in one colour, saved into memory and hex-encoded, as an RTF \pict group carries its
// data.
QByteArray pictureHex()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(qRgb(20, 90, 160));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toHex();
}

QByteArray entry(int number)
{
    const QByteArray n = QByteArray::number(number);
    return "\\pard\\sa120{\\b\\cf1 k\\'fcl\\'e7e " + n +
           "}\\b0  \\i (isim)\\i0  \\'e7i\\'e7ek a\\'f0ac\\'fd \\u304?stanbul'da "
           "\\u351?ehir ya\\u351?am\\u305?, {\\cf2 \\u287?\\u252?zel} g\\'fcnler; "
           "{\\field{\\*\\fldinst{HYPERLINK \"http://www.tdk.gov.tr/" +
           n +
           "\"}}{\\fldrslt{\\ul\\cf3 www.tdk.gov.tr}}} adresine bak\\'fdn\\'fdz.\\par\r\n"
           "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}"
           "\\fi-360\\li720 birinci anlam: \\'f6\\'f0retmen \\'fcst\\'fcnde \\par\r\n"
           "{\\pntext\\f1\\'b7\\tab}ikinci anlam: \\'c7ankaya \\'dczg\\'fcr \\par\r\n";
}

// The colour table's first entry is empty, so \cf1 to \cf3 in the entries pick the three colours
// that follow; after the header come the picture, a 20-row table of three cells, then the entries.
QByteArray makeDescription()
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1254\\deff0\\deflang1055{\\fonttbl{\\f0\\fnil"
                     "\\fcharset162 Tahoma;}{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
                     "{\\colortbl ;\\red0\\green0\\blue128;\\red128\\green0\\blue0;"
                     "\\red0\\green0\\blue255;}\r\n"
                     "\\viewkind4\\uc1\\pard\\f0\\fs16 ";
    rtf +=
        "{\\pict\\pngblip\\picw32\\pich32\\picwgoal480\\pichgoal480 " + pictureHex() + "}\\par\r\n";
    rtf += "\\trowd\\trgaph108\\cellx2000\\cellx4000\\cellx6000\r\n";
    for (int row = 0; row < 20; ++row)
        rtf += "\\pard\\intbl il\\cell il\\'e7e\\cell n\\'fcfus\\cell\\row\r\n";
    for (int number = 1; rtf.size() < TargetSize; ++number)
        rtf += entry(number);
    // Closes the group opened by {\rtf1.
    return rtf + "}";
}

// Runs the work Runs times, each timed in nanoseconds and stored in milliseconds, and returns the
// middle value after sorting.
double medianMilliseconds(const std::function<void()>& work)
{
    std::vector<double> times;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless one is already set, so the benchmark runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);

    const QByteArray description = makeDescription();
    const QVariant value(description);

    QTextDocument loaded;
    // Every run loads into the same document, which afterwards holds the last load; the write
    // measurement and the printed counts use that content.
    const double load = medianMilliseconds([&] { RichText::loadDescription(loaded, value, font); });
    const double extract = medianMilliseconds([&] { RichText::descriptionPlainText(value); });
    // Writes the already loaded document, so this times only the RTF writer.
    const double write = medianMilliseconds([&] { RichText::writeRtf(loaded); });

    // QTextDocument::characterCount includes the final paragraph separator.
    std::printf("RTF description: %lld bytes, %d paragraphs, %d characters shown\n",
                static_cast<long long>(description.size()), loaded.blockCount(),
                loaded.characterCount());
    std::printf("median of %d runs:\n", Runs);
    std::printf("  load into a text document  %8.1f ms\n", load);
    std::printf("  plain-text extraction      %8.1f ms\n", extract);
    std::printf("  write back as RTF          %8.1f ms\n", write);
    return 0;
}
