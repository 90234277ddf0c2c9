#pragma once

#include <QString>

// Mends the FreeDict headwords that the source spells wrong, before they become rows.
namespace SampleDb {

struct MendedHeadword {
    QString text;
    // The source wrote cp1254 text read as cp1252 (ý þ ð Ý Þ Ð for ı ş ğ İ Ş Ğ).
    bool codePage = false;
    // A homograph number after the word ("ear1", "earth 2") was dropped.
    bool homographMark = false;
    // Commas and spaces at the end were removed.
    bool punctuation = false;
    // Spaces before a comma were removed ("draft , draught").
    bool commaSpacing = false;

    bool changed() const { return codePage || homographMark || punctuation || commaSpacing; }
};

// The headword with the code page slip repaired, its homograph number dropped, its trailing
// commas and spaces trimmed and no space before a comma. Full stops stay: they end abbreviations
// ("cf.", "b.c.").
MendedHeadword mendHeadword(const QString& headword);

} // namespace SampleDb
