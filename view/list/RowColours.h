#pragma once

#include <QColor>

#include <optional>

class QPalette;

// The colours a result row is drawn in, from the list's palette: its texts keep their contrast
// with the row's background, and its lines show on light and dark rows alike without glaring.
struct RowColours {
    // The current row's background: the palette's highlight, darkened or lightened by the least
    // that lets the highlighted text read on it; none for the other rows, on the list's base.
    std::optional<QColor> fill;
    QColor headword;
    // The dictionary's name beside the headword, in a list over several dictionaries.
    QColor dictionary;
    // The line below the row, a little off the background toward the text.
    QColor lineBelow;
    // The light line above the row, off a white background, where the row shows no focus mark.
    std::optional<QColor> lineAbove;
    // The dotted frame of the current row while the list has the keyboard focus.
    std::optional<QColor> focusMark;
};

// The colours of a row, the current row's (selected) on the highlight; focused: the list has the
// keyboard focus.
RowColours rowColours(const QPalette& palette, bool selected, bool focused);
