#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

// The progress window of the conversion of the old program's database: the dictionary being read,
// its place among the others and the entries done. The tests read what it showed from its
// history, as the message boxes'.
class ConversionWindow {
public:
    explicit ConversionWindow(QWidget* parent);
    ~ConversionWindow();
    ConversionWindow(const ConversionWindow&) = delete;
    ConversionWindow& operator=(const ConversionWindow&) = delete;

    // Shows the dictionary and the count; repaints at most every few hundredths of a second, and
    // always when the dictionary changes.
    void show(const QString& caption, int table, int tables, qint64 done, qint64 total);

    // The texts the windows have shown since the program started, oldest first, one for each
    // dictionary and the last count of each.
    static const QList<QString>& history();

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    QString m_caption;
    QElapsedTimer m_clock;
    qint64 m_paintedAt = 0;
};
