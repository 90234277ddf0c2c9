#pragma once

#include <QPoint>

class QPainter;

// Draws a horizontal or vertical line of every second pixel with the painter's pen colour. The
// dots sit where x + y + phase is even, so that pieces drawn separately join into one pattern.
void drawDottedLine(QPainter& painter, QPoint from, QPoint to, int phase = 0);
