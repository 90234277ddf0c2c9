/*
 * Builds the pop-up menu once: one action per entry of popupEntries, separators included, stored
 * by entry value and re-emitted as triggered(entry). prepare applies the states that
 * preparePopupMenu computes for each opening, and visibleCaptions reads back what would be shown.
 */
#include "view/description/DescriptionMenu.h"

#include <QAction>
#include <QMenu>

DescriptionMenu::DescriptionMenu(QWidget* owner)
    : QObject(owner)
    , m_menu(new QMenu(owner))
{
    m_menu->setObjectName(QStringLiteral("popupMenu"));
    for (const PopupEntryInfo& info : popupEntries()) {
        QAction* action = isSeparator(info.entry)
                              ? m_menu->addSeparator()
                              : m_menu->addAction(QString::fromLatin1(info.caption));
        const PopupEntry entry = info.entry;
        // The entry is captured by value, so each action emits its own entry.
        connect(action, &QAction::triggered, this, [this, entry] { emit triggered(entry); });
        // Actions are indexed by entry value; action() and prepare find them there.
        m_actions[size_t(entry)] = action;
    }
}

DescriptionMenu::~DescriptionMenu() = default;

void DescriptionMenu::prepare(PopupOptions options, const PopupControlState& state)
{
    for (const PopupEntryState& shown : preparePopupMenu(options, state)) {
        QAction* action = m_actions[size_t(shown.entry)];
        action->setVisible(shown.visible);
        // A separator takes only its visibility; the other settings below apply to captioned
        // entries.
        if (isSeparator(shown.entry))
            continue;
        action->setText(shown.caption);
        // Shown beside the caption; the control itself answers the key, so the action takes it
        // only while the menu has the focus.
        action->setShortcut(shown.shortcut);
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
        action->setEnabled(shown.enabled);
        // An entry is checkable only while ticked, so an unticked one stays a plain action.
        action->setCheckable(shown.checked);
        action->setChecked(shown.checked);
    }
}

QStringList DescriptionMenu::visibleCaptions() const
{
    QStringList captions;
    for (QAction* action : m_menu->actions()) {
        if (action->isVisible())
            captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return captions;
}
