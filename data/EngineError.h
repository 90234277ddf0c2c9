#pragma once

#include <QString>
#include <stdexcept>

// The error that every engine operation raises on failure; carries the engine's message.
class EngineError : public std::runtime_error {
public:
    enum class Cause {
        Engine,
        // The file is damaged: a page that cannot be read as what it should hold.
        DamagedFile,
        // A value longer than the engine can hold in one field or row.
        TooBig,
        // The file was left in the middle of a write: its journal must be played back before it
        // can be read, and a connection that may not write cannot do that.
        Unrecovered,
    };

    explicit EngineError(const QString& message, Cause cause = Cause::Engine)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_cause(cause)
    {
    }
    QString message() const { return m_message; }
    Cause cause() const { return m_cause; }

private:
    QString m_message;
    Cause m_cause;
};
