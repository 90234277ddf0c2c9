// The file of derived data: what is written is read back, and a file whose header is damaged, that
// is cut short, made for another key or another format, or whose header claims more than it holds,
// counts as absent; a damaged section is read as the file holds it; never read outside the file,
// not even when it is cut short while it is mapped. The writer's check tells what it wrote from
// anything else. The folder that holds such files: only the user's own regular files
// in it are read, and its clean-up removes only the files that the cache made.

#include "data/DerivedCache.h"
#include "data/DerivedFile.h"
#include "data/DerivedFolder.h"
#include "tests/support/SocketFile.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kKey("the key of a table");
const std::string kFirst = "first section, eleven and more bytes";
const std::string kSecond(1000, 'x');

// Offsets of the header as the format lays it out.
constexpr qsizetype kCountAt = 12;
constexpr qsizetype kKeySizeAt = 16;
constexpr qsizetype kKeyAt = 24;

qsizetype entriesAt(qsizetype keySize)
{
    return kKeyAt + ((keySize + 7) & ~qsizetype(7));
}

bool writeDerived(const QString& path, const QByteArray& key,
                  const std::vector<DerivedFile::Section>& sections)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           DerivedFile::write(file, key, sections) && file.flush();
}

std::shared_ptr<const DerivedFile> openDerived(const QString& path, const QByteArray& key)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::shared_ptr<const DerivedFile> file = DerivedFile::open(fd, key);
    ::close(fd);
    return file;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

template <typename T>
void poke(QByteArray& bytes, qsizetype at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// Writes the checksum of the header anew, so that only the field changed before is wrong.
void resealHeader(QByteArray& bytes, std::uint32_t sections)
{
    const qsizetype end = entriesAt(kKey.size()) + qsizetype(sections) * 24;
    const auto crc = std::uint32_t(crc32_z(
        crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.constData()), z_size_t(end)));
    poke(bytes, end, crc);
}

// A device that keeps the bytes written to it and the size of each write.
class PieceRecorder : public QIODevice {
public:
    QByteArray bytes;
    std::vector<qint64> sizes;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        bytes.append(data, size);
        sizes.push_back(size);
        return size;
    }
};

} // namespace

