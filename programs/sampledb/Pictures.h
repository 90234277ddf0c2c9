#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

// The pictures of the sample database, drawn with QPainter. Drawing text needs a
// QGuiApplication.
namespace Pictures {

// A flag that is simple enough to draw from a few colours.
struct Flag {
    enum class Design {
        VerticalStripes,   // equal stripes from the hoist, one per colour
        HorizontalStripes, // equal stripes from the top, one per colour
        Disc,              // colours[0] field, colours[1] disc; offsetDisc moves it to the hoist
        CrescentAndStar,   // colours[0] field, colours[1] crescent and star
    };
    Design design;
    QList<QColor> colours;
    bool offsetDisc = false;
};

// A 96x96 tile for a chemical element: the symbol large, the atomic number small.
QImage elementTile(const QString& symbol, int atomicNumber);

// A 120x80 flag.
QImage flag(const Flag& flag);

} // namespace Pictures
