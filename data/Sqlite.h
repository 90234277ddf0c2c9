#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string_view>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement;

// Owns one SQLite connection; every failure raises EngineError with SQLite's message.
class SqliteDb {
public:
    enum class Access { ReadWrite, ReadOnly, Create };

    SqliteDb() = default;
    SqliteDb(const QString& path, Access access) { open(path, access); }
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    void open(const QString& path, Access access);
    void close();
    void swap(SqliteDb& other) noexcept { std::swap(m_db, other.m_db); }
    bool isOpen() const { return m_db != nullptr; }
    bool isReadOnly() const;
    sqlite3* handle() const { return m_db; }

    void exec(const QString& sql);
    // Compiles exactly one statement; text after it fails the call.
    SqliteStatement prepare(const QString& sql) const;
    QString errorMessage() const;

private:
    sqlite3* m_db = nullptr;
};

// One prepared statement. Bind indexes start at 1, column indexes at 0.
class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt)
        : m_db(db)
        , m_stmt(stmt)
    {
    }
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    // Whether the statement leaves the database unchanged.
    bool isReadOnly() const;

    void bindText(int index, const QString& value);
    void bindBlob(int index, const QByteArray& value);
    void bindInt(int index, std::int64_t value);
    void bindNull(int index);

    // Returns true while a row is available, false when done.
    bool step();
    void reset();

    int columnCount() const;
    bool isNull(int column) const;
    QString text(int column) const;
    QByteArray bytes(int column) const;
    std::int64_t integer(int column) const;
    // The UTF-8 text of a column without conversion, valid until the next step.
    std::string_view utf8(int column) const;

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

// Quotes an identifier for SQLite: "name" with embedded quotes doubled.
QString quoteIdentifier(const QString& name);
