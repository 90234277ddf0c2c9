/*
 * Lays out sunken label panels side by side at fixed widths, the last one stretching to the bar's
 * right edge.
 */
#include "widgets/StatusBar.h"

#include <QLabel>

namespace {

constexpr int kGap = 2;

} // namespace

StatusBar::StatusBar(const QList<int>& widths, QWidget* parent)
    : QWidget(parent)
    , m_widths(widths)
{
    // There is one panel more than there are widths; the last has no width of its own.
    for (qsizetype i = 0; i <= widths.size(); ++i) {
        auto* panel = new QLabel(this);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(2);
        panel->setTextFormat(Qt::PlainText);
        m_panels.append(panel);
    }
}

QString StatusBar::panelText(int panel) const
{
    return m_panels.at(panel)->text();
}

void StatusBar::setPanelText(int panel, const QString& text)
{
    m_panels.at(panel)->setText(text);
    // Screen readers read the panel's text as its name.
    m_panels.at(panel)->setAccessibleName(text);
}

void StatusBar::resizeEvent(QResizeEvent*)
{
    int x = 0;
    for (qsizetype i = 0; i < m_panels.size(); ++i) {
        // Widths {100, 50} on a 400-pixel bar give panels 98 wide at 0, 48 at 100, and 250 at 150.
        const int width =
            i < m_widths.size() ? m_widths.at(i) - kGap : std::max(0, this->width() - x);
        // Panels start kGap below the top and end at the bar's bottom.
        m_panels.at(i)->setGeometry(x, kGap, width, height() - kGap);
        x += width + kGap;
    }
}
