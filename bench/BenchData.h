#pragma once

#include <QString>

#include <cstdint>

// Makes a dictionary table of Turkish-like entries for the benchmarks: headwords of every Turkish
// letter in mixed case with the lengths of a real dictionary's, RTF descriptions of a few hundred
// bytes with escaped Turkish letters, and a small picture on about one row in fifty.
namespace BenchData {

void makeDictionary(const QString& path, const QString& table, int rows, std::uint32_t seed);

} // namespace BenchData
