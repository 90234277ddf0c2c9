// Time from Enter in the word box to the first row's description painted, and of one row change
// (Down in the result list) with the list's and the pane's repaint, in the real main window on
// a dictionary database: «kitap», the median-sized description of the English-Turkish table and
// the largest description of the database.
//
//   bench_description_pane <folder holding Kavrel.mdb> [runs]

#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "bench/WindowBench.h"
#include "data/Catalogue.h"
#include "data/Sqlite.h"
#include "tests/support/TestDesktop.h"
#include "view/chooser/DictionaryChooser.h"
#include "view/description/DescriptionPane.h"
#include "view/list/ResultList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Median, fastest and slowest of a set of timings, all in milliseconds.
struct Figures {
    double median = 0;
    double min = 0;
    double max = 0;
};

// Calls prepare outside the clock and times only run, once per run. It then sorts the times and
// takes the element at index size/2, so for 20 runs the median is the 11th fastest, the upper of
// the two middle values. It expects at least one run.
Figures measure(int runs, const std::function<void()>& prepare, const std::function<void()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer clock;
        clock.start();
        run();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times.back()};
}

// A dictionary caption, a headword in it, and the byte length of that headword's stored
// description. An empty caption with zero bytes means no entry was found.
struct Entry {
    QString caption;
    QString headword;
    qint64 bytes = 0;
};

// The entry with the longest stored description among the catalogue's tables.
Entry largestDescription(const QString& path)
{
    // The file is opened read-only, because the benchmark only reads descriptions to choose its
    // test words.
    const SqliteDb db(path, SqliteDb::Access::ReadOnly);
    Entry largest;
    // Children are visited before the node itself, and only leaves are queried as tables. Casting
    // to blob makes length() count bytes rather than characters. An entry replaces the current one
    // only when it is strictly longer, so on a tie the first leaf visited wins.
    const std::function<void(const CatalogueNode&)> visit = [&](const CatalogueNode& node) {
        for (const CatalogueNode& child : node.children)
            visit(child);
        if (!node.isLeaf())
            return;
        // A catalogue table missing from the file makes prepare throw. The throw is caught here,
        // so the walk goes on with the next table.
        try {
            SqliteStatement statement = db.prepare(
                QStringLiteral("select f_kelime, length(cast(f_aciklama as blob)) from %1 "
                               "order by 2 desc limit 1")
                    .arg(node.table));
            if (statement.step() && statement.integer(1) > largest.bytes)
                largest = {node.caption, statement.text(0), statement.integer(1)};
        } catch (const std::exception&) {
            // A table that the file does not hold.
        }
    };
    visit(Catalogue::root());
    // If no table yields a row, the entry stays empty, with zero bytes.
    return largest;
}

// The entry whose stored description has the median length in the table of a caption; none
// when the file lacks the table.
Entry medianDescription(const QString& path, const QString& caption)
{
    // The offset is half the row count, rounded down: 1001 rows give offset 500, which is the
    // 501st shortest row. 1000 rows also give the 501st. Any throw from opening or preparing leads
    // to the empty entry.
    try {
        const SqliteDb db(path, SqliteDb::Access::ReadOnly);
        SqliteStatement statement =
            db.prepare(QStringLiteral("select f_kelime, length(cast(f_aciklama as blob)) from %1 "
                                      "order by 2 limit 1 offset (select count(*) / 2 from %1)")
                           .arg(Catalogue::tableFor(caption)));
        if (statement.step())
            return {caption, statement.text(0), statement.integer(1)};
    } catch (const std::exception&) {
    }
    return {};
}

// Sets the dictionary, the within-words box and the text, then presses Enter through onWordBoxKey.
// The final repaint paints the pane at once instead of queuing an update, so the timing includes
// the painting.
void search(MainWindow& window, const QString& caption, const QString& word, bool within)
{
    window.findChild<DictionaryChooser*>(QStringLiteral("treKavrel"))->setCaption(caption);
    window.findChild<QCheckBox*>(QStringLiteral("chkBulKelime"))->setChecked(within);
    window.findChild<QComboBox*>(QStringLiteral("cmbKelime"))->lineEdit()->setText(word);
    window.onWordBoxKey(QLatin1Char('\r'));
    window.findChild<DescriptionPane*>(QStringLiteral("ricAciklama"))->repaint();
}

