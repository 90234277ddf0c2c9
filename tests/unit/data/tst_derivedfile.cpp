// The file of derived data: what is written is read back, and a file that is damaged, cut short,
// made for another key or another format, or whose header claims more than it holds, counts as
// absent or its damaged section as missing; never read outside the file.

#include "data/DerivedCache.h"
#include "data/DerivedFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <zlib.h>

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

} // namespace

class TestDerivedFile : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("table.derived"));
        QVERIFY(DerivedFile::write(
            m_path, kKey, {{7, {kFirst}}, {9, {kSecond.substr(0, 500), kSecond.substr(500)}}}));
        m_written = readAll(m_path);
        QVERIFY(!m_written.isEmpty());
    }

    void readsWhatWasWritten()
    {
        const auto file = DerivedFile::open(m_path, kKey);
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
        QVERIFY(!DerivedFile::open(m_path, key));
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
        const auto file = DerivedFile::open(m_path, kKey);
        QVERIFY(!file || !file->section(7) || !file->section(9));
    }

    // Each byte changed in turn: the file is absent, or the section that holds it is damaged;
    // what is read is always what was written.
    void flippedByteIsCaught()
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
            const auto file = DerivedFile::open(m_path, kKey);
            const QByteArray where = QByteArray::number(at);
            // The header up to its checksum; zeros follow it up to the first section.
            if (at < entries + 2 * 24 + 4) {
                QVERIFY2(!file, where.constData());
                continue;
            }
            QVERIFY2(file, where.constData());
            const auto first = file->section(7);
            const auto second = file->section(9);
            QVERIFY2(first.has_value() != (at >= firstBegin && at < firstEnd), where.constData());
            QVERIFY2(second.has_value() != (at >= secondBegin && at < secondEnd),
                     where.constData());
            QVERIFY2(!first || *first == kFirst, where.constData());
            QVERIFY2(!second || *second == kSecond, where.constData());
        }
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
        QVERIFY(!DerivedFile::open(m_path, kKey));
    }

    void otherFormatIsAbsent()
    {
        QByteArray bytes = m_written;
        poke(bytes, 8, std::uint32_t(2));
        resealHeader(bytes, 2);
        writeAll(m_path, bytes);
        QVERIFY(!DerivedFile::open(m_path, kKey));
    }

    void folderIsAbsent()
    {
        QVERIFY(!DerivedFile::open(m_dir.path(), kKey));
        QVERIFY(!DerivedFile::open(m_dir.filePath(QStringLiteral("missing")), kKey));
    }

    // A folder that cannot be written keeps nothing and says so.
    void unwritableFolderFails()
    {
        QVERIFY(!DerivedFile::write(m_dir.filePath(QStringLiteral("missing/table.derived")), kKey,
                                    {{1, {kFirst}}}));
    }

    // The folder keeps within its bound by removing the files used longest ago, and temporary
    // files that a write left behind.
    void evictsOldestPastTheBound()
    {
        QTemporaryDir folder;
        DerivedCache cache(folder.path(), 3200);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QStringList old{QStringLiteral("a.derived"), QStringLiteral("b.derived"),
                              QStringLiteral("c.derived")};
        for (int i = 0; i < old.size(); ++i) {
            const QString path = folder.filePath(old.at(i));
            writeAll(path, QByteArray(1000, 'o'));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(now.addSecs(-100 * (old.size() - i)),
                                     QFileDevice::FileModificationTime));
        }
        const QString stale = folder.filePath(QStringLiteral("d.derived.Xy12ab"));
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
        QVERIFY(DerivedFile::open(stored, kKey));
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_written;
};

QTEST_GUILESS_MAIN(TestDerivedFile)
#include "tst_derivedfile.moc"
