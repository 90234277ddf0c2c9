/*
 * Wraps the SQLite C API: SqliteDb owns one connection and SqliteStatement one prepared statement.
 * The transaction classes run BEGIN and roll back in their destructors unless committed, or unless
 * a read transaction joined one already open. Failures become EngineError with a cause taken from
 * the result code, and functions registered through createFunction reach SQL through callFunction.
 * Extended result codes are switched on at open.
 */
#include "data/Sqlite.h"

#include "data/EngineError.h"
#include "text/Utf8.h"

#include <sqlite3.h>

#include <exception>
#include <utility>

namespace {

EngineError::Cause causeOf(int rc)
{
    // Extended codes keep the primary code in the low byte, so masking groups subtypes under
    // SQLITE_CORRUPT. The two read-only codes are compared whole, because other read-only errors
    // share their primary code.
    switch (rc & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return EngineError::Cause::DamagedFile;
    case SQLITE_TOOBIG:
        return EngineError::Cause::TooBig;
    default:
        break;
    }
    if (rc == SQLITE_READONLY_ROLLBACK || rc == SQLITE_READONLY_RECOVERY)
        return EngineError::Cause::Unrecovered;
    return EngineError::Cause::Engine;
}

void callFunction(sqlite3_context* context, int, sqlite3_value** arguments)
{
    // An exception must not unwind through SQLite's C frames, so the ones caught here become the
    // function's SQL error result.
    SqliteCall call(context, arguments);
    try {
        (*static_cast<SqliteFunction*>(sqlite3_user_data(context)))(call);
    } catch (const EngineError& error) {
        call.setError(error.message());
    } catch (const std::bad_alloc&) {
        call.setOutOfMemory();
    } catch (const std::exception& error) {
        call.setError(QString::fromLocal8Bit(error.what()));
    }
}

} // namespace

SqliteDb::~SqliteDb()
{
    close();
}

void SqliteDb::open(const QString& path, Access access)
{
    close();
    if (path.isEmpty())
        throw EngineError(QStringLiteral("No database file is named."));
    // Without SQLITE_OPEN_URI, and the name made plain: a build of SQLite that reads URIs by
    // default would still take "file:..." for one.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (access) {
    case Access::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Access::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Access::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    sqlite3* db = nullptr;
    // A relative name gets a './' prefix, so a name such as 'file:x.db' opens as a file in the
    // working directory.
    const int rc = sqlite3_open_v2(plainFilePath(path).toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a connection even on failure. Its message is read before
        // it is closed, and sqlite3_close accepts null.
        const QString message =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw EngineError(message);
    }
    m_db = db;
    sqlite3_extended_result_codes(m_db, 1);
}

