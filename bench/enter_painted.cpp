// Time from Enter in the word box to the result list painted and to the first row's description
// painted, and of one Down in the result list with both repaints, in the real main window on a
// dictionary database. It drives the window only through its controls (found by their object
// names) and key events, so that two builds of the window can be compared with the same program.
//
//   bench_enter_painted <folder holding Kavrel.mdb> [runs]

#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "bench/WindowBench.h"
#include "data/Catalogue.h"
#include "tests/support/TestDesktop.h"
#include "view/chooser/DictionaryChooser.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Figures {
    double median = 0;
    double min = 0;
    double max = 0;
};

Figures measure(int runs, const std::function<void(int)>& prepare, const std::function<void()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare(i);
        QElapsedTimer clock;
        clock.start();
        run();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times.back()};
}

void print(const char* what, const Figures& figures)
{
    std::printf("%-52s %8.3f ms (%.3f .. %.3f)\n", what, figures.median, figures.min, figures.max);
}

class Window {
public:
    explicit Window(MainWindow& window)
        : m_window(window)
        , m_list(window.findChild<QAbstractScrollArea*>(QStringLiteral("grdMain")))
        , m_pane(window.findChild<QWidget*>(QStringLiteral("ricAciklama")))
    {
    }

    // Types the word into the word box of a dictionary and presses Enter.
    void enter(const QString& caption, const QString& word)
    {
        m_window.findChild<DictionaryChooser*>(QStringLiteral("treKavrel"))->setCaption(caption);
        m_window.findChild<QCheckBox*>(QStringLiteral("chkBulKelime"))->setChecked(false);
        m_window.findChild<QComboBox*>(QStringLiteral("cmbKelime"))->lineEdit()->setText(word);
        m_window.onWordBoxKey(QLatin1Char('\r'));
    }
    void key(Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_list, &event);
    }
    void paintList() { m_list->viewport()->repaint(); }
    void paintDescription() { m_pane->repaint(); }

private:
    MainWindow& m_window;
    QAbstractScrollArea* m_list;
    QWidget* m_pane;
};

} // namespace

int main(int argc, char** argv)
{
    TestDesktop desktop;
    KavrelApplication application(argc, argv);
    const WindowBenchArguments arguments =
        windowBenchArguments(application, QStringLiteral("runs"), 20, 1);
    const QString& folder = arguments.folder;
    const int runs = arguments.count;

    MainWindow mainWindow(desktop.desktop(), folder);
    mainWindow.show();
    QCoreApplication::processEvents();
    Window window(mainWindow);

    const QString caption = Catalogue::defaultCaption();
    const auto none = [](int) {
    };
    const QString word = QStringLiteral("kitap");
    window.enter(caption, word);
    const Figures list = measure(runs, none, [&] {
        window.enter(caption, word);
        window.paintList();
    });
    const Figures description = measure(runs, none, [&] {
        window.enter(caption, word);
        window.paintList();
        window.paintDescription();
    });
    // Down through the rows of a long result, from its first row again every 50 rows.
    window.enter(caption, QStringLiteral("k"));
    const Figures down = measure(
        runs * 5,
        [&](int run) {
            if (run % 50 == 0)
                window.key(Qt::Key_Home);
        },
        [&] {
            window.key(Qt::Key_Down);
            window.paintList();
            window.paintDescription();
        });

    std::printf("%d runs each; platform %s; «%s» in %s\n", runs,
                qPrintable(QGuiApplication::platformName()), qPrintable(word), qPrintable(caption));
    print("Enter to list painted", list);
    print("Enter to list and description painted", description);
    print("Down, list and description painted", down);
    return 0;
}
