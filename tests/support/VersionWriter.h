#pragma once

#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Another program that commits small versions of the dictionary «Türkçe - İngilizce» in a loop
// while Kavrel searches it (support/version_writer.py: entries added, deleted and rewritten, so
// that which rows a search finds and what they hold change with every commit), and, committed
// with each version, what each kind of search for word() answers in it.
class VersionWriter {
public:
    // The program that writes: Python's sqlite3 module, or the sqlite3 program fed with SQL.
    enum class Program { Python, Sqlite3 };

    // A kind of search, as the window's check boxes make it; the writer answers it by its name.
    struct SearchKind {
        QString name;
        bool insideWord;
        bool insideDescription;
    };
    static const std::vector<SearchKind>& searchKinds();
    // The word that every search looks for.
    static QString word() { return QStringLiteral("kitap"); }

    // The database holds the dictionary's table, empty.
    VersionWriter(const QString& database, Program program);
    ~VersionWriter();
    VersionWriter(const VersionWriter&) = delete;
    VersionWriter& operator=(const VersionWriter&) = delete;

    // Starts the writer; true once it has committed version 0, false (error() says why) when it
    // failed to.
    bool start();
    // Stops the writer after the transaction that it is in; true when it ended well.
    bool stop();
    QString error() const { return m_error; }

    // The last version committed, -1 before the first; read through a connection of its own.
    qint64 lastVersion() const;
    // What a kind of search answers in each committed version: its rows, in order, as
    // "headword<TAB>description" lines.
    QHash<qint64, QStringList> answers(const QString& kind) const;

private:
    QString m_database;
    Program m_program;
    std::unique_ptr<QProcess> m_writer;
    // The SQL for the sqlite3 program.
    std::unique_ptr<QProcess> m_source;
    QString m_error;
};
