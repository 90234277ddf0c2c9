/*
 * Keeps a random 16-byte stamp per table in kavrel_stamps, with three triggers that write a new
 * one on each insert, delete or relevant update. install() finds the tables whose stamp or
 * triggers are not in place and remakes them in one immediate transaction. of() returns a stamp
 * only when the stamp table exists, the row id is an INTEGER PRIMARY KEY and each trigger's stored
 * SQL equals triggerSql() exactly. Because that comparison is textual, any change to triggerSql()
 * makes the triggers already in files count as out of place, and install() remakes them.
 */
#include "data/TableStamps.h"

#include "data/EngineError.h"
#include "data/Sqlite.h"
#include "data/TableShape.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>

namespace TableStamps {
namespace {

// name becomes part of the trigger's name, and event is the clause that CREATE TRIGGER fires on.
struct Trigger {
    const char* name;
    const char* event;
};

// An update of the picture or the kind alone leaves what is derived as it was.
constexpr std::array<Trigger, 3> kTriggers = {{
    {"insert", "AFTER INSERT"},
    {"delete", "AFTER DELETE"},
    {"update", "AFTER UPDATE"},
}};

// The table's name with its ASCII letters small, as SQLite compares names: one spelling of it for
// the stamp and the triggers, whichever the caller gives.
QString stampName(const QString& table)
{
    // Only A to Z are lowered, as in SQLite's comparison of names: "Words" and "WORDS" both give
    // "words", and other letters stay as they are.
    QString name = table;
    for (QChar& c : name) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return name;
}

// Embedded quotes are doubled: O'x becomes 'O''x'.
QString quoteLiteral(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString triggerName(const QString& table, const Trigger& trigger)
{
    return QStringLiteral("kavrel_stamp_%1_%2").arg(QLatin1String(trigger.name), stampName(table));
}

QString triggerSql(const QString& table, const Trigger& trigger)
{
    // The update trigger fires only when the rowid, f_kelime or f_aciklama changes; IS NOT counts
    // a change from NULL to a value as a change.
    const QString when =
        QLatin1String(trigger.name) == QLatin1String("update")
            ? QStringLiteral(" WHEN OLD.rowid IS NOT NEW.rowid OR OLD.f_kelime IS NOT NEW.f_kelime "
                             "OR OLD.f_aciklama IS NOT NEW.f_aciklama")
            : QString();
    // The trigger updates the row with the table's name; a table without a row in kavrel_stamps
    // gets no stamp from it.
    return QStringLiteral("CREATE TRIGGER %1 %2 ON %3%4 BEGIN UPDATE kavrel_stamps SET stamp = "
                          "randomblob(16) WHERE name = %5; END")
        .arg(quoteIdentifier(triggerName(table, trigger)), QLatin1String(trigger.event),
             quoteIdentifier(stampName(table)), when, quoteLiteral(stampName(table)));
}

bool hasStampTable(SqliteDb& db)
{
    SqliteStatement query = db.prepare(QStringLiteral(
        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'kavrel_stamps'"));
    return query.step();
}

// Whether the row id is a column of the table, which a VACUUM keeps as it is.
bool hasRowidAlias(SqliteDb& db, const QString& table)
{
    SqliteStatement columns =
        db.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)));
    // Column 5 of table_info is the key position. The result is true only for exactly one key
    // column declared INTEGER in any case, so "INT" or a key of two columns gives false.
    int keys = 0;
    bool integer = false;
    while (columns.step()) {
        if (columns.integer(5) > 0) {
            ++keys;
            integer = columns.text(2).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        }
    }
    return keys == 1 && integer;
}

bool triggersInPlace(SqliteDb& db, const QString& table)
{
    SqliteStatement query = db.prepare(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?"));
    for (const Trigger& trigger : kTriggers) {
        // The statement is reset before each trigger's name is bound, so that it can be stepped
        // again.
        query.reset();
        query.bindText(1, triggerName(table, trigger));
        // The check fails on a missing trigger, and on one whose stored SQL differs in any
        // character.
        if (!query.step() || query.text(0) != triggerSql(table, trigger))
            return false;
    }
    return true;
}

bool canHaveStamp(SqliteDb& db, const QString& table)
{
    const TableShape shape = TableShape::of(db, table);
    return !shape.missing && !shape.problem && hasRowidAlias(db, table);
}

// The tables that the file holds, that can have a stamp and have none, or whose triggers are not
// as made: read from the schema at once, as every start of the window asks.
QStringList tablesLackingStamps(SqliteDb& db, const QStringList& tables)
{
    // One read transaction makes the schema and the stamps come from the same committed version.
    const SqliteReadTransaction read(db);
    QHash<QString, QString> schema;
    SqliteStatement entries = db.prepare(QStringLiteral(
        "SELECT lower(name), sql FROM sqlite_master WHERE type IN ('table', 'trigger')"));
    while (entries.step())
        schema.insert(entries.text(0), entries.text(1));
    QSet<QString> stamped;
    if (schema.contains(QStringLiteral("kavrel_stamps"))) {
        SqliteStatement stamps =
            db.prepare(QStringLiteral("SELECT name FROM kavrel_stamps WHERE stamp IS NOT NULL"));
        while (stamps.step())
            stamped.insert(stamps.text(0));
    }
    QStringList lacking;
    for (const QString& table : tables) {
        // A table the file does not hold is skipped, not reported as lacking.
        if (!schema.contains(stampName(table)))
            continue;
        const bool inPlace =
            stamped.contains(stampName(table)) &&
            std::all_of(kTriggers.begin(), kTriggers.end(), [&](const Trigger& trigger) {
                return schema.value(triggerName(table, trigger)) == triggerSql(table, trigger);
            });
        // The full shape check runs only for tables not already in place, so a file that is
        // already stamped costs just the schema read.
        if (!inPlace && canHaveStamp(db, table))
            lacking.append(table);
    }
    return lacking;
}

} // namespace

void install(SqliteDb& db, const QStringList& tables)
{
    // Nothing is done while any transaction is open, so this transaction is never begun inside the
    // caller's.
    if (db.isReadOnly() || db.inTransaction())
        return;
    try {
        const QStringList lacking = tablesLackingStamps(db, tables);
        if (lacking.isEmpty())
            return;
        // An immediate lock takes the write lock at the start, so a file held by another program
        // fails here, before any trigger is dropped.
        SqliteTransaction write(db, SqliteTransaction::Lock::Immediate);
        for (const QString& table : lacking) {
            // The old triggers are dropped first because renew() creates them without IF NOT
            // EXISTS.
            suspend(db, table);
            renew(db, table);
        }
        write.commit();
    } catch (const EngineError&) {
        // Another program holds the file, or it cannot be written: its tables go without.
    }
}

std::optional<QByteArray> of(SqliteDb& db, const QString& table)
{
    if (!hasStampTable(db) || !hasRowidAlias(db, table) || !triggersInPlace(db, table))
        return std::nullopt;
    SqliteStatement stamp =
        db.prepare(QStringLiteral("SELECT stamp FROM kavrel_stamps WHERE name = ?"));
    stamp.bindText(1, stampName(table));
    // A table with no row in kavrel_stamps, or a null stamp, gives nothing.
    if (!stamp.step() || stamp.isNull(0))
        return std::nullopt;
    return stamp.bytes(0);
}

void suspend(SqliteDb& db, const QString& table)
{
    for (const Trigger& trigger : kTriggers)
        db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1")
                    .arg(quoteIdentifier(triggerName(table, trigger))));
}

void renew(SqliteDb& db, const QString& table)
{
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS kavrel_stamps (name TEXT PRIMARY KEY, "
                           "stamp BLOB NOT NULL) WITHOUT ROWID"));
    for (const Trigger& trigger : kTriggers)
        db.exec(triggerSql(table, trigger));
    SqliteStatement stamp = db.prepare(
        QStringLiteral("INSERT OR REPLACE INTO kavrel_stamps VALUES (?, randomblob(16))"));
    stamp.bindText(1, stampName(table));
    stamp.step();
}

} // namespace TableStamps
