#include "app/Accessibility.h"

#include "data/chooser/ChooserTreeAccessible.h"
#include "data/chooser/DictionaryChooserAccessible.h"
#include "view/ResultListAccessible.h"

#include <QAccessibleWidget>

namespace {

// The main window reaches screen readers as a frame, not as an anonymous panel.
QAccessibleInterface* mainWindowAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("TfrmMain") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibleFactories()
{
    QAccessible::installFactory(mainWindowAccessible);
    QAccessible::installFactory(DictionaryChooserAccessible::factory);
    QAccessible::installFactory(ChooserTreeAccessible::factory);
    QAccessible::installFactory(ResultListAccessible::factory);
}
