/*
 * Exposes the alphabet bar to accessibility clients as a tool bar whose children are one interface
 * per button, made on demand and held in m_buttons. The bar's buttonsChanged drops that cache and
 * sends an ObjectReorder event, so clients ask for the children again. Each button interface reads
 * its caption, rectangle and look from the bar by position. Its press action calls the bar's
 * click, as a mouse click would.
 */
#include "view/alphabet/AlphabetBarAccessible.h"

#include "view/alphabet/AlphabetBar.h"

AlphabetBarAccessible::AlphabetBarAccessible(AlphabetBar* bar)
    : QAccessibleWidget(bar, QAccessible::ToolBar)
{
    // The bar is the connection's context, so the connection ends with the bar; the static
    // buttonsChanged finds the bar's interface anew each time.
    QObject::connect(bar, &AlphabetBar::buttonsChanged, bar, [bar] { buttonsChanged(bar); });
}

QAccessibleInterface* AlphabetBarAccessible::factory(const QString& className, QObject* object)
{
    // Any other class, or a non-widget, gets null, leaving the object to other factories.
    if (className == QLatin1String("AlphabetBar") && object && object->isWidgetType())
        return new AlphabetBarAccessible(static_cast<AlphabetBar*>(object));
    return nullptr;
}

void AlphabetBarAccessible::buttonsChanged(AlphabetBar* bar)
{
    if (!QAccessible::isActive())
        return;
    if (auto* accessible =
            dynamic_cast<AlphabetBarAccessible*>(QAccessible::queryAccessibleInterface(bar)))
        accessible->m_buttons.clear();
    QAccessibleEvent reorder(bar, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}

AlphabetBar* AlphabetBarAccessible::bar() const
{
    return static_cast<AlphabetBar*>(widget());
}

int AlphabetBarAccessible::childCount() const
{
    return int(bar()->buttons().size());
}

QAccessibleInterface* AlphabetBarAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    return m_buttons.row(index, [&] { return new AlphabetButtonAccessible(bar(), index); });
}

int AlphabetBarAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return m_buttons.keyOf(child);
}

QAccessibleInterface* AlphabetBarAccessible::childAt(int x, int y) const
{
    // x and y are screen coordinates; the buttons' rectangles are in the bar's.
    const int button =
        AlphabetIndex::buttonAt(bar()->buttons(), bar()->mapFromGlobal(QPoint(x, y)));
    return button >= 0 ? child(button) : nullptr;
}

AlphabetButtonAccessible::AlphabetButtonAccessible(AlphabetBar* bar, int button)
    : AccessibleRow(bar, QAccessible::Button)
    , m_bar(bar)
    , m_button(button)
{
}

bool AlphabetButtonAccessible::isValid() const
{
    // QPointer goes null when the bar is destroyed, and a rebuild with fewer buttons leaves a
    // higher position out of range.
    return m_bar && m_button < int(m_bar->buttons().size());
}

QString AlphabetButtonAccessible::text(QAccessible::Text t) const
{
    if (!isValid() || t != QAccessible::Name)
        return {};
    return m_bar->buttons()[size_t(m_button)].caption;
}

QRect AlphabetButtonAccessible::rect() const
{
    if (!isValid())
        return {};
    const QRect local = m_bar->buttons()[size_t(m_button)].rect;
    // Only the top-left corner is mapped to the screen; the size carries over.
    return {m_bar->mapToGlobal(local.topLeft()), local.size()};
}

QAccessible::State AlphabetButtonAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.invisible = !m_bar->isVisible();
    state.hotTracked = m_bar->look(m_button) == AlphabetClicks::Look::Hot;
    state.pressed = m_bar->look(m_button) == AlphabetClicks::Look::Pressed;
    return state;
}

void* AlphabetButtonAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList AlphabetButtonAccessible::actionNames() const
{
    return {pressAction()};
}

void AlphabetButtonAccessible::doAction(const QString& actionName)
{
    if (actionName == pressAction() && isValid())
        m_bar->click(m_button);
}

QStringList AlphabetButtonAccessible::keyBindingsForAction(const QString&) const
{
    // No key reaches the bar, which takes no focus.
    return {};
}
