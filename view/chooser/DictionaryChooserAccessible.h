#pragma once

#include <QAccessibleTextInterface>
#include <QAccessibleWidget>

class DictionaryChooser;

// What screen readers learn of the dictionary chooser: a combo box whose value and read-only text
// are the caption, with the selection and caret of the field, expanded while the popup is open.
class DictionaryChooserAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit DictionaryChooserAccessible(DictionaryChooser* chooser);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    static QAccessibleInterface* factory(const QString& className, QObject* object);

private:
    DictionaryChooser* chooser() const;
};
