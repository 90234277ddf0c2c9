#pragma once

#include <QList>
#include <QPair>
#include <QString>

// A connection string of "name=value" parts separated by semicolons. Names compare without
// regard to case; a value may be quoted with " or ' to hold a semicolon.
class ConnectionString {
public:
    static ConnectionString parse(const QString& text);

    bool contains(const QString& name) const;
    QString value(const QString& name) const;

    QString provider() const { return value(QStringLiteral("Provider")); }
    QString dataSource() const { return value(QStringLiteral("Data Source")); }
    // "Mode=Read" opens the file for reading only; any other mode shares reading and writing.
    bool readOnly() const;

private:
    QList<QPair<QString, QString>> m_parts;
};
