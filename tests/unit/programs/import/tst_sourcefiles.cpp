#include "data/EngineError.h"
#include "programs/dictd/Dictd.h"
#include "programs/import/Dictzip.h"
#include "programs/import/SourceFormat.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/unit/programs/import/SourceFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace SourceFixtures;

namespace {

struct Run {
    int exitCode = -1;
    QString err;
};

// kavrel-import in a child process: a reader that waits on a pipe fails the test at the deadline
// instead of holding it. A reader that reads a device to its end stops at the sanitizer's
// allocation limit instead of filling the machine's memory.
Run runImport(const QString& database, const QString& source)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"ASAN_OPTIONS"_s,
                       environment.value(u"ASAN_OPTIONS"_s) + u":max_allocation_size_mb=256"_s);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KAVREL_IMPORT_BIN),
                  {u"--veritabani"_s, database, u"--sozluk"_s, u"Sizin Ekledikleriniz"_s, source});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

enum class Format { Tab, Dictd, DictdCompressed, StarDict, StarDictCompressed };

// Writes a small dictionary; returns the path to give the importer.
QString writeSource(Format format, const QString& base)
{
    const QList<DictdEntry> dictd = {{"çiçek", "çiçek\nflower\n"}, {"kuş", "kuş\nbird\n"}};
    const QList<StarDictEntry> starDict = {{"çiçek", {{'m', "flower"}}}, {"kuş", {{'m', "bird"}}}};
    switch (format) {
    case Format::Tab:
        writeFile(base + u".txt"_s, "çiçek\tflower\nkuş\tbird\n");
        return base + u".txt"_s;
    case Format::Dictd:
    case Format::DictdCompressed:
        writeDictd(base, dictd, format == Format::DictdCompressed);
        return base + u".index"_s;
    case Format::StarDict:
    case Format::StarDictCompressed: {
        const bool compressed = format == Format::StarDictCompressed;
        writeStarDict(
            base, starDict,
            {.sameTypeSequence = "m", .compressed = compressed, .compressedIndex = compressed});
        return base + u".ifo"_s;
    }
    }
    return {};
}

// What takes a file's place.
enum class Stand { Pipe, LinkToDevice, Folder, LinkToFile };

bool replaceWith(Stand stand, const QString& path)
{
    const QString original = path + u".asıl"_s;
    if (!QFile::rename(path, original))
        return false;
    switch (stand) {
    case Stand::Pipe:
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case Stand::LinkToDevice:
        return QFile::link(u"/dev/zero"_s, path);
    case Stand::Folder:
        return QDir().mkdir(path);
    case Stand::LinkToFile:
        return QFile::link(original, path);
    }
    return false;
}

// The message of the error that reading the source throws; empty when it reads.
QString readError(const QString& path, Import::Format format)
{
    try {
        Import::readSource(path, format);
    } catch (const EngineError& error) {
        return error.message();
    }
    return {};
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Eight megabytes of zeros: a few kilobytes compressed.
const QByteArray zeros(8 << 20, '\0');

enum class Packing { Dictzip, Gzip };

QByteArray pack(Packing packing, const QByteArray& data)
{
    return packing == Packing::Dictzip ? dictzip(data, 60000) : gzip(data);
}

} // namespace

class TestSourceFiles : public QObject {
    Q_OBJECT

private slots:
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void badByteInInfoFileIsNamed_data();
    void badByteInInfoFileIsNamed();
    void compressedFileLongerThanAskedIsRefused_data();
    void compressedFileLongerThanAskedIsRefused();
    void inflatingStopsPastTheLimit_data();
    void inflatingStopsPastTheLimit();
};

