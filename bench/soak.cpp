// A long run in the real main window: searches with row walks, openings of the dictionary
// chooser and of the viewer, with the resident memory and the open file descriptors printed
// after the first hundred and after the whole run, so that growth shows.
//
//   bench_soak <folder holding Kavrel.mdb> [searches]

#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "bench/WindowBench.h"
#include "data/Catalogue.h"
#include "tests/support/TestDesktop.h"
#include "view/chooser/DictionaryChooser.h"
#include "view/description/DescriptionPane.h"
#include "view/list/ResultList.h"
#include "view/viewer/DescriptionViewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <cstdio>
#include <unistd.h>

namespace {

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

qsizetype openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd"))
        .entryList(QDir::NoDotAndDotDot | QDir::System)
        .size();
}

void report(const char* what, int done)
{
    std::printf("%-10s after %5d: %8.1f MB resident, %3lld descriptors\n", what, done,
                residentMegabytes(), static_cast<long long>(openDescriptors()));
    std::fflush(stdout);
}

// A left click at a point of a widget, as the window system delivers it.
void click(QWidget* widget, QPointF at)
{
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent down(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &up);
}

void press(QWidget* widget, Qt::Key key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
}

} // namespace

int main(int argc, char** argv)
{
    TestDesktop desktop;
    KavrelApplication application(argc, argv);
    const WindowBenchArguments arguments =
        windowBenchArguments(application, QStringLiteral("searches"), 1000, 100);
    const QString& folder = arguments.folder;
    const int searches = arguments.count;

    MainWindow window(desktop.desktop(), folder);
    window.show();
    QCoreApplication::processEvents();
    const QStringList words{QStringLiteral("a"), QStringLiteral("ki"), QStringLiteral("go"),
                            QStringLiteral("ş"), QStringLiteral("in"), QStringLiteral("ö")};
    const QStringList captions{Catalogue::defaultCaption(), QStringLiteral("İngilizce - Türkçe")};

    // Searches, each followed by a walk of twenty rows down the list.
    for (int i = 1; i <= searches; ++i) {
        window.findChild<DictionaryChooser*>(QStringLiteral("treKavrel"))
            ->setCaption(captions[i % captions.size()]);
        window.findChild<QCheckBox*>(QStringLiteral("chkBulDetay"))->setChecked(i % 10 == 0);
        window.findChild<QComboBox*>(QStringLiteral("cmbKelime"))
            ->lineEdit()
            ->setText(words[i % words.size()]);
        window.onWordBoxKey(QLatin1Char('\r'));
        for (int row = 0; row < 20; ++row)
            press(window.findChild<ResultList*>(QStringLiteral("grdMain")), Qt::Key_Down);
        QCoreApplication::processEvents();
        if (i == 100 || i == searches)
            report("searches", i);
    }

    // The chooser's drop-down, opened and closed by clicks on its arrow.
    const QPointF arrow(
        window.findChild<DictionaryChooser*>(QStringLiteral("treKavrel"))->width() - 8,
        window.findChild<DictionaryChooser*>(QStringLiteral("treKavrel"))->height() / 2.0);
    for (int i = 1; i <= 200; ++i) {
        click(window.findChild<DictionaryChooser*>(QStringLiteral("treKavrel")), arrow);
        QCoreApplication::processEvents();
        click(window.findChild<DictionaryChooser*>(QStringLiteral("treKavrel")), arrow);
        QCoreApplication::processEvents();
        if (i == 100 || i == 200)
            report("chooser", i);
    }

    desktop.runViewer = [](DescriptionViewer& form) {
        form.show();
        QCoreApplication::processEvents();
        form.close();
        return form.result();
    };
    for (int i = 1; i <= 200; ++i) {
        window.openViewer();
        QCoreApplication::processEvents();
        if (i == 100 || i == 200)
            report("viewer", i);
    }
    return 0;
}
