#pragma once

#include <QImage>
#include <QString>

// What reading a picture value gives: a picture, or the text of the error that stopped the
// reading. A null picture without an error is an empty picture.
struct BitmapReadResult {
    QImage picture;
    QString error;

    bool failed() const { return !error.isEmpty(); }
};
