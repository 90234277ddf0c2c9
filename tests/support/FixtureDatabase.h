#pragma once

#include "data/Sqlite.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <optional>

// A dictionary database in a temporary folder, made with the program's schema code.
class FixtureDatabase {
public:
    struct Entry {
        QString headword;
        std::optional<QString> description = QString();
        std::optional<QByteArray> picture = std::nullopt;
        QString kind = QString();
    };

    // Creates "Kavrel.mdb" in a new temporary folder, optionally with a folder name of its own.
    explicit FixtureDatabase(const QString& subfolder = QString());

    QString folder() const { return m_folder; }
    QString path() const { return m_folder + QStringLiteral("Kavrel.mdb"); }

    void createTable(const QString& table);
    void exec(const QString& sql);
    void insert(const QString& table, const Entry& entry);
    void insertWords(const QString& table, const QStringList& headwords);

    // A value read back from the file through a fresh connection (null when the row is gone).
    std::optional<QByteArray> picture(const QString& table, const QString& headword) const;

private:
    QTemporaryDir m_dir;
    QString m_folder;
    SqliteDb m_db;
};
