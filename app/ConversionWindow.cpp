/*
 * Shows the conversion's progress in an application-modal dialog with no cancel button, and
 * records each text it shows in a list shared by every ConversionWindow, which history() hands
 * out. show() is called from the converting loop on this thread and limits repaints by the
 * window's own clock.
 */
#include "app/ConversionWindow.h"

#include "widgets/ProgramName.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace {

// One entry per dictionary: a new caption appends an entry, and a repeated caption overwrites the
// last entry with its latest count.
QList<QString> shown;

// How often the window is repainted while a dictionary is read.
constexpr qint64 PaintEveryMs = 40;

} // namespace

ConversionWindow::ConversionWindow(QWidget* parent)
    : m_dialog(std::make_unique<QProgressDialog>(parent))
{
    m_dialog->setObjectName(QStringLiteral("dlgDonusturme"));
    m_dialog->setWindowTitle(programName());
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setCancelButton(nullptr);
    // Shown at once, and neither hidden nor reset when a table reaches its maximum, because the
    // next table reuses the same dialog.
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumWidth(360);
    m_clock.start();
}

ConversionWindow::~ConversionWindow() = default;

void ConversionWindow::show(const QString& caption, int table, int tables, qint64 done,
                            qint64 total)
{
    const bool newTable = caption != m_caption;
    // Skips the call when the caption is unchanged, under 40 ms have passed and the table is not
    // finished, so the final count of each table is always shown.
    if (!newTable && m_clock.elapsed() - m_paintedAt < PaintEveryMs && done < total)
        return;
    m_caption = caption;
    m_paintedAt = m_clock.elapsed();
    const QString text = QStringLiteral("Eski Kavrel veritabanı dönüştürülüyor…\n"
                                        "«%1» okunuyor (%2/%3)\n%4 / %5 girdi")
                             .arg(caption)
                             .arg(table)
                             .arg(tables)
                             .arg(done)
                             .arg(total);
    if (newTable || shown.isEmpty())
        shown.append(text);
    else
        shown.last() = text;
    m_dialog->setLabelText(text);
    m_dialog->setAccessibleDescription(text);
    // A table with no entries gets a maximum of 1 rather than 0, which would turn the bar into a
    // busy indicator; the value is clamped to that maximum.
    m_dialog->setMaximum(int(qMax<qint64>(total, 1)));
    m_dialog->setValue(int(qMin(done, total)));
    if (!m_dialog->isVisible())
        m_dialog->show();
    // The conversion runs on this thread: the window paints between rows, and takes no input.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

const QList<QString>& ConversionWindow::history()
{
    return shown;
}