void SqliteDb::close()
{
    // The cached data_version statement is finalized before the connection closes;
    // sqlite3_close_v2 defers the close while other statements remain unfinalized.
    sqlite3_finalize(m_dataVersion);
    m_dataVersion = nullptr;
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool SqliteDb::isReadOnly() const
{
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

bool SqliteDb::inTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

bool SqliteDb::isWriting() const
{
    // Unlike inTransaction, this is true only once the write lock is held, for example after BEGIN
    // IMMEDIATE or a first write.
    return m_db && sqlite3_txn_state(m_db, "main") == SQLITE_TXN_WRITE;
}

std::int64_t SqliteDb::changes() const
{
    return sqlite3_changes64(m_db);
}

// SQLite may have rolled back already (a full disk, an interrupted statement).
void SqliteDb::rollback() noexcept
{
    // Checking first avoids running ROLLBACK when SQLite has already ended the transaction itself.
    if (inTransaction())
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteDb::stopWhen(const std::atomic<bool>* flag)
{
    const auto stop = [](void* data) -> int {
        return static_cast<const std::atomic<bool>*>(data)->load() ? 1 : 0;
    };
    // The handler runs about every 1000 virtual machine steps, and returning 1 interrupts the
    // running statement, which then fails. A null flag removes the handler.
    sqlite3_progress_handler(m_db, 1000, flag ? +stop : nullptr,
                             const_cast<std::atomic<bool>*>(flag));
}

std::int64_t SqliteDb::dataVersion() const
{
    if (!m_dataVersion &&
        sqlite3_prepare_v3(m_db, "PRAGMA data_version", -1, SQLITE_PREPARE_PERSISTENT,
                           &m_dataVersion, nullptr) != SQLITE_OK)
        throw EngineError(errorMessage());
    const int step = sqlite3_step(m_dataVersion);
    const std::int64_t version = sqlite3_column_int64(m_dataVersion, 0);
    // The statement is reset before the step result is checked, so it is ready for the next call
    // even when this one throws.
    sqlite3_reset(m_dataVersion);
    if (step != SQLITE_ROW)
        throw EngineError(errorMessage());
    return version;
}

QByteArray SqliteDb::fileHeader(int size) const
{
    // Reads the first size bytes directly through the file handle rather than through pages; any
    // failure gives an empty array instead of throwing.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        !file || !file->pMethods)
        return {};
    QByteArray bytes(size, '\0');
    if (file->pMethods->xRead(file, bytes.data(), size, 0) != SQLITE_OK)
        return {};
    return bytes;
}

bool SqliteDb::fileMoved() const
{
    // moved starts at 1, so a failed file control also reports the file as moved.
    int moved = 1;
    return sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK ||
           moved != 0;
}

void SqliteDb::setBusyTimeout(int milliseconds)
{
    sqlite3_busy_timeout(m_db, milliseconds);
}

void SqliteDb::createFunction(const char* name, int arguments, SqliteFunction function)
{
    // SQLite owns the copy from here on and deletes it, on failure too.
    auto* owned = new SqliteFunction(std::move(function));
    const int rc = sqlite3_create_function_v2(
        m_db, name, arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC, owned, callFunction, nullptr,
        nullptr, [](void* p) { delete static_cast<SqliteFunction*>(p); });
    if (rc != SQLITE_OK)
        throw EngineError(errorMessage());
}

void SqliteDb::exec(const QString& sql)
{
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        // sqlite3_exec's own message is preferred over the connection's, and it must be released
        // with sqlite3_free.
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
        sqlite3_free(error);
        throw EngineError(message, causeOf(rc));
    }
}

SqliteStatement SqliteDb::prepare(const QString& sql) const
{
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, &tail) != SQLITE_OK)
        throw EngineError(errorMessage());
    SqliteStatement statement(m_db, stmt);
    // Text holding no statement prepares to no statement, and any text after the first statement
    // is rejected, so a string cannot carry a second statement.
    if (!statement.isValid() || !QByteArray(tail).trimmed().isEmpty())
        throw EngineError(QStringLiteral("Exactly one statement is expected."));
    return statement;
}

