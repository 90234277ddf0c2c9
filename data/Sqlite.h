#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_stmt;
struct sqlite3_value;

class SqliteCall;
class SqliteStatement;

// An SQL function of the program's own: reads its arguments and sets its result on the call.
using SqliteFunction = std::function<void(SqliteCall& call)>;

// Owns one SQLite connection; every failure raises EngineError with SQLite's message. A value
// too big to bind or store raises it too, never becomes null.
class SqliteDb {
public:
    enum class Access { ReadWrite, ReadOnly, Create };

    SqliteDb() = default;
    SqliteDb(const QString& path, Access access) { open(path, access); }
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Opens the file at path, always a file name: never a URI, an in-memory or temporary
    // database; an empty name is refused.
    void open(const QString& path, Access access);
    void close();
    void swap(SqliteDb& other) noexcept
    {
        std::swap(m_db, other.m_db);
        std::swap(m_dataVersion, other.m_dataVersion);
    }
    bool isOpen() const { return m_db != nullptr; }
    bool isReadOnly() const;
    // Whether a transaction is open on the connection.
    bool inTransaction() const;
    // Whether the open transaction has begun to write: what it reads need not be committed.
    bool isWriting() const;
    // Rows changed by the last INSERT, UPDATE or DELETE statement that finished.
    std::int64_t changes() const;
    // A number that changes whenever another connection has committed a change to the file.
    std::int64_t dataVersion() const;

    // The first bytes of the open file, read through the connection's own descriptor: a
    // descriptor opened and closed beside it would drop the locks that the connection holds
    // (a process's locks on a file go with any of its descriptors that is closed). Empty when
    // they cannot be read.
    QByteArray fileHeader(int size) const;
    // Whether the file at the connection's path is no longer the one that it has open: another
    // was put there, or it was removed.
    bool fileMoved() const;

    // Makes every statement of the connection fail as interrupted, within a thousand of its steps,
    // once the flag is set, by whichever thread; nothing stops it when the flag is null.
    void stopWhen(const std::atomic<bool>* flag);
    // How long a statement waits for another program's lock before it fails.
    void setBusyTimeout(int milliseconds);
    // Defines a deterministic SQL function of UTF-8 text, or replaces a built-in one.
    void createFunction(const char* name, int arguments, SqliteFunction function);

    void exec(const QString& sql);
    // Compiles exactly one statement; text after it fails the call.
    SqliteStatement prepare(const QString& sql) const;
    QString errorMessage() const;

private:
    friend class SqliteTransaction;
    friend class SqliteReadTransaction;
    void rollback() noexcept;

    sqlite3* m_db = nullptr;
    // The statement that dataVersion() steps, prepared at its first call: every search asks.
    mutable sqlite3_stmt* m_dataVersion = nullptr;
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
    // Text that is UTF-8 already, bound as it is; an empty array binds the empty text.
    void bindUtf8Text(int index, const QByteArray& utf8);
    void bindBlob(int index, const QByteArray& value);
    void bindInt(int index, std::int64_t value);
    void bindNull(int index);

    // Returns true while a row is available, false when done.
    bool step();
    void reset();

    bool isNull(int column) const;
    bool isBlob(int column) const;
    // The text of a column, decoded by Utf8::decode: null for a null value.
    QString text(int column) const;
    QByteArray bytes(int column) const;
    std::int64_t integer(int column) const;
    // The stored bytes of a text column without conversion, valid until the next step; another
    // program may have written them, so they need not be well-formed UTF-8.
    std::string_view utf8(int column) const;

private:
    void checkBind(int rc) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

// A transaction, rolled back when it goes before commit(). The rollback never throws, so an error
// on its way out is the one that the caller sees.
class SqliteTransaction {
public:
    enum class Lock { Deferred, Immediate };

    explicit SqliteTransaction(SqliteDb& db, Lock lock = Lock::Deferred);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void commit();

private:
    SqliteDb& m_db;
    bool m_open = true;
};

// A read that sees one committed version of the file from its first statement to its last: a
// transaction that takes the shared lock at once and keeps it to its end, so that no other program
// commits in between. Inside a transaction already open on the connection it is part of that one,
// which it leaves open. A read changes nothing: its own transaction ends with a rollback, which
// never throws.
class SqliteReadTransaction {
public:
    explicit SqliteReadTransaction(SqliteDb& db);
    ~SqliteReadTransaction();
    SqliteReadTransaction(const SqliteReadTransaction&) = delete;
    SqliteReadTransaction& operator=(const SqliteReadTransaction&) = delete;

private:
    SqliteDb& m_db;
    bool m_own;
};

// One call of an SQL function of the program's own: its arguments and its result. Without a
// result set, the call returns null.
class SqliteCall {
public:
    SqliteCall(sqlite3_context* context, sqlite3_value** arguments)
        : m_context(context)
        , m_arguments(arguments)
    {
    }

    bool isNull(int argument) const;
    // The argument's bytes as text, valid during the call; as a column's, they need not be
    // well-formed UTF-8.
    std::string_view utf8(int argument) const;

    // A value derived from an argument that stays the same for the whole statement (a pattern),
    // made by make() at the first call and kept with the statement; nullptr when out of memory.
    template <typename T, typename Make>
    const T* derived(int argument, Make make)
    {
        if (auto* kept = static_cast<const T*>(auxiliary(argument)))
            return kept;
        keepAuxiliary(argument, new T(make()), [](void* p) { delete static_cast<T*>(p); });
        return static_cast<const T*>(auxiliary(argument));
    }

    void setInt(int value);
    void setText(std::u16string_view text);
    void setError(const QString& message);
    void setOutOfMemory();

private:
    void* auxiliary(int argument) const;
    void keepAuxiliary(int argument, void* data, void (*destroy)(void*));

    sqlite3_context* m_context;
    sqlite3_value** m_arguments;
};

// A file name that names the file whatever it holds: a relative one gets "./" in front, so that
// neither SQLite (":memory:", "file:" URIs) nor Qt (":" for resources) reads it as anything else.
QString plainFilePath(const QString& path);

// Quotes an identifier for SQLite: "name" with embedded quotes doubled.
QString quoteIdentifier(const QString& name);
