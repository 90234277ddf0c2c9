// The engine with a cache of derived data: a new connection starts from what an earlier one
// derived, finds the same rows as a connection without the cache, and never serves a result of a
// file that has changed since: by stock sqlite3, by another connection, by a file put at the path
// with the same size, modification time and header counters.

#include "tests/unit/data/DerivedCacheFixture.h"

class TestDerivedCache : public DerivedCacheTest {
    Q_OBJECT

private slots:
    void init() { makeFixture(); }
    void cleanup() { dropFixture(); }

    // A second connection reads what the first one derived: the cache file is not written
    // again, no description is read again, and the rows are those found without the cache.
    void laterConnectionStartsFromCache_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("callersRead");
        QTest::newRow("read-write") << false << false;
        QTest::newRow("read-only") << true << false;
        // As kavrel-ara searches: the search and every row inside one read of its own.
        QTest::newRow("read-only, inside the caller's read") << true << true;
    }
    void laterConnectionStartsFromCache()
    {
        QFETCH(bool, readOnly);
        QFETCH(bool, callersRead);
        QList<QStringList> first;
        {
            Connection connection(path(), m_cache, readOnly);
            for (const QueryRequest& request : everyKind())
                first.append(rows(connection.connection, request, callersRead));
        }
        const QString file = cacheFile(kTable);
        QVERIFY(QFile::exists(file));
        const std::uint64_t inode = inodeOf(file);

        QList<QStringList> expected;
        for (const QueryRequest& request : everyKind())
            expected.append(reference(path(), request));
        QCOMPARE(first, expected);
        Connection later(path(), m_cache, readOnly);
        g_descriptionReads = 0;
        for (qsizetype i = 0; i < everyKind().size(); ++i)
            QCOMPARE(rows(later.connection, everyKind().at(i), callersRead), expected.at(i));
        QCOMPARE(g_descriptionReads.load(), 0);
        QCOMPARE(inodeOf(file), inode);
    }

    // The key of derived data is taken inside a read transaction, whose shared lock keeps other
    // programs from committing until the data is read or written: taking the key, alone or for a
    // search, keeps the lock.
    void keyKeepsTheReadLock_data()
    {
        QTest::addColumn<int>("search");
        QTest::newRow("the key alone") << -1;
        QTest::newRow("a search's headword index") << 0;
        QTest::newRow("a search's folded descriptions") << 2;
    }
    void keyKeepsTheReadLock()
    {
        QFETCH(int, search);
        const QString insert =
            QStringLiteral("INSERT INTO %1 (f_kelime) VALUES ('yeni')").arg(kTable);
        Connection connection(path(), m_cache, true);
        SqliteDb& db = connection.connection.database();
        {
            SqliteTransaction read(db);
            db.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            QVERIFY(runSqlite3(path(), insert).contains(QStringLiteral("database is locked")));
            if (search < 0) {
                const std::optional<FileIdentity> opened = FileIdentity::of(path());
                QVERIFY(opened);
                QVERIFY(!CacheKey::ofFile(db, path(), *opened, kTable).isEmpty());
            } else {
                rows(connection.connection, everyKind().at(search));
            }
            QVERIFY(runSqlite3(path(), insert).contains(QStringLiteral("database is locked")));
        }
        QCOMPARE(runSqlite3(path(), insert), QString());
        if (search >= 0)
            QVERIFY(QFile::exists(cacheFile(kTable)));
    }

    // The installed database: the file and its folder read-only, the cache elsewhere.
    void readOnlyFolder()
    {
        FilePermissionsEnforced permissions;
        QVERIFY(permissions.ok());
        const auto readOnly =
            QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
        QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadGroup));
        QVERIFY(QFile::setPermissions(m_fixture->folder(), readOnly));
        const QueryRequest search = request({QStringLiteral("ki%")}, {QStringLiteral("%book%")});
        QStringList first;
        {
            Connection connection(path(), m_cache, true);
            first = rows(connection.connection, search);
        }
        QVERIFY(QFile::exists(cacheFile(kTable)));
        Connection later(path(), m_cache, true);
        g_descriptionReads = 0;
        QCOMPARE(rows(later.connection, search), first);
        QCOMPARE(g_descriptionReads.load(), 0);
        QVERIFY(QFile::setPermissions(m_fixture->folder(), readOnly | QFile::WriteOwner));
        QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner));
    }

    // A cache folder that cannot be written keeps nothing, and the search works as without it.
    void unwritableCacheFolder()
    {
        FilePermissionsEnforced permissions;
        QVERIFY(permissions.ok());
        QVERIFY(QDir().mkpath(m_cache));
        QVERIFY(QFile::setPermissions(m_cache, QFile::ReadOwner | QFile::ExeOwner));
        for (const QueryRequest& request : everyKind()) {
            Connection connection(path(), m_cache);
            QCOMPARE(rows(connection.connection, request), reference(path(), request));
        }
        QVERIFY2(QDir(m_cache).isEmpty(),
                 qPrintable(QDir(m_cache)
                                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                                .join(u' ')));
        QVERIFY(
            QFile::setPermissions(m_cache, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // A file in write-ahead-log mode keeps its commits out of the header: it is not cached.
    // A file in write-ahead-log mode leaves its header as it was at every commit: its derived data
    // is kept across processes only by the tables' stamps, which a read-only connection on a file
    // without them cannot give. Kept or not, a commit to the log is seen.
    void writeAheadLog_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read-only, no stamps") << true;
        QTest::newRow("read-write, stamps") << false;
    }
    void writeAheadLog()
    {
        QFETCH(bool, readOnly);
        m_fixture.reset(new FixtureDatabase(QStringLiteral("wal")));
        m_fixture->createTable(kTable);
        m_fixture->insertWords(kTable, {QStringLiteral("kitap"), QStringLiteral("kalem")});
        QCOMPARE(runSqlite3(path(), QStringLiteral("PRAGMA journal_mode=WAL;")), QString());
        const QueryRequest search = request({QStringLiteral("k%")}, {});
        Connection connection(path(), m_cache, readOnly);
        QCOMPARE(rows(connection.connection, search), reference(path(), search));
        QCOMPARE(QFile::exists(cacheFile(kTable)), !readOnly);
        QCOMPARE(runSqlite3(path(),
                            QStringLiteral("INSERT INTO %1 (f_kelime) VALUES ('kuş')").arg(kTable)),
                 QString());
        QCOMPARE(rows(connection.connection, search).size(), 3);
        Connection later(path(), m_cache, readOnly);
        QCOMPARE(rows(later.connection, search), reference(path(), search));
    }

    // Changes by other programs, seen by a connection that stays open across them and by a new
    // one: neither serves the rows of before.
    void outsideChange_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("swap");
        QTest::addColumn<bool>("keptOpen");
        const QList<std::pair<const char*, QString>> changes{
            {"sqlite3 insert",
             QStringLiteral("INSERT INTO %1 (f_kelime, f_aciklama) VALUES ('kitaplık', "
                            "'a shelf of books')")},
            {"sqlite3 headword updated in place",
             QStringLiteral("UPDATE %1 SET f_kelime = 'zitap' WHERE f_kelime = 'kitap'")},
            {"sqlite3 description updated",
             QStringLiteral("UPDATE %1 SET f_aciklama = 'a pen' WHERE f_kelime = 'kalem'")},
            {"sqlite3 delete", QStringLiteral("DELETE FROM %1 WHERE f_kelime LIKE 'kit%'")},
        };
        for (const bool keptOpen : {false, true}) {
            for (const auto& [name, sql] : changes)
                QTest::addRow("%s, %s", name, keptOpen ? "kept open" : "reopened")
                    << sql.arg(kTable) << int(Swap::None) << keptOpen;
            QTest::addRow("engine's connection, %s", keptOpen ? "kept open" : "reopened")
                << QString() << int(Swap::None) << keptOpen;
        }
        // Another file with the same size, modification time and header counters.
        const QString inPlace =
            QStringLiteral("UPDATE %1 SET f_kelime = 'zitap' WHERE f_kelime = 'kitap'").arg(kTable);
        QTest::newRow("file renamed over the path, reopened")
            << inPlace << int(Swap::Renamed) << false;
        QTest::newRow("file renamed over the path, kept open")
            << inPlace << int(Swap::Renamed) << true;
        QTest::newRow("file written in place, reopened") << inPlace << int(Swap::InPlace) << false;
        QTest::newRow("file written in place, kept open") << inPlace << int(Swap::InPlace) << true;
    }
    void outsideChange()
    {
        QFETCH(QString, sql);
        QFETCH(int, swap);
        QFETCH(bool, keptOpen);
        QList<QStringList> before;
        std::unique_ptr<Connection> open = searchEveryKind(before, keptOpen);

        if (Swap(swap) == Swap::None) {
            if (sql.isEmpty()) {
                SqliteDb other(path(), SqliteDb::Access::ReadWrite);
                other.exec(QStringLiteral("UPDATE %1 SET f_kelime = 'zitap' WHERE f_kelime = "
                                          "'kitap'")
                               .arg(kTable));
            } else {
                QCOMPARE(runSqlite3(path(), sql), QString());
            }
        } else {
            putOtherFile(sql, Swap(swap));
        }

        expectChangeSeen(open.get(), before);
    }

    // Entries added by kavrel-import, another process writing through this engine.
    void importedEntriesAreSeen_data()
    {
        QTest::addColumn<bool>("keptOpen");
        QTest::newRow("kept open") << true;
        QTest::newRow("reopened") << false;
    }
    void importedEntriesAreSeen()
    {
        QFETCH(bool, keptOpen);
        QList<QStringList> before;
        std::unique_ptr<Connection> open = searchEveryKind(before, keptOpen);

        const QString source = m_fixture->folder() + QStringLiteral("entries.txt");
        QVERIFY(writeAll(source, "kitaplık\ta shelf of books\nkitapsız\twithout a book\n",
                         QIODevice::WriteOnly));
        QProcess importer;
        importer.start(QStringLiteral(KAVREL_IMPORT_BIN),
                       {QStringLiteral("--veritabani"), path(), QStringLiteral("--sozluk"),
                        QStringLiteral("Türkçe - İngilizce"), source});
        QVERIFY(importer.waitForFinished(60000));
        QVERIFY2(importer.exitStatus() == QProcess::NormalExit && importer.exitCode() == 0,
                 importer.readAllStandardError().constData());
        expectChangeSeen(open.get(), before);
    }

    // A search from the cache gives the pages it read back to the system's file cache: the
    // mapped file does not stay in the process's memory, whatever the search read of it.
    void searchGivesCachePagesBack_data()
    {
        QTest::addColumn<QStringList>("headword");
        QTest::newRow("inside headwords") << QStringList{QStringLiteral("%an%")};
        QTest::newRow("prefix") << QStringList{QStringLiteral("b%")};
    }
    void searchGivesCachePagesBack()
    {
        QFETCH(QStringList, headword);
        QStringList words;
        for (int i = 0; i < 20000; ++i)
            words.append(QStringLiteral("bağlantı%1").arg(i));
        m_fixture->insertWords(kOther, words);
        const QueryRequest search =
            request(headword, {}, QueryRequest::Order::HeadwordAscending, kOther);
        const QString file = cacheFile(kOther);
        {
            // The search that derives the index writes it and holds it from the file.
            Connection connection(path(), m_cache);
            DbQuery query(&connection.connection);
            query.open(search);
            QVERIFY(residentKilobytes(file).has_value());
        }
        QVERIFY(QFileInfo(file).size() > 1024 * 1024);

        Connection later(path(), m_cache);
        DbQuery query(&later.connection);
        query.open(search);
        QVERIFY(query.recordCount() > 0);
        // What stays: the header, and the pages where two sections meet. The search itself read
        // some 600 kB of it.
        const std::optional<qint64> resident = residentKilobytes(file);
        QVERIFY(resident.has_value());
        QVERIFY2(*resident <= 64, qPrintable(QString::number(*resident)));
    }

    // Folded descriptions that another reader made are read again by this one.
    void otherReaderReadsAgain()
    {
        const QueryRequest search = request({}, {QStringLiteral("%BOOK%")});
        {
            Connection connection(path(), m_cache);
            rows(connection.connection, search);
        }
        Connection later(path(), m_cache);
        later.connection.setDescriptionText([](std::string_view stored, std::u16string& text) {
            ++g_descriptionReads;
            for (const char c : stored)
                text.push_back(char16_t(c == 'o' ? 'O' : c));
            text.append(u" BOOK");
            return true;
        });
        g_descriptionReads = 0;
        const QStringList found = rows(later.connection, search);
        QVERIFY(g_descriptionReads.load() > 0);
        QCOMPARE(found, rows(later.connection, request({}, {})));
    }

private:
    // Searches every kind on a connection and gives the rows found, and the connection when it
    // is kept open across the change that follows.
    std::unique_ptr<Connection> searchEveryKind(QList<QStringList>& found, bool keptOpen)
    {
        auto open = std::make_unique<Connection>(path(), m_cache);
        for (const QueryRequest& request : everyKind())
            found.append(rows(open->connection, request));
        if (!keptOpen)
            open.reset();
        return open;
    }
};

QTEST_GUILESS_MAIN(TestDerivedCache)
#include "tst_derivedcache.moc"
