#pragma once

// The rows of a result that the result list shows: `size` rows from `top`, kept around the
// current row. Rows are counted in the result, the blank new row included.
struct ListWindow {
    int top = 0;
    int size = 1;

    // Rows of a result of `rows` rows that lie inside the window.
    int rowCount(int rows) const;
    // Scrolls the least that brings a row into the window; returns the rows scrolled by
    // (positive: towards the end).
    int scrollTo(int row);
    // Puts a row into the middle of the window, as near as the result's end allows.
    void centreOn(int row, int rows);
    // Puts a row at a row of the window, as near as the result's ends allow (a result laid anew
    // keeps its current row where it stood); no row puts the window at the start.
    void place(int row, int windowRow, int rows);
    // Takes a new size, kept inside the result and with the current row (-1: none) in it.
    void resize(int newSize, int rows, int current);
};
