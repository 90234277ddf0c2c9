#pragma once

#include <QAccessibleWidget>

class PicturePane;

// What screen readers learn of the picture pane: a graphic named by the pane, described by the
// size of the picture it shows or as empty.
class PicturePaneAccessible : public QAccessibleWidget {
public:
    explicit PicturePaneAccessible(PicturePane* pane);

    static QAccessibleInterface* factory(const QString& className, QObject* object);

    QString text(QAccessible::Text t) const override;
};
