#pragma once

#include "view/description/PopupMenuLogic.h"

#include <QObject>

#include <array>

class QAction;
class QMenu;
class QWidget;

// The rich text control's pop-up menu: its twenty entries made once, shown, enabled and ticked
// anew at each opening.
class DescriptionMenu : public QObject {
    Q_OBJECT
public:
    explicit DescriptionMenu(QWidget* owner);
    ~DescriptionMenu() override;

    QMenu* menu() const { return m_menu; }
    QAction* action(PopupEntry entry) const { return m_actions[size_t(entry)]; }

    // Shows, enables and ticks the entries for an opening.
    void prepare(PopupOptions options, const PopupControlState& state);
    // The entries that an opening would show, in order, separators as "-".
    QStringList visibleCaptions() const;

signals:
    void triggered(PopupEntry entry);

private:
    QMenu* m_menu;
    std::array<QAction*, popupEntryCount> m_actions{};
};
