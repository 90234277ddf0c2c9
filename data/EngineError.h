#pragma once

#include <QString>
#include <stdexcept>

// The error that every engine operation raises on failure; carries the engine's message.
class EngineError : public std::runtime_error {
public:
    explicit EngineError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};
