#pragma once

class SqliteCall;
class SqliteDb;

// The dictionary's case-insensitive LIKE as the SQL function like(pattern, text): letters fold by
// TurkishFolding's LIKE rule, '%' and '_' count characters, not bytes.
void turkishLike(SqliteCall& call);

// Replaces SQLite's LIKE on a connection with turkishLike.
void registerTurkishLike(SqliteDb& db);
