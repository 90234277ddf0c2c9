#include "DictionaryChooser.h"

#include "DictionaryChooserAccessible.h"

#include <QAccessible>

#include <QPainter>

DictionaryChooser::DictionaryChooser(QWidget* parent)
    : QFrame(parent)
{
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
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, caption);
        QAccessible::updateAccessibility(&event);
    }
}

void DictionaryChooser::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawText(contentsRect().adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     m_caption);
}
