/*
 * Builds plain SQL from a QueryRequest and runs it through the sqlite3 C API on a read-only
 * connection, giving reference answers for the engine's results. statement() gives the shown form,
 * with no collation or tie-breaks. rows() runs a fuller form: it first registers the project's
 * Turkish LIKE and a QCollator-based collation on the connection, then orders equal headwords by
 * table place and id. ids() keeps only the ids that rows() gives.
 */
#include "tests/support/SqlOracle.h"

#include "data/Sqlite.h"
#include "data/TurkishLike.h"

#include <QCollator>
#include <QLocale>
#include <QStringList>
#include <QStringView>

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace SqlOracle {
namespace {

const char* const kCollation = "turkish";

// A string literal; a NUL, which the text of a statement cannot hold, is joined in as char(0).
QString literal(QString text)
{
    // Quotes are doubled first, so the quotes that the NUL replacement adds are left alone: "a'b"
    // gives 'a''b', and a, NUL, b gives 'a' || char(0) || 'b'.
    text.replace(u'\'', u"''"_qs);
    text.replace(QChar(0), u"' || char(0) || '"_qs);
    return u'\'' + text + u'\'';
}

QString whereClause(const QueryRequest& request)
{
    QStringList terms;
    // Patterns of both kinds are joined with or, so a row matching any one of them is selected.
    // With no patterns there is no where clause and every row comes back.
    for (const QString& pattern : request.headwordPatterns)
        terms.append(u"f_kelime like "_qs + literal(pattern));
    for (const QString& pattern : request.descriptionPatterns)
        terms.append(u"f_aciklama like "_qs + literal(pattern));
    return terms.isEmpty() ? QString() : u" where "_qs + terms.join(u" or "_qs);
}

// One table as the dictionary stores it; several as the rows of each after one another, each
// row with its table's name and place in the request.
QString selectFrom(const QueryRequest& request)
{
    // One table keeps all its columns. Several tables select only id, headword, table name and
    // place, because union all needs the same columns in each part, and each part repeats the
    // where clause: tables a and b give parts tagged 'a' with 0 and 'b' with 1.
    if (request.tables.size() == 1)
        return u"select * from "_qs + request.tables.front() + whereClause(request);
    QStringList each;
    for (qsizetype part = 0; part < request.tables.size(); ++part) {
        const QString& table = request.tables.at(part);
        each.append(
            u"select id, f_kelime, '%1' as part_table, %2 as part from %1"_qs.arg(table).arg(part) +
            whereClause(request));
    }
    return u"select * from ("_qs + each.join(u" union all "_qs) + u')';
}

QString orderClause(const QueryRequest& request, bool runnable)
{
    const QString collate = runnable ? u" collate "_qs + QLatin1String(kCollation) : QString();
    // %1 is left open in part and filled with the direction. For two tables, ascending gives "
    // order by f_kelime collate turkish ASC, part ASC, id ASC".
    const QString part = request.tables.size() == 1 ? QString() : u" part %1,"_qs;
    switch (request.order) {
    case QueryRequest::Order::HeadwordAscending:
        return u" order by f_kelime"_qs + collate +
               (runnable ? u" ASC,"_qs + part.arg(u"ASC"_qs) + u" id ASC"_qs : u" ASC"_qs);
    case QueryRequest::Order::HeadwordDescending:
        return u" order by f_kelime"_qs + collate +
               (runnable ? u" DESC,"_qs + part.arg(u"DESC"_qs) + u" id DESC"_qs : u" DESC"_qs);
    case QueryRequest::Order::None:
        break;
    }
    // Without an order, the shown statement has no order clause, while the run one still orders by
    // place and id so that its results come in a fixed order.
    if (!runnable)
        return QString();
    return request.tables.size() == 1 ? u" order by id"_qs : u" order by part, id"_qs;
}

void like(sqlite3_context* context, int, sqlite3_value** arguments)
{
    SqliteCall call(context, arguments);
    turkishLike(call);
}

int compare(void* collator, int lengthA, const void* a, int lengthB, const void* b)
{
    // The collation is registered for UTF-16, so SQLite passes lengths in bytes; halving them
    // gives the QChar counts.
    return static_cast<const QCollator*>(collator)->compare(
        QStringView(static_cast<const QChar*>(a), lengthA / 2),
        QStringView(static_cast<const QChar*>(b), lengthB / 2));
}

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

[[noreturn]] void fail(sqlite3* db)
{
    throw std::runtime_error(sqlite3_errmsg(db));
}

} // namespace

QString statement(const QueryRequest& request)
{
    return selectFrom(request) + orderClause(request, false);
}

QList<OracleRow> rows(const QString& path, const QueryRequest& request)
{
    sqlite3* opened = nullptr;
    const int status =
        sqlite3_open_v2(path.toUtf8().constData(), &opened, SQLITE_OPEN_READONLY, nullptr);
    // The handle is owned before the status is checked, because sqlite3_open_v2 can hand back a
    // handle even when it fails. fail() reads the error message from that handle before it is
    // closed.
    const std::unique_ptr<sqlite3, CloseDb> db(opened);
    if (status != SQLITE_OK)
        fail(opened);
    // A single collator is built on first use and shared by every connection this function opens.
    static const QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Registering a two-argument "like" replaces SQLite's built-in LIKE on this connection, so the
    // where clause matches with the project's Turkish rules.
    if (sqlite3_create_function_v2(db.get(), "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   like, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_collation_v2(db.get(), kCollation, SQLITE_UTF16,
                                    const_cast<QCollator*>(&collator), compare,
                                    nullptr) != SQLITE_OK)
        fail(db.get());

    const QByteArray text = (selectFrom(request) + orderClause(request, true)).toUtf8();
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(db.get(), text.constData(), int(text.size()), &prepared, nullptr) !=
        SQLITE_OK)
        fail(db.get());
    const std::unique_ptr<sqlite3_stmt, FinalizeStatement> select(prepared);
    int idColumn = -1;
    int tableColumn = -1;
    // Columns are found by name, compared without case, because one table gives its own columns
    // while several give the union's four.
    for (int column = 0; column < sqlite3_column_count(prepared); ++column) {
        if (qstricmp(sqlite3_column_name(prepared, column), "id") == 0)
            idColumn = column;
        if (qstricmp(sqlite3_column_name(prepared, column), "part_table") == 0)
            tableColumn = column;
    }
    QList<OracleRow> found;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(prepared)) == SQLITE_ROW) {
        // With one table there is no part_table column, so every row is credited to the request's
        // first table.
        const auto* table = tableColumn < 0 ? nullptr : sqlite3_column_text(prepared, tableColumn);
        found.append({table ? QString::fromUtf8(reinterpret_cast<const char*>(table))
                            : request.tables.front(),
                      sqlite3_column_int64(prepared, idColumn)});
    }
    // A step that ends in anything but SQLITE_DONE throws, rather than returning the rows read so
    // far.
    if (step != SQLITE_DONE)
        fail(db.get());
    return found;
}

QList<qint64> ids(const QString& path, const QueryRequest& request)
{
    QList<qint64> found;
    for (const OracleRow& row : rows(path, request))
        found.append(row.id);
    return found;
}

} // namespace SqlOracle
