#pragma once

#include <QString>
#include <stdexcept>

// The error that the sample database builder raises; carries a message for the user.
class BuildError : public std::runtime_error {
public:
    explicit BuildError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};
