#pragma once

#include <QApplication>

// The application object: an error that escapes an event handler is shown by the standard error
// report and the program goes on with the next event.
class KavrelApplication : public QApplication {
    Q_OBJECT
public:
    KavrelApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
