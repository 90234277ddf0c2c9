#include "data/TurkishLike.h"

#include "data/Sqlite.h"
#include "text/TurkishFolding.h"

#include <string>

void turkishLike(SqliteCall& call)
{
    if (call.isNull(0) || call.isNull(1))
        return;
    // The pattern of a statement is folded once and kept with the statement.
    const std::string* pattern = call.derived<std::string>(0, [&] {
        std::string folded;
        TurkishFolding::appendFolded(call.utf8(0), folded, TurkishFolding::Rule::Like);
        return folded;
    });
    if (!pattern) {
        call.setOutOfMemory();
        return;
    }
    thread_local std::string text;
    text.clear();
    TurkishFolding::appendFolded(call.utf8(1), text, TurkishFolding::Rule::Like);
    call.setInt(TurkishFolding::likeMatch(text, *pattern) ? 1 : 0);
}

void registerTurkishLike(SqliteDb& db)
{
    // like(pattern, text), as SQLite calls it for "text LIKE pattern".
    db.createFunction("like", 2, turkishLike);
}