void print(const char* what, const Figures& figures)
{
    // The label is padded to 58 columns so the timing columns line up across rows.
    std::printf("%-58s %8.3f ms (%.3f .. %.3f)\n", what, figures.median, figures.min, figures.max);
}

} // namespace

int main(int argc, char** argv)
{
    TestDesktop desktop;
    KavrelApplication application(argc, argv);
    const WindowBenchArguments arguments =
        windowBenchArguments(application, QStringLiteral("runs"), 20, 1);
    const QString& folder = arguments.folder;
    const int runs = arguments.count;

    MainWindow window(desktop.desktop(), folder);
    window.show();
    // Handles the events raised by show before anything is timed.
    QCoreApplication::processEvents();

    const QString typical = Catalogue::defaultCaption();
    // The prepare step is empty, so every run repeats the same search on the same dictionary.
    const auto enter = [&](const QString& caption, const QString& word) {
        return measure(
            runs, [] {}, [&] { search(window, caption, word, false); });
    };
    const Figures kitap = enter(typical, QStringLiteral("kitap"));
    // The pane's character count is read after the last run, so it is the size of the description
    // shown for that search.
    const qsizetype kitapChars = window.findChild<DescriptionPane*>(QStringLiteral("ricAciklama"))
                                     ->document()
                                     ->characterCount();
    const QString path = folder + QStringLiteral("Kavrel.mdb");
    Entry median = medianDescription(path, QStringLiteral("İngilizce - Türkçe"));
    // If the English-Turkish table is missing, the caption comes back empty, and the median entry
    // of the default dictionary is used instead.
    if (median.caption.isEmpty())
        median = medianDescription(path, typical);
    const Figures middle = enter(median.caption, median.headword);
    const qsizetype middleChars = window.findChild<DescriptionPane*>(QStringLiteral("ricAciklama"))
                                      ->document()
                                      ->characterCount();
    const Entry largest = largestDescription(path);
    const Figures big = enter(largest.caption, largest.headword);
    const qsizetype bigChars = window.findChild<DescriptionPane*>(QStringLiteral("ricAciklama"))
                                   ->document()
                                   ->characterCount();

    // Row changes through a result of many rows, each with its repaint.
    search(window, typical, QStringLiteral("k"), false);
    // The list gets keyboard focus before any Down press is sent to it.
    window.findChild<ResultList*>(QStringLiteral("grdMain"))->setFocus();
    // There are five times as many presses as searches: with the default of 20 runs, that is 100
    // Down presses.
    const Figures down = measure(
        runs * 5,
        [&] {
            // When the current row is the last one, the prepare step goes back to the first row.
            // This way every timed Down actually moves to another row.
            if (window.query().currentIndex() + 1 >= window.query().recordCount())
                window.results().first();
        },
        [&] {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QCoreApplication::sendEvent(window.findChild<ResultList*>(QStringLiteral("grdMain")),
                                        &key);
            // The list's viewport and the pane are repainted at once, so the time covers both
            // paints as well as the row change.
            window.findChild<ResultList*>(QStringLiteral("grdMain"))->viewport()->repaint();
            window.findChild<DescriptionPane*>(QStringLiteral("ricAciklama"))->repaint();
        });

    // Printing the platform name tells which kind of display the timings were made on.
    std::printf("%d runs each; platform %s\n", runs, qPrintable(QGuiApplication::platformName()));
    std::printf("typical entry: «kitap» in %s, %lld characters shown\n", qPrintable(typical),
                static_cast<long long>(kitapChars));
    print("Enter to description painted, typical entry", kitap);
    std::printf("median description: «%s» in %s, %lld bytes stored, %lld characters shown\n",
                qPrintable(median.headword), qPrintable(median.caption),
                static_cast<long long>(median.bytes), static_cast<long long>(middleChars));
    print("Enter to description painted, median description", middle);
    std::printf("largest description: «%s» in %s, %lld bytes stored, %lld characters shown\n",
                qPrintable(largest.headword), qPrintable(largest.caption),
                static_cast<long long>(largest.bytes), static_cast<long long>(bigChars));
    print("Enter to description painted, largest description", big);
    print("Down in the result list, list and pane repainted", down);
    return 0;
}
