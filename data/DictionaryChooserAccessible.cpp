/*
 * Shows the dictionary chooser to accessibility clients as a combo box whose value is the
 * chooser's caption.
 */
#include "DictionaryChooserAccessible.h"

#include "DictionaryChooser.h"

DictionaryChooserAccessible::DictionaryChooserAccessible(DictionaryChooser* chooser)
    : QAccessibleWidget(chooser, QAccessible::ComboBox)
{
}

QString DictionaryChooserAccessible::text(QAccessible::Text t) const
{
    // Only the Value text comes from the chooser; every other kind falls back to the widget's
    // default.
    if (t == QAccessible::Value)
        return static_cast<DictionaryChooser*>(widget())->caption();
    return QAccessibleWidget::text(t);
}

QAccessibleInterface* DictionaryChooserAccessible::factory(const QString& className,
                                                           QObject* object)
{
    // The static_cast is sound only because the class name has been checked first. A null return
    // leaves the object to other factories.
    if (className == QLatin1String("DictionaryChooser") && object && object->isWidgetType())
        return new DictionaryChooserAccessible(static_cast<DictionaryChooser*>(object));
    return nullptr;
}
