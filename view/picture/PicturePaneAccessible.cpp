/*
 * Presents the picture pane to assistive technology as a graphic. factory() makes the interface
 * only for widgets of class name PicturePane. Its description gives the shown picture's pixel
 * size, or a fixed text when the pane is empty.
 */
#include "view/picture/PicturePaneAccessible.h"

#include "view/picture/PicturePane.h"

PicturePaneAccessible::PicturePaneAccessible(PicturePane* pane)
    : QAccessibleWidget(pane, QAccessible::Graphic)
{
}

QAccessibleInterface* PicturePaneAccessible::factory(const QString& className, QObject* object)
{
    if (className == QLatin1String("PicturePane") && object && object->isWidgetType())
        return new PicturePaneAccessible(static_cast<PicturePane*>(object));
    return nullptr;
}

QString PicturePaneAccessible::text(QAccessible::Text t) const
{
    // Only the description is replaced; the name and other texts come from QAccessibleWidget.
    if (t != QAccessible::Description)
        return QAccessibleWidget::text(t);
    const QImage& picture = static_cast<const PicturePane*>(widget())->picture();
    if (picture.isNull())
        return QStringLiteral("Resim yok");
    return QStringLiteral("%1 × %2 piksel").arg(picture.width()).arg(picture.height());
}
