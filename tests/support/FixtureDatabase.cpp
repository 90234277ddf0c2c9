/*
 * Creates Kavrel.mdb in a fresh temporary folder and keeps a writing connection to it for the
 * fixture's whole life. Tables are made with the program's schema code and filled with plain
 * INSERTs. picture() instead opens its own read-only connection, so it reads what the file holds
 * rather than what this connection sees. The folder, and the file with it, last as long as the
 * object.
 */
#include "tests/support/FixtureDatabase.h"

#include "data/Schema.h"

#include <QDir>

FixtureDatabase::FixtureDatabase(const QString& subfolder)
{
    // m_folder always ends in a slash, so path() only appends the file name: subfolder "x" gives
    // "<tmp>/x/Kavrel.mdb".
    m_folder = m_dir.path() + QLatin1Char('/');
    if (!subfolder.isEmpty()) {
        QDir(m_dir.path()).mkpath(subfolder);
        m_folder += subfolder + QLatin1Char('/');
    }
    m_db.open(path(), SqliteDb::Access::Create);
    // The window reads the file in the background after it starts; a change that a test makes
    // meanwhile waits for that read, as another program's would.
    m_db.setBusyTimeout(10000);
}

void FixtureDatabase::createTable(const QString& table)
{
    Schema::createDictionaryTable(m_db, table);
}

void FixtureDatabase::exec(const QString& sql)
{
    m_db.exec(sql);
}

void FixtureDatabase::insert(const QString& table, const Entry& entry)
{
    SqliteStatement statement = m_db.prepare(
        QStringLiteral("INSERT INTO %1 (f_kelime, f_tur, f_aciklama, f_resim) VALUES (?, ?, ?, ?)")
            .arg(quoteIdentifier(table)));
    statement.bindText(1, entry.headword);
    statement.bindText(2, entry.kind);
    // A disengaged optional binds NULL. Entry's default description is an engaged empty string, so
    // a row gets a NULL description only when a test asks for one.
    if (entry.description)
        statement.bindText(3, *entry.description);
    else
        statement.bindNull(3);
    if (entry.picture)
        statement.bindBlob(4, *entry.picture);
    else
        statement.bindNull(4);
    statement.step();
}

void FixtureDatabase::insertWords(const QString& table, const QStringList& headwords)
{
    // All the inserts go into one transaction, so the words arrive in a single commit.
    SqliteTransaction transaction(m_db);
    for (const QString& word : headwords)
        insert(table, {word, QStringLiteral("{\\rtf1 %1}").arg(word)});
    transaction.commit();
}

std::optional<QByteArray> FixtureDatabase::picture(const QString& table,
                                                   const QString& headword) const
{
    SqliteDb reader(path(), SqliteDb::Access::ReadOnly);
    SqliteStatement statement = reader.prepare(
        QStringLiteral("SELECT f_resim FROM %1 WHERE f_kelime = ?").arg(quoteIdentifier(table)));
    statement.bindText(1, headword);
    // A missing row gives nullopt. When a headword appears twice, the first row stepped is the one
    // read.
    if (!statement.step())
        return std::nullopt;
    return statement.bytes(0);
}