void TestSourceFiles::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<int>("stand");
    // Whether the import goes on: a link to a regular file is read, the ".syn" file is not read.
    QTest::addColumn<bool>("imported");

    const struct {
        const char* name;
        Format format;
        const char* ending;
    } files[] = {
        {"tab file", Format::Tab, ".txt"},
        {"dictd index", Format::Dictd, ".index"},
        {"dictd definitions", Format::Dictd, ".dict"},
        {"dictd dictzip definitions", Format::DictdCompressed, ".dict.dz"},
        {"StarDict .ifo", Format::StarDict, ".ifo"},
        {"StarDict .idx", Format::StarDict, ".idx"},
        {"StarDict .idx.gz", Format::StarDictCompressed, ".idx.gz"},
        {"StarDict .dict", Format::StarDict, ".dict"},
        {"StarDict .dict.dz", Format::StarDictCompressed, ".dict.dz"},
    };
    const struct {
        const char* name;
        Stand stand;
    } stands[] = {{"pipe", Stand::Pipe},
                  {"link to /dev/zero", Stand::LinkToDevice},
                  {"folder", Stand::Folder},
                  {"link to a file", Stand::LinkToFile}};
    for (const auto& file : files) {
        for (const auto& stand : stands)
            QTest::addRow("%s: %s", file.name, stand.name)
                << int(file.format) << QString::fromLatin1(file.ending) << int(stand.stand)
                << (stand.stand == Stand::LinkToFile);
    }
    QTest::newRow("StarDict .syn: pipe")
        << int(Format::StarDict) << u".syn"_s << int(Stand::Pipe) << true;
}

// A pipe, a device or a folder in the place of any file of a source stops the import with the
// file named as missing, at once; a link to a regular file is read as the file.
void TestSourceFiles::onlyRegularFilesAreRead()
{
    QFETCH(int, format);
    QFETCH(QString, ending);
    QFETCH(int, stand);
    QFETCH(bool, imported);
    QTemporaryDir dir;
    const QString base = dir.filePath(u"sözlük"_s);
    const QString source = writeSource(Format(format), base);
    QVERIFY(replaceWith(Stand(stand), base + ending));
    FixtureDatabase database;

    const Run run = runImport(database.path(), source);
    if (imported) {
        QCOMPARE(run.exitCode, 0);
    } else {
        QCOMPARE(run.exitCode, 2);
        const QString message = base + ending + u": dosya yok"_s;
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }
}

void TestSourceFiles::badByteInInfoFileIsNamed_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("fault");
    // The .ifo lines: the magic line, version, bookname, wordcount, idxfilesize,
    // sametypesequence, synwordcount.
    QTest::newRow("zero byte in the version") << QByteArray("version=2.4.2")
                                              << QByteArray("version=\0"
                                                            "2.4.2",
                                                            14)
                                              << u"satır 2: sıfır baytı (bayt 8)"_s;
    QTest::newRow("zero byte in a later line")
        << QByteArray("bookname=Fixture") << QByteArray("bookname=Fi\0xture", 17)
        << u"satır 3: sıfır baytı (bayt 11)"_s;
    QTest::newRow("zero byte in the magic line, after a byte order mark")
        << QByteArray("StarDict's") << QByteArray("\xEF\xBB\xBFStarDict\0s", 13)
        << u"satır 1: sıfır baytı (bayt 8)"_s;
    QTest::newRow("zero byte before a CR LF line end")
        << QByteArray("synwordcount=1\n") << QByteArray("synwordcount=1\0\r\n", 17)
        << u"satır 7: sıfır baytı (bayt 14)"_s;
    QTest::newRow("invalid UTF-8")
        << QByteArray("bookname=Fixture") << QByteArray("bookname=Fi\xC3xture")
        << u"satır 3: geçersiz UTF-8 (bayt 11)"_s;
}

// A zero byte or invalid UTF-8 in the .ifo stops the import with the line and the byte, as in
// the other files of a source, instead of cutting the file there.
void TestSourceFiles::badByteInInfoFileIsNamed()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QString, fault);
    QTemporaryDir dir;
    const QString ifo = writeSource(Format::StarDict, dir.filePath(u"sözlük"_s));
    const QByteArray info = readAll(ifo);
    QVERIFY(info.contains(before));
    QVERIFY(writeFile(ifo, QByteArray(info).replace(before, after)));
    QCOMPARE(readError(ifo, Import::Format::StarDict), ifo + u": "_s + fault);
}