QString SqliteDb::errorMessage() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
    , m_stmt(std::exchange(other.m_stmt, nullptr))
{
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

bool SqliteStatement::isReadOnly() const
{
    return sqlite3_stmt_readonly(m_stmt) != 0;
}

// A value that fails to bind would leave the parameter null: the statement must not run.
void SqliteStatement::checkBind(int rc) const
{
    if (rc != SQLITE_OK)
        throw EngineError(QString::fromUtf8(sqlite3_errstr(rc)), causeOf(rc));
}

void SqliteStatement::bindText(int index, const QString& value)
{
    bindUtf8Text(index, value.toUtf8());
}

void SqliteStatement::bindUtf8Text(int index, const QByteArray& utf8)
{
    // constData() is never null, which would bind a null value.
    checkBind(sqlite3_bind_text64(m_stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                  SQLITE_TRANSIENT, SQLITE_UTF8));
}

void SqliteStatement::bindBlob(int index, const QByteArray& value)
{
    // A null QByteArray binds SQL NULL, while an empty non-null one binds a zero-length blob.
    if (value.isNull())
        bindNull(index);
    else
        checkBind(sqlite3_bind_blob64(m_stmt, index, value.constData(),
                                      sqlite3_uint64(value.size()), SQLITE_TRANSIENT));
}

void SqliteStatement::bindInt(int index, std::int64_t value)
{
    checkBind(sqlite3_bind_int64(m_stmt, index, value));
}

void SqliteStatement::bindNull(int index)
{
    checkBind(sqlite3_bind_null(m_stmt, index));
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    // The message is copied before the reset, because sqlite3_reset can set the connection's error
    // again.
    sqlite3_reset(m_stmt);
    throw EngineError(message, causeOf(rc));
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_stmt);
    // Clearing the bindings makes any parameter left unbound on the next run NULL instead of its
    // previous value.
    sqlite3_clear_bindings(m_stmt);
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

bool SqliteStatement::isBlob(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_BLOB;
}

QString SqliteStatement::text(int column) const
{
    return Utf8::toQString(utf8(column));
}

QByteArray SqliteStatement::bytes(int column) const
{
    if (isNull(column))
        return {};
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    const int size = sqlite3_column_bytes(m_stmt, column);
    // sqlite3_column_blob gives null for an empty blob; returning QByteArray("") keeps empty apart
    // from NULL, which returns a null array.
    return size > 0 ? QByteArray(data, size) : QByteArray("");
}

std::int64_t SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

std::string_view SqliteStatement::utf8(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    // The byte count is read after sqlite3_column_text, because that call may convert the value to
    // UTF-8 and change its length.
    return data ? std::string_view(data, size_t(sqlite3_column_bytes(m_stmt, column)))
                : std::string_view();
}

SqliteTransaction::SqliteTransaction(SqliteDb& db, Lock lock)
    : m_db(db)
{
    // BEGIN IMMEDIATE takes the write lock at once; plain BEGIN takes no lock until the first
    // read.
    m_db.exec(lock == Lock::Immediate ? QStringLiteral("BEGIN IMMEDIATE")
                                      : QStringLiteral("BEGIN"));
}

SqliteTransaction::~SqliteTransaction()
{
    if (m_open)
        m_db.rollback();
}

void SqliteTransaction::commit()
{
    m_db.exec(QStringLiteral("COMMIT"));
    m_open = false;
}

SqliteReadTransaction::SqliteReadTransaction(SqliteDb& db)
    : m_db(db)
    , m_own(!db.inTransaction())
{
    if (!m_own)
        return;
    m_db.exec(QStringLiteral("BEGIN"));
    try {
        // The first read takes the shared lock, and reads the schema again when another program
        // has changed it.
        m_db.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (...) {
        m_db.rollback();
        throw;
    }
}

SqliteReadTransaction::~SqliteReadTransaction()
{
    if (m_own)
        m_db.rollback();
}

bool SqliteCall::isNull(int argument) const
{
    return sqlite3_value_type(m_arguments[argument]) == SQLITE_NULL;
}

std::string_view SqliteCall::utf8(int argument) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(m_arguments[argument]));
    return text ? std::string_view(text, size_t(sqlite3_value_bytes(m_arguments[argument])))
                : std::string_view();
}

void SqliteCall::setInt(int value)
{
    sqlite3_result_int(m_context, value);
}

void SqliteCall::setText(std::u16string_view text)
{
    // The length is in bytes, two per UTF-16 unit; SQLITE_TRANSIENT makes SQLite copy the text
    // before the view can go away.
    sqlite3_result_text64(m_context, reinterpret_cast<const char*>(text.data()),
                          sqlite3_uint64(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT,
                          SQLITE_UTF16);
}

void SqliteCall::setError(const QString& message)
{
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(m_context, utf8.constData(), int(utf8.size()));
}

void SqliteCall::setOutOfMemory()
{
    sqlite3_result_error_nomem(m_context);
}

void* SqliteCall::auxiliary(int argument) const
{
    // Auxiliary data keeps per-argument state across rows while the argument stays constant;
    // SQLite may discard it and then calls its destroy function.
    return sqlite3_get_auxdata(m_context, argument);
}

void SqliteCall::keepAuxiliary(int argument, void* data, void (*destroy)(void*))
{
    sqlite3_set_auxdata(m_context, argument, data, destroy);
}

QString plainFilePath(const QString& path)
{
    return path.startsWith(u'/') ? path : QStringLiteral("./") + path;
}

QString quoteIdentifier(const QString& name)
{
    QString quoted = name;
    // Doubling embedded quotes lets any name be quoted: my"t becomes "my""t".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
