// The cache of derived data against its own files damaged or forged: a cache file of another
// table or format, or with a damaged header or misshapen arrays, counts as absent; one whose
// arrays hold damaged or forged numbers gives wrong rows at worst, never a read outside them, and
// one cut short while it is mapped ends no process. Whatever is planted where the cache keeps its
// files, nothing but the cache's own files is written or removed.

#include "tests/unit/data/DerivedCacheFixture.h"

class TestHostileCacheFiles : public DerivedCacheTest {
    Q_OBJECT

private slots:
    void init() { makeFixture(); }
    void cleanup() { dropFixture(); }

    // Damaged, cut, foreign or oversized cache files: the rows are those found without a cache,
    // and the file is written anew. A byte flipped in a section rather than the header is not
    // looked for: the searches stay harmless.
    void hostileCacheFile_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<qsizetype>("at");
        QTest::newRow("empty") << QStringLiteral("truncate") << qsizetype(0);
        for (const qsizetype at : {7, 30, 200, 2000, 5000, -1})
            QTest::addRow("truncated at %lld", qlonglong(at)) << QStringLiteral("truncate") << at;
        for (const qsizetype at : {3, 9, 17, 40, 120, 300, 1500, 4000, -1, -600})
            QTest::addRow("byte flipped at %lld", qlonglong(at)) << QStringLiteral("flip") << at;
        QTest::newRow("another table's") << QStringLiteral("other table") << qsizetype(0);
        QTest::newRow("another format version") << QStringLiteral("version") << qsizetype(0);
        QTest::newRow("huge key size") << QStringLiteral("key size") << qsizetype(0);
        QTest::newRow("huge section count") << QStringLiteral("section count") << qsizetype(0);
        QTest::newRow("a directory") << QStringLiteral("directory") << qsizetype(0);
        // Opening a FIFO to read waits for a writer: the search would never answer.
        QTest::newRow("a FIFO") << QStringLiteral("fifo") << qsizetype(0);
        QTest::newRow("a socket") << QStringLiteral("socket") << qsizetype(0);
    }
    void hostileCacheFile()
    {
        QFETCH(QString, damage);
        QFETCH(qsizetype, at);
        {
            Connection connection(path(), m_cache);
            for (const QueryRequest& request : everyKind())
                rows(connection.connection, request);
        }
        const QString file = cacheFile(kTable);
        QByteArray bytes = readAll(file);
        QVERIFY(bytes.size() > 5000);
        const qsizetype where = at < 0 ? bytes.size() + at : at;
        const qsizetype header = headerBytes(bytes);
        if (damage == QLatin1String("truncate")) {
            bytes.truncate(where);
        } else if (damage == QLatin1String("flip")) {
            bytes[where] = char(bytes[where] ^ 0x01);
        } else if (damage == QLatin1String("other table")) {
            bytes = readAll(cacheFile(kOther));
            QVERIFY(!bytes.isEmpty());
        } else if (damage == QLatin1String("version")) {
            bytes[8] = char(bytes[8] + 1);
        } else if (damage == QLatin1String("key size")) {
            const std::uint64_t huge = std::uint64_t(1) << 62;
            std::memcpy(bytes.data() + 16, &huge, sizeof huge);
        } else if (damage == QLatin1String("section count")) {
            const std::uint32_t huge = 0xFFFFFFF0u;
            std::memcpy(bytes.data() + 12, &huge, sizeof huge);
        }
        QVERIFY(QFile::remove(file));
        const bool special = damage == QLatin1String("directory") ||
                             damage == QLatin1String("fifo") || damage == QLatin1String("socket");
        if (damage == QLatin1String("directory"))
            QVERIFY(QDir().mkpath(file));
        else if (damage == QLatin1String("fifo"))
            QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
        else if (damage == QLatin1String("socket"))
            QVERIFY(bindSocketFile(file));
        else
            QVERIFY(writeAll(file, bytes, QIODevice::WriteOnly));

        Connection later(path(), m_cache);
        // A byte of a section is taken as it is: harmless, but not refused.
        if (damage == QLatin1String("flip") && where >= header) {
            expectHarmless(later);
            return;
        }
        for (const QueryRequest& request : everyKind())
            QCOMPARE(rows(later.connection, request), reference(path(), request));
        // Written anew, but where a flipped byte is padding that no reader looks at; a FIFO or a
        // socket is replaced by the file.
        if (damage == QLatin1String("fifo") || damage == QLatin1String("socket"))
            QVERIFY(QFileInfo(file).isFile() && !QFileInfo(file).isSymLink());
        else if (!special && damage != QLatin1String("flip"))
            QVERIFY(readAll(file) != bytes);
    }

    // Files whose arrays have the right sizes but hold numbers that do not fit together, as only
    // a forger or a damage makes them: taken on trust, they give wrong rows at worst, never a read
    // outside the arrays (which the address sanitizer would end the test at).
    void forgedCacheFile_data()
    {
        QTest::addColumn<quint32>("section");
        // A position among the section's numbers, or -1: the first zero byte, the end of a text.
        QTest::addColumn<qsizetype>("at");
        QTest::addColumn<quint32>("value");
        using namespace DerivedSections;
        QTest::newRow("rank past the end") << quint32(EntryOfRank) << qsizetype(0) << 100000u;
        QTest::newRow("last rank past the end") << quint32(EntryOfRank) << qsizetype(199) << 200u;
        QTest::newRow("rank twice") << quint32(EntryOfRank) << qsizetype(1) << 0u;
        QTest::newRow("entry's rank past the end") << quint32(RankOfEntry) << qsizetype(3) << 999u;
        QTest::newRow("last entry's rank at the end")
            << quint32(RankOfEntry) << qsizetype(199) << 200u;
        QTest::newRow("prefix order past the end") << quint32(ByFolded) << qsizetype(5) << 201u;
        QTest::newRow("prefix order far past the end")
            << quint32(ByFolded) << qsizetype(199) << 0xFFFFFFFFu;
        QTest::newRow("text start backwards") << quint32(TextStarts) << qsizetype(4) << 0u;
        QTest::newRow("text start past the end") << quint32(TextStarts) << qsizetype(7) << 1000000u;
        QTest::newRow("folded start backwards") << quint32(FoldedStarts) << qsizetype(9) << 1u;
        QTest::newRow("folded start past the end")
            << quint32(FoldedStarts) << qsizetype(199) << 0xFFFFFFF0u;
        QTest::newRow("folded text unterminated") << quint32(Folded) << qsizetype(-1) << 0x61u;
        QTest::newRow("description rank past the end")
            << quint32(DescriptionRanks) << qsizetype(2) << 200u;
        QTest::newRow("description start past the end")
            << quint32(DescriptionStarts) << qsizetype(3) << 0x7FFFFFFFu;
        QTest::newRow("description start backwards")
            << quint32(DescriptionStarts) << qsizetype(150) << 1u;
        QTest::newRow("description text unterminated")
            << quint32(DescriptionTexts) << qsizetype(-1) << 0x62u;
    }
    void forgedCacheFile()
    {
        QFETCH(quint32, section);
        QFETCH(qsizetype, at);
        QFETCH(quint32, value);
        const QByteArray forged =
            forgeCacheFile([&](std::map<std::uint32_t, std::string>& sections) {
                QVERIFY(sections.count(section));
                std::string& bytes = sections[section];
                const std::string stored = bytes;
                if (at < 0) {
                    const std::size_t zero = bytes.find('\0');
                    QVERIFY(zero != std::string::npos);
                    bytes[zero] = char(value);
                } else {
                    QVERIFY(std::size_t(at + 1) * 4 <= bytes.size());
                    std::memcpy(bytes.data() + at * 4, &value, 4);
                }
                QVERIFY(bytes != stored);
            });
        QVERIFY(!forged.isEmpty());

        Connection later(path(), m_cache);
        expectHarmless(later);
    }

    // Files whose arrays do not have the shape of an index: a size that does not fit the others,
    // a table of starts that does not begin at zero or end at its text's end. Refused: the rows
    // are those found without a cache, and the file is written anew.
    void misshapenCacheFile_data()
    {
        QTest::addColumn<quint32>("section");
        // What is changed: the last number dropped, a number added, the first or the last set.
        QTest::addColumn<QString>("change");
        using namespace DerivedSections;
        const QList<std::pair<const char*, quint32>> arrays{
            {"rank to entry", EntryOfRank},
            {"entry to rank", RankOfEntry},
            {"prefix order", ByFolded},
            {"text starts", TextStarts},
            {"folded starts", FoldedStarts},
            {"description starts", DescriptionStarts},
            {"description ranks", DescriptionRanks}};
        for (const auto& [name, section] : arrays) {
            QTest::addRow("%s one short", name) << section << QStringLiteral("drop");
            QTest::addRow("%s one more", name) << section << QStringLiteral("add");
        }
        for (const auto& [name, section] :
             {std::pair{"text starts", TextStarts}, std::pair{"folded starts", FoldedStarts},
              std::pair{"description starts", DescriptionStarts}}) {
            QTest::addRow("%s not from zero", name) << quint32(section) << QStringLiteral("first");
            QTest::addRow("%s not to the end", name) << quint32(section) << QStringLiteral("last");
        }
    }
    void misshapenCacheFile()
    {
        QFETCH(quint32, section);
        QFETCH(QString, change);
        const QByteArray forged =
            forgeCacheFile([&](std::map<std::uint32_t, std::string>& sections) {
                QVERIFY(sections.count(section));
                std::vector<std::uint32_t> values = numbers(sections[section]);
                QVERIFY(values.size() > 2);
                if (change == QLatin1String("drop"))
                    values.pop_back();
                else if (change == QLatin1String("add"))
                    values.push_back(0);
                else if (change == QLatin1String("first"))
                    values.front() = 1;
                else
                    --values.back();
                sections[section] = bytesOf(values);
            });
        QVERIFY(!forged.isEmpty());

        Connection later(path(), m_cache);
        for (const QueryRequest& request : everyKind())
            QCOMPARE(rows(later.connection, request), reference(path(), request));
        QVERIFY(readAll(cacheFile(kTable)) != forged);
    }

    // Files whose tables of order are shuffled, as only a forger makes them: the ranks out of
    // alphabetical order, the order for prefixes not by folded text, the tables of where texts
    // begin not in order, the descriptions of one row given to another. Taken on trust: wrong
    // rows at worst, never a read outside the arrays.
    void shuffledCacheFile_data()
    {
        QTest::addColumn<quint32>("section");
        QTest::addColumn<int>("shuffle");
        using namespace DerivedSections;
        const QList<std::pair<const char*, quint32>> arrays{
            {"rank to entry", EntryOfRank},
            {"entry to rank", RankOfEntry},
            {"prefix order", ByFolded},
            {"text starts", TextStarts},
            {"folded starts", FoldedStarts},
            {"description starts", DescriptionStarts},
            {"description ranks", DescriptionRanks},
        };
        for (const auto& [name, section] : arrays) {
            QTest::addRow("%s reversed", name) << section << int(Shuffle::Reversed);
            QTest::addRow("%s, ends swapped", name) << section << int(Shuffle::EndsSwapped);
        }
        QTest::newRow("ranks renumbered in both tables")
            << quint32(EntryOfRank) << int(Shuffle::RanksRenumbered);
    }
    void shuffledCacheFile()
    {
        QFETCH(quint32, section);
        QFETCH(int, shuffle);
        const QByteArray forged =
            forgeCacheFile([&](std::map<std::uint32_t, std::string>& sections) {
                QVERIFY(sections.count(section));
                std::vector<std::uint32_t> values = numbers(sections[section]);
                QVERIFY(values.size() > 2);
                switch (Shuffle(shuffle)) {
                case Shuffle::Reversed:
                    std::reverse(values.begin(), values.end());
                    break;
                case Shuffle::EndsSwapped:
                    std::swap(values.front(), values.back());
                    break;
                case Shuffle::RanksRenumbered: {
                    // The first and the last rank trade entries, in both tables.
                    std::vector<std::uint32_t> rankOf =
                        numbers(sections[DerivedSections::RankOfEntry]);
                    std::swap(rankOf[values.front()], rankOf[values.back()]);
                    std::swap(values.front(), values.back());
                    sections[DerivedSections::RankOfEntry] = bytesOf(rankOf);
                    break;
                }
                }
                const std::string shuffled = bytesOf(values);
                QVERIFY(shuffled != sections[section]);
                sections[section] = shuffled;
            });
        QVERIFY(!forged.isEmpty());

        Connection later(path(), m_cache);
        expectHarmless(later);
    }

    // Links and folders that others may write, planted where the cache keeps its files, beside
    // files of the user elsewhere that are older than the clean-up's limit: the searches answer,
    // nothing outside the cache folder is written or removed, and in it nothing but its own files.
    // A cache folder that is a link, or that is not the user's alone, is not used at all.
    void hostileCacheFolder_data()
    {
        QTest::addColumn<int>("plant");
        QTest::addColumn<bool>("refused");
        QTest::newRow("a link at the file's path") << int(Plant::FileLink) << false;
        QTest::newRow("the cache folder a link") << int(Plant::FolderLink) << true;
        QTest::newRow("its parent a link") << int(Plant::ParentLink) << true;
        QTest::newRow("the cache folder writable by its group")
            << int(Plant::FolderGroupWritable) << true;
        QTest::newRow("the cache folder writable by all, sticky")
            << int(Plant::FolderWritableByAll) << true;
        QTest::newRow("its parent writable by all") << int(Plant::ParentWritableByAll) << true;
        QTest::newRow("the cache folder another user's") << int(Plant::FolderOfOther) << true;
        QTest::newRow("its parent another user's") << int(Plant::ParentOfOther) << true;
        QTest::newRow("others' entries in the cache folder") << int(Plant::OthersEntries) << false;
    }
    void hostileCacheFolder()
    {
        QFETCH(int, plant);
        QFETCH(bool, refused);
        if ((Plant(plant) == Plant::FolderOfOther || Plant(plant) == Plant::ParentOfOther) &&
            ::geteuid() != 0)
            QSKIP("giving a folder to another user needs root");
        const QString home = m_cacheDir->path();
        const QString parent = home + QStringLiteral("/kavrel");
        const QString folder = parent + QStringLiteral("/derived");
        QTemporaryDir usersFiles;
        QVERIFY(usersFiles.isValid());
        plantUsersFiles(usersFiles.path());
        if (QTest::currentTestFailed())
            return;
        const auto setMode = [](const QString& at, mode_t mode) {
            return ::chmod(QFile::encodeName(at).constData(), mode) == 0;
        };
        const auto giveAway = [](const QString& at) {
            return ::chown(QFile::encodeName(at).constData(), kOtherUser, kOtherUser) == 0;
        };
        switch (Plant(plant)) {
        case Plant::FolderLink:
            QVERIFY(QDir().mkpath(parent));
            QVERIFY(QFile::link(usersFiles.path(), folder));
            break;
        case Plant::ParentLink:
            QVERIFY(QFile::link(usersFiles.path(), parent));
            break;
        default:
            QVERIFY(QDir().mkpath(folder));
            plantOthersEntries(folder, usersFiles.path());
            break;
        }
        switch (Plant(plant)) {
        case Plant::FileLink:
            QVERIFY(QFile::link(usersFiles.filePath(QStringLiteral("secret")),
                                DerivedCache(folder).fileFor(path(), kTable)));
            QVERIFY(QFile::link(usersFiles.filePath(QStringLiteral("notes.txt")),
                                DerivedCache(folder).fileFor(path(), kOther)));
            break;
        case Plant::FolderGroupWritable:
            QVERIFY(setMode(folder, 0770));
            break;
        case Plant::FolderWritableByAll:
            QVERIFY(setMode(folder, 01777));
            break;
        case Plant::ParentWritableByAll:
            QVERIFY(setMode(parent, 0777));
            break;
        case Plant::FolderOfOther:
            QVERIFY(giveAway(folder));
            break;
        case Plant::ParentOfOther:
            QVERIFY(giveAway(parent));
            break;
        default:
            break;
        }
        if (QTest::currentTestFailed())
            return;
        const QMap<QString, QByteArray> usersBefore = snapshot(usersFiles.path());
        const QMap<QString, QByteArray> homeBefore = snapshot(home);

        for (int connection = 0; connection < 2; ++connection) {
            Connection searching(path(), folder);
            for (const QueryRequest& request : everyKind())
                QCOMPARE(rows(searching.connection, request), reference(path(), request));
        }

        const QStringList outside =
            changed(usersBefore, snapshot(usersFiles.path()), [](const QString&) { return false; });
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u'\n')));
        // The cache's own files are regular files of the user alone.
        static const QRegularExpression own(
            QStringLiteral("^kavrel/derived/[0-9a-f]{32}\\.derived$"));
        const QMap<QString, QByteArray> homeAfter = snapshot(home);
        const QStringList inside = changed(homeBefore, homeAfter, [&](const QString& name) {
            return !refused && own.match(name).hasMatch() &&
                   homeAfter.value(name).startsWith("100600 ");
        });
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join(u'\n')));
        if (!refused)
            QVERIFY(homeAfter
                        .value(QStringLiteral("kavrel/derived/") +
                               QFileInfo(DerivedCache(folder).fileFor(path(), kTable)).fileName())
                        .startsWith("100600 "));
    }

    // The cache file cut short while a connection holds it mapped: at its start, in the headword
    // index, in the folded descriptions. Reading every text and every order of the index and the
    // descriptions that were mapped from it does not end the process, and the searches after the
    // cut find the rows as a connection without a cache does.
    void cacheFileCutWhileMapped_data()
    {
        // The part of the file kept, less some bytes.
        QTest::addColumn<double>("kept");
        QTest::addColumn<qint64>("less");
        QTest::newRow("emptied") << 0.0 << qint64(0);
        QTest::newRow("an eighth kept") << 0.125 << qint64(0);
        QTest::newRow("half kept") << 0.5 << qint64(0);
        QTest::newRow("all but the last eighth kept") << 0.875 << qint64(0);
        // Only the end of the last page reads as zeros: no read past the end signals it.
        QTest::newRow("all but the last byte kept") << 1.0 << qint64(1);
    }
    void cacheFileCutWhileMapped()
    {
        QFETCH(double, kept);
        QFETCH(qint64, less);
        {
            Connection connection(path(), m_cache);
            for (const QueryRequest& request : everyKind())
                rows(connection.connection, request);
        }
        QList<QStringList> expected;
        for (const QueryRequest& request : everyKind())
            expected.append(reference(path(), request));
        // The headword index and the folded descriptions, all mapped from the one file.
        Connection mapped(path(), m_cache);
        g_descriptionReads = 0;
        for (qsizetype i = 0; i < everyKind().size(); ++i)
            QCOMPARE(rows(mapped.connection, everyKind().at(i)), expected.at(i));
        QCOMPARE(g_descriptionReads.load(), 0);
        const std::shared_ptr<const HeadwordIndex> headwords =
            mapped.connection.headwordIndex(kTable);
        const std::shared_ptr<const DescriptionIndex> descriptions =
            mapped.connection.descriptionIndex(kTable, headwords);
        QVERIFY(headwords && descriptions);
        QVERIFY(!headwords->isDamaged() && !descriptions->isDamaged());

        const QString file = cacheFile(kTable);
        const auto size = off_t(double(QFileInfo(file).size()) * kept) - off_t(less);
        QVERIFY(::truncate(QFile::encodeName(file).constData(), size) == 0);
        // What they read is not known; every rank they give is one of the index. The texts are
        // read through: a read outside the file's mapping would be caught.
        std::size_t read = 0;
        const std::vector<std::uint32_t> ranks =
            ranksReadThrough(*headwords, descriptions.get(), read);
        QVERIFY(read < std::size_t(QFileInfo(file).size()) + 100000);
        QVERIFY(std::all_of(ranks.begin(), ranks.end(),
                            [&](std::uint32_t rank) { return rank < headwords->size(); }));
        QVERIFY(headwords->isDamaged() && descriptions->isDamaged());
        for (qsizetype i = 0; i < everyKind().size(); ++i)
            QCOMPARE(rows(mapped.connection, everyKind().at(i)), expected.at(i));
    }
};

QTEST_GUILESS_MAIN(TestHostileCacheFiles)
#include "tst_hostilecachefiles.moc"
