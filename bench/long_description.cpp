// Filling the description pane with one long paragraph: a description of the given number of
// characters without a paragraph break (Turkish words, as plain text or as RTF), put into a
// shown pane as a row change does, then painted. Prints the median time over the runs, the
// characters that the pane shows and the process's peak resident memory.
//
//   bench_long_description <characters> [runs] [plain|rtf] [paragraph limit]

#include "view/description/DescriptionPane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextDocument>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Words separated by spaces, Turkish letters among them, up to exactly `characters`.
QString paragraph(qsizetype characters)
{
    static const QString words[] = {u"kitap"_qs,    u"öğretmen"_qs, u"çiçek"_qs, u"ışık"_qs,
                                    u"İstanbul"_qs, u"söz"_qs,      u"güneş"_qs, u"ağaç"_qs};
    QString text;
    text.reserve(characters + 16);
    for (std::size_t i = 0; text.size() < characters; ++i) {
        text += words[i % std::size(words)];
        text += u' ';
    }
    text.truncate(characters);
    return text;
}

// The same text as RTF in code page 1254, Turkish letters as \'hh escapes.
QByteArray rtfOf(const QString& text)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fnil\\fcharset162 Tahoma;}}"
                     "\\pard\\f0\\fs16 ";
    rtf.reserve(rtf.size() + text.size() * 2);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'ö':
            rtf += "\\'f6";
            break;
        case u'ğ':
            rtf += "\\'f0";
            break;
        case u'ç':
            rtf += "\\'e7";
            break;
        case u'ı':
            rtf += "\\'fd";
            break;
        case u'İ':
            rtf += "\\'dd";
            break;
        case u'ş':
            rtf += "\\'fe";
            break;
        case u'ü':
            rtf += "\\'fc";
            break;
        default:
            rtf += char(c.unicode());
        }
    }
    rtf += '}';
    return rtf;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <characters> [runs] [plain|rtf] [paragraph limit]\n",
                     argv[0]);
        return 2;
    }
    const qsizetype characters = std::atoll(argv[1]);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const bool rtf = argc > 3 && std::strcmp(argv[3], "rtf") == 0;

    const QString text = paragraph(characters);
    const QByteArray value = rtf ? rtfOf(text) : text.toUtf8();

    DescriptionPane pane;
    if (argc > 4) {
        RichText::ShownBound bound;
        bound.paragraph = std::max(2LL, std::atoll(argv[4]));
        pane.setShownBound(bound);
    }
    pane.resize(420, 300);
    pane.show();
    QCoreApplication::processEvents();

    std::vector<double> fills;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        pane.loadRtf("{\\rtf1 }");
        pane.repaint();
        QElapsedTimer clock;
        clock.start();
        pane.loadRtf(value);
        fills.push_back(double(clock.nsecsElapsed()) / 1e6);
        pane.repaint();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(fills.begin(), fills.end());
    std::sort(times.begin(), times.end());
    std::printf("%s, %lld characters in one paragraph (%lld bytes): %lld characters shown\n",
                rtf ? "RTF" : "plain text", static_cast<long long>(characters),
                static_cast<long long>(value.size()),
                static_cast<long long>(pane.document()->characterCount() - 1));
    std::printf("fill: %.1f ms median of %d (%.1f .. %.1f)\n", fills[fills.size() / 2], runs,
                fills.front(), fills.back());
    std::printf("fill and paint: %.1f ms median of %d (%.1f .. %.1f)\n", times[times.size() / 2],
                runs, times.front(), times.back());
    std::printf("peak resident memory: %ld MB\n", peakKilobytes() / 1024);
    return 0;
}
