#include "data/DescriptionWordCounts.h"

#include "data/Catalogue.h"
#include "data/EngineError.h"
#include "data/Sqlite.h"
#include "text/Utf8.h"
#include "text/WordCounts.h"

using namespace Qt::StringLiterals;

namespace DescriptionWordCounts {

QString countedTable()
{
    return Catalogue::tableFor(u"İngilizce - Türkçe"_s);
}

std::shared_ptr<const WordCounts> of(SqliteDb& db, const QString& table,
                                     const DescriptionText& descriptionText)
{
    WordCounts::Counter counter;
    const SqliteReadTransaction read(db);
    SqliteStatement rows = db.prepare(u"SELECT f_aciklama FROM %1"_s.arg(quoteIdentifier(table)));
    std::u16string text;
    while (rows.step()) {
        if (rows.isNull(0))
            continue;
        const std::string_view stored = rows.utf8(0);
        text.clear();
        if (!descriptionText || !descriptionText(stored, text)) {
            // A plain value shows its text up to the first zero.
            text.clear();
            Utf8::appendUtf16(stored.substr(0, stored.find('\0')), text);
        }
        counter.addText(text);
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
