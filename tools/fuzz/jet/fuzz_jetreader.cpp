// libFuzzer target for the Jet reader: any file gives its tables' rows or an error with a reason,
// never a crash, a hang or a read outside a page, in libmdb or in the reader around it.

#include "data/EngineError.h"
#include "legacy/MdbDatabase.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // libmdb reads files, not memory: the input is written to one of the fuzzer's own.
    static const QString path =
        QDir::temp().filePath(QStringLiteral("kavrel-fuzz-jet-%1.mdb").arg(getpid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    try {
        const std::unique_ptr<LegacyDatabase> database = openJetDatabase(path);
        for (const QString& table : database->tables())
            database->readTable(table, [](const LegacyRow&) {});
    } catch (const EngineError&) {
    }
    return 0;
}
