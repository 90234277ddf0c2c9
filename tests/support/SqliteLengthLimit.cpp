#include "tests/support/SqliteLengthLimit.h"

#include <sqlite3.h>

namespace {

int g_bytes = 0;

int applyLimit(sqlite3* db, const char** /*error*/, const sqlite3_api_routines* /*api*/)
{
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, g_bytes);
    return SQLITE_OK;
}

// SQLite calls automatic extensions with the signature above through a generic pointer.
using EntryPoint = void (*)();

EntryPoint entryPoint()
{
    return reinterpret_cast<EntryPoint>(&applyLimit);
}

} // namespace

SqliteLengthLimit::SqliteLengthLimit(int bytes)
{
    g_bytes = bytes;
    sqlite3_auto_extension(entryPoint());
}

SqliteLengthLimit::~SqliteLengthLimit()
{
    sqlite3_cancel_auto_extension(entryPoint());
}