void TestSourceFiles::compressedFileLongerThanAskedIsRefused_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<int>("packing");
    QTest::addColumn<QString>("setBy");
    const QString indexSize = u".ifo dosyasındaki \"idxfilesize\""_s;
    const QString entries = u"dizindeki girdilerin en uzak sonu"_s;
    QTest::newRow("StarDict .idx.gz")
        << int(Format::StarDictCompressed) << u".idx.gz"_s << int(Packing::Gzip) << indexSize;
    QTest::newRow("StarDict .dict.dz, dictzip")
        << int(Format::StarDictCompressed) << u".dict.dz"_s << int(Packing::Dictzip) << entries;
    QTest::newRow("StarDict .dict.dz, gzip without a chunk table")
        << int(Format::StarDictCompressed) << u".dict.dz"_s << int(Packing::Gzip) << entries;
    QTest::newRow("dictd .dict.dz, dictzip")
        << int(Format::DictdCompressed) << u".dict.dz"_s << int(Packing::Dictzip) << entries;
    QTest::newRow("dictd .dict.dz, gzip without a chunk table")
        << int(Format::DictdCompressed) << u".dict.dz"_s << int(Packing::Gzip) << entries;
}

// A compressed file whose data runs on, in zeros, past what the source asks for (the index
// size that the .ifo gives, the farthest end of an entry that the index gives) is refused with
// that size.
void TestSourceFiles::compressedFileLongerThanAskedIsRefused()
{
    QFETCH(int, format);
    QFETCH(QString, ending);
    QFETCH(int, packing);
    QFETCH(QString, setBy);
    QTemporaryDir dir;
    const QString base = dir.filePath(u"sözlük"_s);
    const QString source = writeSource(Format(format), base);
    const QString path = base + ending;
    const QByteArray data = Dictd::gunzip(readAll(path));
    QVERIFY(!data.isEmpty());
    QVERIFY(writeFile(path, pack(Packing(packing), data + zeros)));

    const Import::Format read = Format(format) == Format::DictdCompressed
                                    ? Import::Format::Dictd
                                    : Import::Format::StarDict;
    QCOMPARE(readError(source, read),
             path + u": açılan veri %1 baytı aşıyor (%2)"_s.arg(data.size()).arg(setBy));
}

void TestSourceFiles::inflatingStopsPastTheLimit_data()
{
    QTest::addColumn<int>("packing");
    QTest::addColumn<qint64>("piece");
    QTest::newRow("dictzip") << int(Packing::Dictzip) << qint64(60000);
    QTest::newRow("gzip without a chunk table") << int(Packing::Gzip) << qint64(64 << 10);
}

// Inflating stops less than a piece (a dictzip chunk, or the 64 KiB of a stream read) past
// the limit, not at the end of the data; data of exactly the limit inflates whole.
void TestSourceFiles::inflatingStopsPastTheLimit()
{
    QFETCH(int, packing);
    QFETCH(qint64, piece);
    const QByteArray file = pack(Packing(packing), zeros);
    const qint64 limit = 1000;
    try {
        Import::inflateGzip(file, {limit, u"sınama"_s});
        QFAIL("the data was read past the limit");
    } catch (const Import::CompressedDataFault& fault) {
        QCOMPARE(fault.fault, u"açılan veri 1000 baytı aşıyor (sınama)"_s);
        QVERIFY2(fault.offset > limit && fault.offset <= limit + piece,
                 qPrintable(QString::number(fault.offset)));
    }
    QCOMPARE(Import::inflateGzip(file, {zeros.size(), u"sınama"_s}), zeros);
}

QTEST_MAIN(TestSourceFiles)
#include "tst_sourcefiles.moc"
