/*
 * Converts an old Jet database into the program's own format and swaps the result in at the same
 * path. replace runs the steps in a fixed order: clear leftovers, convert into "<db>.yeni", keep
 * the original's bytes under "<db>.jet" (or a numbered variant), then rename the result over the
 * database. Each step is synced before the next, so a kill leaves either the original or the
 * result plus a kept original. When the folder cannot be written, the conversion goes to a
 * temporary copy and nothing beside the database changes.
 */
#include "legacy/JetReplacement.h"

#include "data/EngineError.h"
#include "legacy/FileSync.h"
#include "legacy/MdbDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace JetReplacement {
namespace {

// Marks files still being written: the converted result and the copy of the original;
// clearLeftovers removes both.
const QString PartSuffix = QStringLiteral(".yeni");

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Same device and inode means two names for one file; false when either path cannot be stat'ed.
bool sameFile(const QString& a, const QString& b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(native(a).constData(), &first) == 0 &&
           ::stat(native(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Files of unequal size differ without being read; otherwise they are compared 1 MiB at a time.
bool sameContent(const QString& a, const QString& b)
{
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) ||
        first.size() != second.size())
        return false;
    constexpr qint64 Chunk = 1 << 20;
    while (!first.atEnd()) {
        if (first.read(Chunk) != second.read(Chunk))
            return false;
    }
    return true;
}

// Where the original is kept: "Kavrel.mdb.jet", unless that name holds another file (the
// original of an earlier conversion), then the first free of "Kavrel.mdb.jet.2", ".3"...
QString keepingPlace(const QString& databasePath)
{
    const QString first = keptOriginalPath(databasePath);
    for (int n = 1;; ++n) {
        const QString candidate = n == 1 ? first : first + QLatin1Char('.') + QString::number(n);
        // Taking a name that already holds this database's bytes lets a start after a kill reuse
        // the original it kept, instead of moving on to ".2".
        if (!QFileInfo::exists(candidate) || sameFile(candidate, databasePath) ||
            sameContent(candidate, databasePath))
            return candidate;
    }
}

void renameOver(const QString& from, const QString& to)
{
    // POSIX rename replaces an existing `to` in one step, so the destination name never goes
    // missing.
    if (std::rename(native(from).constData(), native(to).constData()) != 0)
        throw EngineError(QStringLiteral("%1, %2 adını alamadı: %3").arg(from, to, systemError()));
}

// Keeps the original under a second name: a hard link, or where the file system has none a copy
// that gets the name only once it is whole.
void keepOriginal(const QString& databasePath, const QString& place)
{
    // keepingPlace returns an existing name only when it already holds these bytes, so nothing
    // more is written.
    if (QFileInfo::exists(place))
        return;
    const QString folder = QFileInfo(databasePath).absolutePath();
    if (::link(native(databasePath).constData(), native(place).constData()) != 0) {
        const QString part = place + PartSuffix;
        // QFile::copy fails when the destination exists, so a partial copy from a killed run is
        // removed first.
        QFile::remove(part);
        if (!QFile::copy(databasePath, part))
            throw EngineError(QStringLiteral("%1 kopyalanamadı").arg(databasePath));
        syncFile(part);
        renameOver(part, place);
    }
    // Syncs the folder so the kept name is on disk before the result can replace the database.
    syncFolder(folder);
}

JetConversion::Outcome convertInto(const QString& databasePath, const QString& target,
                                   const JetConversion::ProgressCallback& progress,
                                   const Converter& converter)
{
    try {
        return converter(databasePath, target, progress);
    } catch (...) {
        // A half-written target is removed on any failure before the exception goes on.
        QFile::remove(target);
        throw;
    }
}

// Whether a file can be made at the path: the folder is written to for real, since the
// permissions that bind a program are more than its folder's mode says.
bool canCreate(const QString& path)
{
    QFile probe(path);
    // NewOnly fails on an existing file; replace has already cleared the result path through
    // clearLeftovers.
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    probe.remove();
    return true;
}

} // namespace

QString resultPath(const QString& databasePath)
{
    return databasePath + PartSuffix;
}

QString keptOriginalPath(const QString& databasePath)
{
    return databasePath + QStringLiteral(".jet");
}

void clearLeftovers(const QString& databasePath)
{
    const QFileInfo database(databasePath);
    QDir folder = database.absoluteDir();
    QStringList leftovers =
        folder.entryList({database.fileName() + QStringLiteral(".jet*") + PartSuffix},
                         QDir::Files | QDir::Hidden | QDir::System);
    // The result file does not match the pattern above, so it is added by name.
    leftovers.append(QFileInfo(resultPath(databasePath)).fileName());
    for (const QString& name : leftovers)
        folder.remove(name);
}

JetConversion::Outcome convertHere(const QString& source, const QString& target,
                                   const JetConversion::ProgressCallback& progress)
{
    const std::unique_ptr<LegacyDatabase> database = openJetDatabase(source);
    return JetConversion::convert(*database, target, progress);
}

Result replace(const QString& databasePath, const JetConversion::ProgressCallback& progress,
               const StepHook& afterStep, const Converter& converter)
{
    const auto step = [&](Step done) {
        if (afterStep)
            afterStep(done);
    };
    const QString folder = QFileInfo(databasePath).absolutePath();
    Result result;
    clearLeftovers(databasePath);
    const QString target = resultPath(databasePath);
    // Fallback: the original is left untouched, `kept` stays false and keptOriginal stays empty.
    if (!canCreate(target)) {
        result.temporary = std::make_unique<TemporaryCopy>(QDir::tempPath());
        result.openPath = result.temporary->path();
        result.outcome = convertInto(databasePath, result.openPath, progress, converter);
        return result;
    }
    // The result is complete before the original is touched, so a kill here leaves only a leftover
    // for the next start to clear.
    result.outcome = convertInto(databasePath, target, progress, converter);
    step(Step::ResultWritten);
    try {
        result.keptOriginal = keepingPlace(databasePath);
        keepOriginal(databasePath, result.keptOriginal);
    } catch (...) {
        // Without a kept original, the result must not replace the database, so it is removed.
        QFile::remove(target);
        throw;
    }
    step(Step::OriginalKept);
    // Only now is the original's name given up; its bytes live on at keptOriginal.
    renameOver(target, databasePath);
    syncFolder(folder);
    step(Step::ResultInPlace);
    result.openPath = databasePath;
    result.kept = true;
    return result;
}

} // namespace JetReplacement
