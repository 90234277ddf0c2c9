#pragma once

#include "widgets/AccessibleRow.h"

#include <QAccessibleWidget>
#include <QPointer>

class AlphabetBar;

// What screen readers learn of the alphabet bar: a tool bar whose children are its buttons, each
// named by its caption and pressed through its action as by a click.
class AlphabetBarAccessible : public QAccessibleWidget {
public:
    explicit AlphabetBarAccessible(AlphabetBar* bar);

    static QAccessibleInterface* factory(const QString& className, QObject* object);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    AlphabetBar* bar() const;
    // The bar made its buttons anew: their interfaces go, and screen readers are told.
    static void buttonsChanged(AlphabetBar* bar);

    mutable AccessibleRowCache m_buttons;
};

// One button of the bar.
class AlphabetButtonAccessible : public AccessibleRow, public QAccessibleActionInterface {
public:
    AlphabetButtonAccessible(AlphabetBar* bar, int button);

    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QPointer<AlphabetBar> m_bar;
    int m_button;
};
