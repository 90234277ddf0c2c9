#pragma once

#include "data/DescriptionText.h"
#include "data/FileIdentity.h"
#include "data/Sqlite.h"
#include "data/TableShape.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class DerivedCache;
class DerivedFile;
class DescriptionIndex;
class HeadwordIndex;
class MergedOrder;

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
    // one whose pages it holds. Not while a transaction is open: the caller reads one version of
    // the file that it holds until the transaction ends.
    void reopenIfReplaced();

    // Whether changes can be written: the file was opened for writing.
    bool isWritable() const { return isOpen() && !m_db.isReadOnly(); }
    // How long a write waits for another program's lock before it fails.
    void setBusyTimeout(int milliseconds);

    SqliteDb& database() { return m_db; }

    DbConnection();
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    // Where the derived data of the tables (headword indexes, folded descriptions) is kept across
    // processes, so that a new process or a reopened file starts from it; empty, the default:
    // it is kept in memory only.
    void setCacheFolder(const QString& folder);
    QString cacheFolder() const;

    // Whether a table can serve a result, checked once while no other program has changed the
    // file.
    const TableShape& tableShape(const QString& table);

    // The headword index of a table, read from the cache or built at its first use and kept while
    // no other program has changed the table.
    std::shared_ptr<const HeadwordIndex> headwordIndex(const QString& table);
    // The same when it is at hand, in memory or in the cache for the table as it is now, without
    // building it; nothing otherwise.
    std::shared_ptr<const HeadwordIndex> headwordIndexAtHand(const QString& table);

    // Whether a search waits while a table's derived data is made: by default it does. Without,
    // a search of a table whose derived data is not at hand scans the rows it needs, and the
    // data is made apart (Derivation), on another connection to the same file and cache folder.
    void setSearchesDerive(bool derive) { m_searchesDerive = derive; }
    bool searchesDerive() const { return m_searchesDerive; }
    // Makes what the connection reads fail as interrupted once the flag is set, by whichever
    // thread: for a connection that works for a window that may close.
    void stopWhen(const std::atomic<bool>* flag);
    // The order of the rows of several tables, given by their headword indexes in the tables'
    // order: made at its first use and kept while those are the tables' indexes.
    std::shared_ptr<const MergedOrder>
    mergedOrder(const std::vector<std::shared_ptr<const HeadwordIndex>>& indexes);

    // The folded descriptions of a table beside its headword index, for as long as that index:
    // from the cache, or nothing until keepDescriptionIndex() is given them. Nothing as well when
    // `headwords` is no longer the table's index: the file has changed since.
    std::shared_ptr<const DescriptionIndex>
    descriptionIndex(const QString& table, const std::shared_ptr<const HeadwordIndex>& headwords);
    // Keeps the folded descriptions that a search made by the ranks of `headwords`, in memory and
    // in the cache, while that is still the table's index.
    void keepDescriptionIndex(const QString& table,
                              const std::shared_ptr<const HeadwordIndex>& headwords,
                              std::shared_ptr<const DescriptionIndex> descriptions);

    // How descriptions are read for the search inside them; without it, as they are stored.
    void setDescriptionText(DescriptionText descriptionText);
    const DescriptionText& descriptionText() const { return m_descriptionText; }

private:
    // What is derived from one table.
    struct Derived {
        std::shared_ptr<const HeadwordIndex> headwords;
        std::shared_ptr<const DescriptionIndex> descriptions;
        // The file of the cache that the headwords came from or went to, and its key; empty when
        // the table's derived data is not kept across processes.
        std::shared_ptr<const DerivedFile> file;
        QByteArray key;
        // Whether the key is the table's own stamp, which another table's change leaves as it is.
        bool perTable = false;
        bool descriptionsLooked = false;
    };

    void openFile();
    void dropIndexes();
    void dropIndexesIfChanged();
    void keepUnchangedTables();
    void deriveHeadwords(const QString& table, Derived& derived);
    bool readKept(const QString& table, Derived& derived);
    void keepMapped(const QString& table, Derived& derived);
    void storeDescriptions(const QString& table, Derived& derived);
    const QByteArray& readerFingerprint();
    // The key of the table's derived data as the file is now: by the table's stamp, else, when it
    // is kept across processes, by the whole file; empty when neither can be told.
    struct Key {
        QByteArray bytes;
        bool perTable = false;
    };
    Key keyOf(const QString& table);

    QString m_path;
    bool m_readOnly = false;
    std::optional<FileIdentity> m_identity;
    int m_busyTimeout = 2000;
    bool m_searchesDerive = true;
    const std::atomic<bool>* m_stopFlag = nullptr;
    SqliteDb m_db;
    QHash<QString, Derived> m_derived;
    QHash<QString, TableShape> m_shapes;
    // The merged orders made, each with the indexes it was made of; the last few are kept.
    struct Merged {
        std::vector<std::shared_ptr<const HeadwordIndex>> indexes;
        std::shared_ptr<const MergedOrder> order;
    };
    std::vector<Merged> m_merged;
    std::int64_t m_indexedVersion = -1;
    DescriptionText m_descriptionText;
    // What the description text gives for a set of probes (descriptionFingerprint).
    QByteArray m_readerFingerprint;
    std::unique_ptr<DerivedCache> m_cache;
};
