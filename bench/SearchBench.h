#pragma once

#include <QString>

#include <functional>

class DbQuery;
class SqliteDb;

// What the search benchmarks share: timing, the engine's and stock SQLite's runs of the same
// search, and the count of rows by the search's rules.
namespace SearchBench {

struct Timing {
    double median = 0;
    double minimum = 0;
    double maximum = 0;
    long long rows = 0;
};

Timing measure(int runs, const std::function<long long()>& run);

// The word search as the window runs it on the dictionary of the caption; the rows found.
long long engineSearch(DbQuery& query, const QString& caption, const QString& word, bool insideWord,
                       bool insideDescription);

// Stock SQLite stepping through the rows of a query text.
long long stockSearch(SqliteDb& db, const QString& text);

// The rows that the search's rules give, by folding every headword and the shown text of every
// description in turn.
long long ruleCount(SqliteDb& db, const QString& table, const QString& word, bool insideWord,
                    bool insideDescription);

// A file with the table of the caption only, holding the rows of that table in the sample database
// again and again, each copy's headwords with the number of the copy after them, up to the given
// count.
void makeScaled(const QString& sample, const QString& caption, const QString& path, int rows);

void print(const char* name, const Timing& engine, const Timing& peer, const char* peerName);

// The process's peak resident memory in MB.
double peakMegabytes();

} // namespace SearchBench
