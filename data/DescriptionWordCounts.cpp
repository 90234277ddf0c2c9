#include "data/DescriptionWordCounts.h"

#include "data/Catalogue.h"
#include "data/EngineError.h"
#include "data/Sqlite.h"
#include "text/Utf8.h"
#include "text/WordCounts.h"

#include <cstdint>
#include <limits>

using namespace Qt::StringLiterals;

namespace DescriptionWordCounts {

QString countedTable()
{
    return Catalogue::tableFor(u"İngilizce - Türkçe"_s);
}

std::shared_ptr<const WordCounts> of(SqliteDb& db, const QString& table,
                                     const DescriptionText& descriptionText, int sliceRows)
{
    WordCounts::Counter counter;
    const QString sql =
        u"SELECT rowid, f_aciklama FROM %1 WHERE rowid > ?1 ORDER BY rowid LIMIT ?2"_s.arg(
            quoteIdentifier(table));
    std::u16string text;
    std::int64_t after = std::numeric_limits<std::int64_t>::min();
    for (int read = sliceRows; read == sliceRows;) {
        // Each slice in a read transaction of its own: another program that writes the file
        // waits for one slice at most, not for the whole table.
        const SqliteReadTransaction transaction(db);
        SqliteStatement rows = db.prepare(sql);
        rows.bindInt(1, after);
        rows.bindInt(2, sliceRows);
        for (read = 0; rows.step(); ++read) {
            after = rows.integer(0);
            if (rows.isNull(1))
                continue;
            const std::string_view stored = rows.utf8(1);
            text.clear();
            if (!descriptionText || !descriptionText(stored, text)) {
                // A plain value shows its text up to the first zero.
                text.clear();
                Utf8::appendUtf16(stored.substr(0, stored.find('\0')), text);
            }
            counter.addText(text);
        }
    }
    return std::make_shared<const WordCounts>(std::move(counter).counts());
}

std::shared_ptr<const WordCounts> ofFile(const QString& path,
                                         const DescriptionText& descriptionText)
{
    try {
        SqliteDb db(path, SqliteDb::Access::ReadOnly);
        return of(db, countedTable(), descriptionText);
    } catch (const EngineError&) {
        return std::make_shared<const WordCounts>();
    }
}

} // namespace DescriptionWordCounts
