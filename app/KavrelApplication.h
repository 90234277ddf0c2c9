#pragma once

#include <QApplication>

class MessageBox;

// The application object: names the program to the desktop, makes the program's font available,
// and shows an error that escapes an event handler by the standard error report in the message
// boxes given, after which the program goes on.
class KavrelApplication : public QApplication {
    Q_OBJECT
public:
    // When the windows are made ready: at once, or by prepareWindows() once the program knows it
    // opens one (a start that hands its request to the running program opens none).
    enum class Windows { Now, Later };

    KavrelApplication(int& argc, char** argv, MessageBox& errorBoxes,
                      Windows windows = Windows::Now);

    // The font, style and accessibility that the program's windows need.
    void prepareWindows();

    bool notify(QObject* receiver, QEvent* event) override;

private:
    MessageBox& m_errorBoxes;
};
