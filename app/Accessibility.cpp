#include "app/Accessibility.h"

#include "view/alphabet/AlphabetBarAccessible.h"
#include "view/chooser/ChooserTreeAccessible.h"
#include "view/chooser/DictionaryChooserAccessible.h"
#include "view/list/ResultListAccessible.h"
#include "view/picture/PicturePaneAccessible.h"

#include <QAccessibleWidget>

namespace {

// Widgets of the program that screen readers should know by their role rather than as anonymous
// panels: the main window is a frame, the status bar a status bar whose panels are labels, the
// suggestions a group of buttons.
QAccessibleInterface* roleAccessible(const QString& className, QObject* object)
{
    struct ClassRole {
        QLatin1StringView className;
        QAccessible::Role role;
    };
    static constexpr ClassRole roles[] = {
        {QLatin1StringView("MainWindow"), QAccessible::Window},
        {QLatin1StringView("StatusBar"), QAccessible::StatusBar},
        {QLatin1StringView("SuggestionBar"), QAccessible::Grouping},
    };
    if (!object || !object->isWidgetType())
        return nullptr;
    for (const ClassRole& entry : roles) {
        if (className == entry.className)
            return new QAccessibleWidget(static_cast<QWidget*>(object), entry.role);
    }
    return nullptr;
}

} // namespace

void installAccessibleFactories()
{
    QAccessible::installFactory(roleAccessible);
    QAccessible::installFactory(DictionaryChooserAccessible::factory);
    QAccessible::installFactory(ChooserTreeAccessible::factory);
    QAccessible::installFactory(ResultListAccessible::factory);
    QAccessible::installFactory(PicturePaneAccessible::factory);
    QAccessible::installFactory(AlphabetBarAccessible::factory);
}
