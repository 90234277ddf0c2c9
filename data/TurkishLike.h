#pragma once

class SqliteDb;

// Replaces SQLite's LIKE on a connection with the dictionary's case-insensitive one: letters fold
// by TurkishFolding's LIKE rule, '%' and '_' count characters, not bytes.
void registerTurkishLike(SqliteDb& db);
