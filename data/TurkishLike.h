#pragma once

struct sqlite3;

// Replaces SQLite's LIKE on a connection with the Turkish case-insensitive one.
void registerTurkishLike(sqlite3* db);
