/*
 * Draws the field that shows the chosen dictionary: its catalogue icon, when an image list is set
 * and holds one for the caption, then the caption itself. Screen readers are told each time the
 * caption changes.
 */
#include "DictionaryChooser.h"

#include "Catalogue.h"
#include "DictionaryChooserAccessible.h"
#include "ImageList.h"

#include <QAccessible>

#include <QPainter>

DictionaryChooser::DictionaryChooser(QWidget* parent)
    : QFrame(parent)
{
    // The initializer of a local static runs only once, so the factory is installed a single time
    // per process, when the first chooser is built.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(DictionaryChooserAccessible::factory);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void DictionaryChooser::setCaption(const QString& caption)
{
    // An unchanged caption returns early, so it causes no repaint and no accessibility event.
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
    // Only when an assistive client is listening is the new value sent to it.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, caption);
        QAccessible::updateAccessibility(&event);
    }
}

void DictionaryChooser::setImages(const ImageList* images)
{
    m_images = images;
    update();
}

void DictionaryChooser::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // Without an icon, the caption is inset two pixels on each side of the contents.
    QRect text = contentsRect().adjusted(2, 0, -2, 0);
    const QPixmap icon =
        m_images ? m_images->image(Catalogue::imageIndexFor(m_caption)) : QPixmap();
    if (!icon.isNull()) {
        painter.drawPixmap(contentsRect().topLeft() + QPoint(1, 1), icon);
        // The caption starts four pixels after the icon. For example, with a contents left edge of
        // 0 and a 16-pixel icon, the text begins at 0 + 1 + 16 + 4 = 21.
        text.setLeft(contentsRect().left() + 1 + icon.width() + 4);
    }
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, m_caption);
}
