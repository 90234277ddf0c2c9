#pragma once

#include <QAccessibleWidget>

class DictionaryChooser;

// What screen readers learn of the dictionary chooser: a combo box whose value is the caption.
class DictionaryChooserAccessible : public QAccessibleWidget {
public:
    explicit DictionaryChooserAccessible(DictionaryChooser* chooser);

    QString text(QAccessible::Text t) const override;

    static QAccessibleInterface* factory(const QString& className, QObject* object);
};
