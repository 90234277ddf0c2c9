#pragma once

class SqliteDb;

// Replaces SQLite's LIKE on a connection with the Turkish case-insensitive one.
void registerTurkishLike(SqliteDb& db);