class TestDerivedFile : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("table.derived"));
        QVERIFY(writeDerived(m_path, kKey,
                             {{7, {kFirst}}, {9, {kSecond.substr(0, 500), kSecond.substr(500)}}}));
        m_written = readAll(m_path);
        QVERIFY(!m_written.isEmpty());
    }

    void readsWhatWasWritten()
    {
        const auto file = openDerived(m_path, kKey);
        QVERIFY(file);
        QCOMPARE(file->section(7), std::optional<std::string_view>(kFirst));
        QCOMPARE(file->section(9), std::optional<std::string_view>(kSecond));
        QVERIFY(!file->section(8));
        QCOMPARE(file->size(), std::size_t(m_written.size()));
        // Sections begin at multiples of eight, for arrays of any type.
        QCOMPARE(reinterpret_cast<std::uintptr_t>(file->section(9)->data()) % 8, 0u);
    }

    void otherKeyIsAbsent_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("another table") << QByteArray("the key of a tablf");
        QTest::newRow("shorter") << QByteArray("the key of a tabl");
        QTest::newRow("longer") << QByteArray("the key of a table ");
        QTest::newRow("empty") << QByteArray();
    }
    void otherKeyIsAbsent()
    {
        QFETCH(QByteArray, key);
        QVERIFY(!openDerived(m_path, key));
    }

    // Cut short anywhere: in the header, in the key, in the table of sections, in a section.
    void truncatedIsAbsentOrDamaged_data()
    {
        QTest::addColumn<qsizetype>("size");
        for (const qsizetype size : {0, 1, 8, 12, 20, 24, 30, 40, 60, 80, 100})
            QTest::newRow(qPrintable(QString::number(size))) << size;
        QTest::newRow("last byte") << qsizetype(-1);
        QTest::newRow("half") << qsizetype(-2);
    }
    void truncatedIsAbsentOrDamaged()
    {
        QFETCH(qsizetype, size);
        const qsizetype cut = size == -1   ? m_written.size() - 1
                              : size == -2 ? m_written.size() / 2
                                           : size;
        writeAll(m_path, m_written.left(cut));
        const auto file = openDerived(m_path, kKey);
        QVERIFY(!file || !file->section(7) || !file->section(9));
    }

    // Each byte changed in turn: a change in the header up to its checksum makes the file absent;
    // one in a section is read as the file holds it, within that section, the other section as
    // written. What sections hold is taken on trust when a file is opened.
    void flippedByte()
    {
        const qsizetype entries = entriesAt(kKey.size());
        const auto sectionAt = [&](int index) {
            std::uint64_t offset = 0;
            std::uint64_t size = 0;
            std::memcpy(&offset, m_written.constData() + entries + index * 24 + 8, 8);
            std::memcpy(&size, m_written.constData() + entries + index * 24 + 16, 8);
            return std::make_pair(qsizetype(offset), qsizetype(offset + size));
        };
        const auto [firstBegin, firstEnd] = sectionAt(0);
        const auto [secondBegin, secondEnd] = sectionAt(1);
        QCOMPARE(secondEnd - secondBegin, qsizetype(kSecond.size()));
        for (qsizetype at = 0; at < m_written.size(); ++at) {
            QByteArray bytes = m_written;
            bytes[at] = char(bytes[at] ^ 0x20);
            writeAll(m_path, bytes);
            const auto file = openDerived(m_path, kKey);
            const QByteArray where = QByteArray::number(at);
            // The header up to its checksum; zeros follow it up to the first section.
            if (at < entries + 2 * 24 + 4) {
                QVERIFY2(!file, where.constData());
                continue;
            }
            QVERIFY2(file, where.constData());
            const auto first = file->section(7);
            const auto second = file->section(9);
            QVERIFY2(first && second, where.constData());
            QVERIFY2(*first == std::string_view(bytes.constData() + firstBegin,
                                                std::size_t(firstEnd - firstBegin)),
                     where.constData());
            QVERIFY2(*second == std::string_view(bytes.constData() + secondBegin,
                                                 std::size_t(secondEnd - secondBegin)),
                     where.constData());
        }
    }

    // The writer's check of what it wrote: true for the sections written, false for any other.
    void holdsOnlyWhatWasWritten_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("held");
        QTest::newRow("as written") << 0 << true;
        QTest::newRow("a byte of the first section") << 1 << false;
        QTest::newRow("the last byte of a piece") << 2 << false;
        QTest::newRow("the second section shorter") << 3 << false;
        QTest::newRow("a section missing") << 4 << false;
        QTest::newRow("a section more") << 5 << false;
        QTest::newRow("another section number") << 6 << false;
    }
    void holdsOnlyWhatWasWritten()
    {
        QFETCH(int, change);
        QFETCH(bool, held);
        std::string first = kFirst;
        std::string secondHalf = kSecond.substr(500);
        std::vector<DerivedFile::Section> expected{
            {7, {first}}, {9, {std::string_view(kSecond).substr(0, 500), secondHalf}}};
        switch (change) {
        case 1:
            first[3] = 'X';
            break;
        case 2:
            secondHalf.back() = 'z';
            break;
        case 3:
            expected[1].pieces[1] = std::string_view(secondHalf).substr(1);
            break;
        case 4:
            expected.pop_back();
            break;
        case 5:
            expected.push_back({11, {kFirst}});
            break;
        case 6:
            expected[0].id = 8;
            break;
        }
        const auto file = openDerived(m_path, kKey);
        QVERIFY(file);
        QCOMPARE(file->holds(expected), held);
    }

    // A header that claims more than the file holds, with its checksum made right again.
    void hugeSizesAreAbsent_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<quint64>("value");
        QTest::newRow("key size") << 0 << (quint64(1) << 60);
        QTest::newRow("section count") << 1 << quint64(0x7FFFFFFF);
        QTest::newRow("section offset") << 2 << (quint64(1) << 62);
        QTest::newRow("section size") << 3 << (quint64(1) << 62);
        QTest::newRow("offset plus size wraps") << 4 << ~quint64(7);
        QTest::newRow("section offset not aligned") << 2 << quint64(1);
    }
    void hugeSizesAreAbsent()
    {
        QFETCH(int, field);
        QFETCH(quint64, value);
        QByteArray bytes = m_written;
        const qsizetype entry = entriesAt(kKey.size());
        switch (field) {
        case 0:
            poke(bytes, kKeySizeAt, std::uint64_t(value));
            break;
        case 1:
            poke(bytes, kCountAt, std::uint32_t(value));
            break;
        case 2:
            poke(bytes, entry + 8, std::uint64_t(value));
            break;
        case 3:
            poke(bytes, entry + 16, std::uint64_t(value));
            break;
        case 4:
            poke(bytes, entry + 8, std::uint64_t(value));
            poke(bytes, entry + 16, std::uint64_t(64));
            break;
        }
        resealHeader(bytes, 2);
        writeAll(m_path, bytes);
        QVERIFY(!openDerived(m_path, kKey));
    }

    // A file of the format before (whose sections a reader checked itself) or after this one.
    void otherFormatIsAbsent_data()
    {
        QTest::addColumn<quint32>("version");
        QTest::newRow("the one before") << 1u;
        QTest::newRow("the one after") << 3u;
    }
    void otherFormatIsAbsent()
    {
        QFETCH(quint32, version);
        QByteArray bytes = m_written;
        poke(bytes, 8, std::uint32_t(version));
        resealHeader(bytes, 2);
        writeAll(m_path, bytes);
        QVERIFY(!openDerived(m_path, kKey));
    }

    void folderIsAbsent()
    {
        QVERIFY(!openDerived(m_dir.path(), kKey));
        QVERIFY(!openDerived(m_dir.filePath(QStringLiteral("missing")), kKey));
    }

    // Sections are handed to the device a page at a time at most, whatever their size and
    // pieces, so that the file cache holds the file in pages; the bytes are those of the file.
    void writesAPageAtATime_data()
    {
        QTest::addColumn<int>("firstSize");
        QTest::addColumn<int>("secondSize");
        for (const int size : {0, 1, 4095, 4096, 4097, 20000})
            QTest::addRow("%d and 3", size) << size << 3;
        QTest::newRow("two large pieces") << 9000 << 70000;
    }
    void writesAPageAtATime()
    {
        QFETCH(int, firstSize);
        QFETCH(int, secondSize);
        const std::string first(std::size_t(firstSize), 'a');
        std::string second(std::size_t(secondSize), 'b');
        second.back() = 'c';
        PieceRecorder recorder;
        QVERIFY(recorder.open(QIODevice::WriteOnly));
        QVERIFY(DerivedFile::write(recorder, kKey, {{1, {first, second}}, {2, {second}}}));
        QVERIFY(!recorder.sizes.empty());
        QVERIFY(*std::max_element(recorder.sizes.begin(), recorder.sizes.end()) <= 4096);
        writeAll(m_path, recorder.bytes);
        const auto file = openDerived(m_path, kKey);
        QVERIFY(file);
        QCOMPARE(file->section(1), std::optional<std::string_view>(first + second));
        QCOMPARE(file->section(2), std::optional<std::string_view>(second));
    }

    // A device that does not take the bytes: the write says so.
    void unwritableDeviceFails()
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
        QVERIFY(!DerivedFile::write(buffer, kKey, {{1, {kFirst}}}));
    }

    // Cut short while it is mapped, by another program: reading every byte of every section, as
    // found before the cut, does not end the process; the file says it is damaged, and its
    // sections are missing or as written. A file renamed over it leaves the mapping whole.
    void cutWhileMapped_data()
    {
        QTest::addColumn<qsizetype>("kept");
        QTest::newRow("emptied") << qsizetype(0);
        QTest::newRow("the header kept") << qsizetype(100);
        QTest::newRow("in the second section") << qsizetype(-600);
        QTest::newRow("replaced by a rename") << qsizetype(-1);
    }
    void cutWhileMapped()
    {
        QFETCH(qsizetype, kept);
        // Pages enough that the cut falls inside the mapping's pages, not only in its last one.
        const std::string large(3 * 4096, 'y');
        QVERIFY(writeDerived(m_path, kKey, {{7, {kFirst}}, {9, {large}}}));
        const auto file = openDerived(m_path, kKey);
        QVERIFY(file);
        const auto first = file->section(7);
        const auto second = file->section(9);
        QVERIFY(first && second);
        QVERIFY(!file->isDamaged());
        // Nothing read from the mapping stays in memory: the reads below go to the file again.
        file->release(*first);
        file->release(*second);

        if (kept == -1) {
            const QString other = m_dir.filePath(QStringLiteral("other"));
            QVERIFY(writeDerived(other, kKey, {{7, {kSecond}}}));
            QVERIFY(::rename(QFile::encodeName(other).constData(),
                             QFile::encodeName(m_path).constData()) == 0);
        } else {
            const qsizetype size = kept >= 0 ? kept : QFileInfo(m_path).size() + kept;
            QVERIFY(::truncate(QFile::encodeName(m_path).constData(), off_t(size)) == 0);
        }
        std::size_t sum = 0;
        for (const std::string_view bytes : {*first, *second}) {
            for (const char c : bytes)
                sum += std::uint8_t(c);
        }
        const std::size_t written = std::size_t('y') * large.size() +
                                    std::accumulate(kFirst.begin(), kFirst.end(), std::size_t(0));
        QCOMPARE(file->isDamaged(), kept != -1);
        QCOMPARE(sum == written, kept == -1);
        const auto again = file->section(9);
        QVERIFY(!again || *again == large);
        QCOMPARE(again.has_value(), kept == -1);
    }

    // Only the user's own regular files of the folder are opened: not a link, even to such a
    // file, nor a FIFO (whose open would wait for a writer), a socket, a folder or another
    // user's file.
    void openFileTakesOwnFilesOnly_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a regular file") << QStringLiteral("file");
        QTest::newRow("a link to a regular file") << QStringLiteral("link");
        QTest::newRow("a FIFO") << QStringLiteral("fifo");
        QTest::newRow("a socket") << QStringLiteral("socket");
        QTest::newRow("a folder") << QStringLiteral("folder");
        QTest::newRow("another user's file") << QStringLiteral("other's");
    }
    void openFileTakesOwnFilesOnly()
    {
        QFETCH(QString, kind);
        const QTemporaryDir home;
        const QString folderPath = home.filePath(QStringLiteral("derived"));
        const std::optional<DerivedFolder> folder = DerivedFolder::open(folderPath);
        QVERIFY(folder);
        const QByteArray at = QFile::encodeName(folderPath + QStringLiteral("/entry"));
        if (kind == QLatin1String("file") || kind == QLatin1String("other's")) {
            QVERIFY(QFile::copy(m_path, QFile::decodeName(at)));
            if (kind == QLatin1String("other's") && ::chown(at.constData(), 65534, 65534) != 0)
                QSKIP("giving a file to another user needs root");
        } else if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(m_path, QFile::decodeName(at)));
        } else if (kind == QLatin1String("fifo")) {
            QVERIFY(::mkfifo(at.constData(), 0600) == 0);
        } else if (kind == QLatin1String("socket")) {
            QVERIFY(bindSocketFile(QFile::decodeName(at)));
        } else {
            QVERIFY(QDir().mkpath(QFile::decodeName(at)));
        }
        const FileDescriptor fd = folder->openFile(QStringLiteral("entry"));
        QCOMPARE(fd.isOpen(), kind == QLatin1String("file"));
        if (fd.isOpen())
            QVERIFY(DerivedFile::open(fd.get(), kKey));
    }

    // A write that fails, or whose file its check refuses, leaves no temporary file behind, and
    // the file as it was. The check reads what was written.
    void failedWriteLeavesNothing_data()
    {
        QTest::addColumn<bool>("writes");
        QTest::newRow("the write fails") << false;
        QTest::newRow("the check refuses the file") << true;
    }
    void failedWriteLeavesNothing()
    {
        QFETCH(bool, writes);
        const QTemporaryDir home;
        const QString folderPath = home.filePath(QStringLiteral("derived"));
        const std::optional<DerivedFolder> folder = DerivedFolder::open(folderPath);
        QVERIFY(folder);
        QVERIFY(folder->writeFile(QStringLiteral("kept"),
                                  [](QIODevice& out) { return out.write("as it was") == 9; }));
        QByteArray checked;
        const auto check = [&checked](int fd) {
            checked.resize(32);
            checked.resize(qsizetype(std::max<ssize_t>(0, ::pread(fd, checked.data(), 32, 0))));
            return false;
        };
        QVERIFY(!folder->writeFile(
            QStringLiteral("kept"),
            [writes](QIODevice& out) {
                out.write("half of it");
                return writes;
            },
            check));
        QCOMPARE(checked, writes ? QByteArray("half of it") : QByteArray());
        QCOMPARE(
            QDir(folderPath)
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            QStringList{QStringLiteral("kept")});
        QCOMPARE(readAll(folderPath + QStringLiteral("/kept")), QByteArray("as it was"));
        struct stat status;
        QCOMPARE(
            ::lstat(QFile::encodeName(folderPath + QStringLiteral("/kept")).constData(), &status),
            0);
        QCOMPARE(status.st_mode, mode_t(S_IFREG | 0600));
    }

    // The folder keeps within its bound by removing the files used longest ago, and temporary
    // files that a write left behind.
    void evictsOldestPastTheBound()
    {
        QTemporaryDir home;
        const QDir folder(home.filePath(QStringLiteral("derived")));
        QVERIFY(QDir().mkpath(folder.path()));
        DerivedCache cache(folder.path(), 3200);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QStringList old{QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.derived"),
                              QStringLiteral("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.derived"),
                              QStringLiteral("cccccccccccccccccccccccccccccccc.derived")};
        for (int i = 0; i < old.size(); ++i) {
            const QString path = folder.filePath(old.at(i));
            writeAll(path, QByteArray(1000, 'o'));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(now.addSecs(-100 * (old.size() - i)),
                                     QFileDevice::FileModificationTime));
        }
        const QString stale =
            folder.filePath(QStringLiteral("dddddddddddddddddddddddddddddddd.derived.Xy12ab"));
        writeAll(stale, QByteArray(10, 't'));
        {
            QFile file(stale);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(now.addDays(-1), QFileDevice::FileModificationTime));
        }
        cache.store(QStringLiteral("/nowhere/Kavrel.mdb"), QStringLiteral("t"), kKey,
                    {{1, {kSecond}}});
        const QString stored =
            cache.fileFor(QStringLiteral("/nowhere/Kavrel.mdb"), QStringLiteral("t"));
        QVERIFY(QFile::exists(stored));
        // The new file and the two newest old ones fit in the bound; the oldest goes.
        QVERIFY(!QFile::exists(folder.filePath(old.at(0))));
        QVERIFY(QFile::exists(folder.filePath(old.at(1))));
        QVERIFY(QFile::exists(folder.filePath(old.at(2))));
        QVERIFY(!QFile::exists(stale));
        QVERIFY(openDerived(stored, kKey));
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_written;
};

QTEST_GUILESS_MAIN(TestDerivedFile)
#include "tst_derivedfile.moc"
