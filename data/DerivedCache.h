#pragma once

#include "data/DerivedFile.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class DerivedFolder;

// The folder of derived data kept across processes: one file for each table of each database,
// named after the database's path and the table, holding the key it was derived for. A file whose
// key is not the table's as it is now is not used; the next write replaces it.
//
// The folder is the user's own (DerivedFolder): a folder that is a link, or that another user
// could write, keeps nothing. The folder holds at most maxBytes: after each write the files used
// longest ago go first, and temporary files that a write left behind once they are stale. Only
// the cache's own files go: regular files of the user with the names that it gives them.
class DerivedCache {
public:
    // Room for the derived data of the largest dictionaries, about 210 MB for a million rows with
    // their descriptions, and of a few smaller ones.
    static constexpr qint64 DefaultMaxBytes = qint64(768) << 20;

    explicit DerivedCache(QString folder, qint64 maxBytes = DefaultMaxBytes);

    // The program's folder in the user's cache folder (~/.cache/kavrel/derived).
    static QString defaultFolder();

    QString folder() const { return m_folder; }
    // Where the derived data of a table of the database at path is kept.
    QString fileFor(const QString& database, const QString& table) const;

    // The table's file when it was written for this key; nothing otherwise.
    std::shared_ptr<const DerivedFile> open(const QString& database, const QString& table,
                                            const QByteArray& key) const;
    // Writes the table's file, then keeps the folder within its bound. A folder that cannot be
    // written keeps nothing; that is no error.
    void store(const QString& database, const QString& table, const QByteArray& key,
               const std::vector<DerivedFile::Section>& sections) const;

private:
    // The name of the table's file in the folder.
    static QString nameFor(const QString& database, const QString& table);
    // Removes the files past the bound but the one named `kept`, and stale temporary files.
    void evict(const DerivedFolder& folder, const QString& kept) const;

    QString m_folder;
    qint64 m_maxBytes;
};
