#pragma once

#include <QApplication>

// The application object: names the program to the desktop and makes the program's font
// available.
class KavrelApplication : public QApplication {
    Q_OBJECT
public:
    // When the windows are made ready: at once, or by prepareWindows() once the program knows it
    // opens one (a start that hands its request to the running program opens none).
    enum class Windows { Now, Later };

    KavrelApplication(int& argc, char** argv, Windows windows = Windows::Now);

    // The font, style and accessibility that the program's windows need.
    void prepareWindows();
};
