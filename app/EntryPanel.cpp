/*
 * Lays its two panes out by hand from an EntryArrangement, placing them again whenever the panes,
 * the arrangement or the panel's size changes.
 */
#include "app/EntryPanel.h"

#include "text/TurkishText.h"

EntryArrangement entryArrangement(bool pictureIsNull, const QString& description)
{
    EntryArrangement arrangement;
    arrangement.pictureShown = !pictureIsNull;
    arrangement.pictureFills = TurkishText::trimmed(description).isEmpty();
    return arrangement;
}

EntryPanel::EntryPanel(QWidget* parent)
    : QWidget(parent)
{
}

void EntryPanel::setPanes(QWidget* picture, QWidget* description)
{
    m_picture = picture;
    m_description = description;
    place();
}

void EntryPanel::arrange(const EntryArrangement& arrangement)
{
    m_arrangement = arrangement;
    place();
}

void EntryPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void EntryPanel::place()
{
    if (!m_picture || !m_description)
        return;
    const QRect all = rect();
    const bool strip = m_arrangement.pictureShown && !m_arrangement.pictureFills;
    // A picture wider than the panel is cut to fit it: with the panel 80 pixels wide and
    // pictureWidth 100, the picture takes all 80 and the description gets none.
    const int width = std::min(m_arrangement.pictureWidth, all.width());
    // A filling picture covers the whole panel while the description keeps its full size beneath
    // it; a hidden picture still gets a geometry but leaves the description whole.
    m_picture->setGeometry(m_arrangement.pictureFills ? all : QRect(0, 0, width, all.height()));
    m_description->setGeometry(strip ? all.adjusted(width, 0, 0, 0) : all);
    m_picture->setVisible(m_arrangement.pictureShown);
    // A picture that fills the panel lies over the description.
    m_picture->raise();
}
