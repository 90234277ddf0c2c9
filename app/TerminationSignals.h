#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGHUP and SIGINT end the program in order rather than at once: the handler only
// notes the signal and writes a byte to a socket pair, whose other end the event loop watches and
// turns into requested(), so that the program leaves its event loop and destroys what it made
// (the temporary copy of a converted database among them). One object at a time.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    // Gives the signals back their default action.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The last of the signals that arrived, as soon as its handler ran, or 0: work that runs
    // outside the event loop asks it to stop in time.
    static int received();

    // The exit status of a program ended by the signal, as a shell reports it.
    static int exitStatus(int signal) { return 128 + signal; }

signals:
    // Emitted by the event loop for each signal that arrived.
    void requested(int signal);

private:
    void take();

    QSocketNotifier* m_notifier = nullptr;
};
