#pragma once

#include "data/DescriptionText.h"
#include "data/FileIdentity.h"
#include "data/Sqlite.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class DescriptionIndex;
class HeadwordIndex;

// The connection to the dictionary database: a file opened shared, without a login.
class DbConnection {
public:
    // The database file, and whether it is opened for reading only; set while the connection is
    // closed.
    void setPath(const QString& path);
    QString path() const { return m_path; }
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // Opens the file; throws EngineError on any failure: no file named, a missing file, a file
    // that is not a database.
    void open();
    void close();
    bool isOpen() const { return m_db.isOpen(); }
    // Opens the file anew when another file has been put at its path since it was opened. SQLite
    // would go on reading the old file, or trust a new one with the same change counter to be the
    // one whose pages it holds.
    void reopenIfReplaced();

    // Whether changes can be written: the file was opened for writing.
    bool isWritable() const { return isOpen() && !m_db.isReadOnly(); }
    // How long a write waits for another program's lock before it fails.
    void setBusyTimeout(int milliseconds);

    SqliteDb& database() { return m_db; }

    // The headword index of a table, built at its first use and kept while no other program has
    // changed the file.
    std::shared_ptr<const HeadwordIndex> headwordIndex(const QString& table);
    // Where the folded descriptions of a table are kept beside its headword index, for as long as
    // that index; empty until a search inside the descriptions fills it.
    std::shared_ptr<const DescriptionIndex>& descriptionIndex(const QString& table);

    // How descriptions are read for the search inside them; without it, as they are stored.
    void setDescriptionText(DescriptionText descriptionText);
    const DescriptionText& descriptionText() const { return m_descriptionText; }

private:
    void openFile();
    void dropIndexes();
    void dropIndexesIfChanged();

    QString m_path;
    bool m_readOnly = false;
    std::optional<FileIdentity> m_identity;
    int m_busyTimeout = 2000;
    SqliteDb m_db;
    QHash<QString, std::shared_ptr<const HeadwordIndex>> m_indexes;
    QHash<QString, std::shared_ptr<const DescriptionIndex>> m_descriptionIndexes;
    std::int64_t m_indexedVersion = -1;
    DescriptionText m_descriptionText;
};
