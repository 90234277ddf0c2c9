/*
 * Draws the sample database's pictures into fixed-size RGB32 images with QPainter. Element tiles
 * are text on a bordered square. Flags are drawn by a switch on the design: stripe designs split
 * the field evenly among the colours in list order, while the disc and crescent-and-star designs
 * paint colours[1] over a field already filled with colours[0]. The crescent-and-star helper
 * scales every shape from the field height alone.
 */
#include "programs/sampledb/Pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <numbers>

namespace {

// Naming the family and also setting the SansSerif style hint lets font matching fall back to some
// sans face when no family of that name is installed. Pixel sizes keep the text inside the tiles'
// fixed pixel boxes on any screen.
QFont sansFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A five-pointed star centred on `centre`, one point towards `pointing` (radians, 0 = right).
QPolygonF star(QPointF centre, double outerRadius, double pointing)
{
    const double innerRadius = outerRadius * 0.382;
    QPolygonF points;
    // Ten vertices alternate between the outer radius (even i) and the inner radius (odd i), each
    // step turning pi/5. Vertex 0 lies exactly at `pointing`, and the outer points fall 72 degrees
    // apart.
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outerRadius : innerRadius;
        const double angle = pointing + i * std::numbers::pi / 5;
        points << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    return points;
}

// For the 80-pixel flag, g = 80: the outer disc has centre x 40 and radius 20, and the inner disc
// has centre x 45 and radius 16. The star is centred at x 45 - 16 + 26.67 + 10 = 65.67, with
// radius 10.
void drawCrescentAndStar(QPainter& painter, const QRectF& field, const QColor& colour)
{
    // Proportions after the flag law of Türkiye, measured in flag heights.
    const double g = field.height();
    const QPointF outerCentre(field.left() + 0.5 * g, field.center().y());
    const QPointF innerCentre(outerCentre.x() + 0.0625 * g, outerCentre.y());
    QPainterPath outer;
    outer.addEllipse(outerCentre, 0.25 * g, 0.25 * g);
    QPainterPath inner;
    inner.addEllipse(innerCentre, 0.2 * g, 0.2 * g);
    // Subtracting the shifted inner disc leaves only the crescent, so the field colour shows
    // inside its curve.
    painter.fillPath(outer.subtracted(inner), colour);

    // The star's circle starts a third of the height right of the inner circle's left edge.
    const QPointF starCentre(innerCentre.x() - 0.2 * g + g / 3 + 0.125 * g, outerCentre.y());
    QPainterPath starPath;
    // A pointing of pi puts one point towards the left, facing the crescent.
    starPath.addPolygon(star(starCentre, 0.125 * g, std::numbers::pi));
    starPath.closeSubpath();
    painter.fillPath(starPath, colour);
}

} // namespace

namespace Pictures {

QImage elementTile(const QString& symbol, int atomicNumber)
{
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(QColor(0xF2, 0xF6, 0xFC));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QPen(QColor(0, 0, 128), 3));
    // The 3-pixel pen is centred on a rectangle inset by 1.5, so the stroke covers exactly the
    // outer three pixels on every side of the 96x96 image.
    painter.drawRect(QRectF(1.5, 1.5, 93, 93));

    painter.setFont(sansFont(16, false));
    painter.drawText(QRect(8, 6, 80, 20), Qt::AlignLeft | Qt::AlignTop,
                     QString::number(atomicNumber));
    painter.setFont(sansFont(44, true));
    painter.drawText(QRect(0, 22, 96, 66), Qt::AlignCenter, symbol);
    return image;
}

QImage flag(const Flag& flag)
{
    QImage image(120, 80, QImage::Format_RGB32);
    // An empty colour list leaves the whole flag white, because the stripe loops then run zero
    // times.
    image.fill(flag.colours.value(0, Qt::white));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF field(0, 0, image.width(), image.height());
    const auto count = flag.colours.size();

    switch (flag.design) {
    case Flag::Design::VerticalStripes:
        // Stripe bounds come from i / count of the width: with 3 colours on 120 pixels, stripes
        // start at 0, 40 and 80 and are each 40 wide.
        for (qsizetype i = 0; i < count; ++i)
            painter.fillRect(
                QRectF(field.width() * i / count, 0, field.width() / count, field.height()),
                flag.colours[i]);
        break;
    case Flag::Design::HorizontalStripes:
        for (qsizetype i = 0; i < count; ++i)
            painter.fillRect(
                QRectF(0, field.height() * i / count, field.width(), field.height() / count),
                flag.colours[i]);
        break;
    case Flag::Design::Disc: {
        // The disc is three fifths of the height across; some flags move it towards the hoist.
        const double radius = field.height() * 0.3;
        // For the 120x80 image the radius is 24, and the centre x is 54 with offsetDisc or 60
        // without it.
        const double x = flag.offsetDisc ? field.width() * 0.45 : field.center().x();
        // With no pen, the disc is drawn without an outline.
        painter.setPen(Qt::NoPen);
        painter.setBrush(flag.colours.value(1));
        painter.drawEllipse(QPointF(x, field.center().y()), radius, radius);
        break;
    }
    case Flag::Design::CrescentAndStar:
        drawCrescentAndStar(painter, field, flag.colours.value(1));
        break;
    }
    return image;
}

} // namespace Pictures
