// The resident memory of the real main window after a few searches, every other one inside the
// descriptions, on both FreeDict tables of the sample database: the whole, and the part that is
// the process's own (heap, stacks) and the part that is mapped files (libraries, the cache of
// derived data), which the system's file cache holds and can take back.
//
//   bench_search_memory <folder holding Kavrel.mdb> [searches]
//
// Run it twice: the first run on a dictionary derives everything and writes the cache, the second
// starts from the cache, as every later start of the program does.

#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "bench/ProcessMemory.h"
#include "bench/WindowBench.h"
#include "data/Catalogue.h"
#include "tests/support/TestDesktop.h"
#include "view/chooser/DictionaryChooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMap>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

void report(const char* when)
{
    std::printf("%-22s %6.1f MB resident (own %5.1f, files %5.1f, shared memory %4.1f)\n", when,
                ProcessMemory::statusMegabytes("VmRSS"), ProcessMemory::statusMegabytes("RssAnon"),
                ProcessMemory::statusMegabytes("RssFile"),
                ProcessMemory::statusMegabytes("RssShmem"));
    std::fflush(stdout);
}

// The mapped files that take the most resident memory.
void reportFiles()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return;
    QMap<QByteArray, double> byFile;
    QByteArray file;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields.at(0).contains('-'))
            file = fields.at(5);
        else if (fields.size() == 1 && fields.at(0).contains('-'))
            file.clear();
        else if (line.startsWith("Rss:") && file.startsWith('/'))
            byFile[file] += fields.value(1).toDouble() / 1024.0;
    }
    QList<std::pair<double, QByteArray>> sorted;
    for (auto it = byFile.cbegin(); it != byFile.cend(); ++it)
        sorted.append({it.value(), it.key()});
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    for (qsizetype i = 0; i < std::min<qsizetype>(8, sorted.size()); ++i)
        std::printf("    %5.1f MB %s\n", sorted.at(i).first, sorted.at(i).second.constData());
}

} // namespace

int main(int argc, char** argv)
{
    TestDesktop desktop;
    KavrelApplication application(argc, argv);
    const WindowBenchArguments arguments =
        windowBenchArguments(application, QStringLiteral("searches"), 20, 1);
    const QString& folder = arguments.folder;
    const int searches = arguments.count;

    MainWindow window(desktop.desktop(), folder);
    window.show();
    QCoreApplication::processEvents();
    report("window shown");
    const QStringList words{QStringLiteral("kit"), QStringLiteral("ev"), QStringLiteral("go"),
                            QStringLiteral("şeker"), QStringLiteral("in")};
    const QStringList captions{Catalogue::defaultCaption(), QStringLiteral("İngilizce - Türkçe")};
    for (int i = 1; i <= searches; ++i) {
        window.findChild<DictionaryChooser*>(QStringLiteral("treKavrel"))
            ->setCaption(captions[i % captions.size()]);
        window.findChild<QCheckBox*>(QStringLiteral("chkBulDetay"))->setChecked(i % 2 == 0);
        window.findChild<QComboBox*>(QStringLiteral("cmbKelime"))
            ->lineEdit()
            ->setText(words[i % words.size()]);
        window.onWordBoxKey(QLatin1Char('\r'));
        QCoreApplication::processEvents();
    }
    report(qPrintable(QStringLiteral("after %1 searches").arg(searches)));
    reportFiles();
    return 0;
}
