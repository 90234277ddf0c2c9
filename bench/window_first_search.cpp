// The first search of the real main window on a dictionary never searched before, typed a second
// after the window showed, against a later search of another word in it, and a first search
// typed at once. Each run starts a new window on an empty cache of derived data (XDG_CACHE_HOME
// in a temporary folder), as a first start on a dictionary does. The window derives the chosen
// dictionary in the background after it starts; a search that finds it at hand reads it, one
// that does not scans the table. For comparison, the first search a second after a start whose
// cache already held the dictionary: what any first search of a window costs.
//
//   bench_window_first_search <folder holding Kavrel.mdb> [runs]

#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "bench/WindowBench.h"
#include "tests/support/TestDesktop.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void median(const char* what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-44s %8.2f ms (%.2f .. %.2f)\n", what, times[times.size() / 2], times.front(),
                times.back());
}

// Lets the window's events run for a while, as a reader who reads the window before typing.
void idle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Types the word and presses Enter; the time until the search has shown its result.
double search(MainWindow& window, const QString& word)
{
    window.findChild<QComboBox*>(QStringLiteral("cmbKelime"))->lineEdit()->setText(word);
    QElapsedTimer clock;
    clock.start();
    window.onWordBoxKey(QLatin1Char('\r'));
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    TestDesktop desktop;
    KavrelApplication application(argc, argv);
    const WindowBenchArguments arguments =
        windowBenchArguments(application, QStringLiteral("runs"), 7, 1);
    std::vector<double> first;
    std::vector<double> later;
    std::vector<double> atOnce;
    std::vector<double> cached;
    const QTemporaryDir kept;
    enum class Start { Waits, AtOnce, Cached };
    for (int run = 0; run < arguments.count; ++run) {
        for (const Start start : {Start::Waits, Start::AtOnce, Start::Cached}) {
            const QTemporaryDir cache;
            qputenv("XDG_CACHE_HOME",
                    (start == Start::Cached ? kept.path() : cache.path()).toUtf8());
            MainWindow window(desktop.desktop(), arguments.folder);
            window.show();
            QCoreApplication::processEvents();
            if (start == Start::AtOnce) {
                atOnce.push_back(search(window, QStringLiteral("kit")));
                continue;
            }
            idle(1000);
            (start == Start::Waits ? first : cached)
                .push_back(search(window, QStringLiteral("kit")));
            if (start == Start::Waits)
                later.push_back(search(window, QStringLiteral("kalem")));
        }
    }
    std::printf("%d runs; platform %s; «kit», then «kalem», in the dictionary at start\n",
                arguments.count, qPrintable(QGuiApplication::platformName()));
    median("First search, typed after 1 s", first);
    median("Later search", later);
    median("First search, typed at once", atOnce);
    median("First search after 1 s, dictionary cached", cached);
    return 0;
}
