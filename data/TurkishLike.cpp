#include "TurkishLike.h"

#include "EngineError.h"
#include "TurkishFolding.h"

#include <QString>

#include <sqlite3.h>

#include <string>

namespace {

std::string_view valueText(sqlite3_value* value)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? std::string_view(text, size_t(sqlite3_value_bytes(value))) : std::string_view();
}

void likeFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return;

    // The pattern of a statement is folded once and kept with the statement.
    auto* pattern = static_cast<std::string*>(sqlite3_get_auxdata(context, 0));
    if (!pattern) {
        pattern = new std::string;
        TurkishFolding::appendFolded(valueText(argv[0]), *pattern);
        sqlite3_set_auxdata(context, 0, pattern,
                            [](void* p) { delete static_cast<std::string*>(p); });
        pattern = static_cast<std::string*>(sqlite3_get_auxdata(context, 0));
        if (!pattern) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }

    thread_local std::string text;
    text.clear();
    TurkishFolding::appendFolded(valueText(argv[1]), text);
    sqlite3_result_int(context, TurkishFolding::likeMatch(text, *pattern) ? 1 : 0);
}

} // namespace

void registerTurkishLike(sqlite3* db)
{
    const int rc = sqlite3_create_function_v2(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                              nullptr, likeFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw EngineError(QString::fromUtf8(sqlite3_errmsg(db)));
}
