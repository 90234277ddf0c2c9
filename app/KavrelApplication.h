#pragma once

#include <QApplication>

// The application object: names the program to the desktop, makes the program's font available,
// and shows an error that escapes an event handler by the standard error report, after which the
// program goes on.
class KavrelApplication : public QApplication {
    Q_OBJECT
public:
    KavrelApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
