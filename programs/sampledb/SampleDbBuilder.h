#pragma once

#include "data/Schema.h"
#include "programs/sampledb/TurkishEntries.h"

#include <QList>
#include <QString>

// Builds the sample database: every dictionary table of the schema, the two FreeDict
// dictionaries (the Turkish-English one with the English-Turkish one turned around added to it)
// and the small hand-written tables.
namespace SampleDb {

struct Options {
    QString outputPath;
    // Where freedict-tur-eng.{index,dict.dz} and freedict-eng-tur.{index,dict.dz} live.
    QString dictDir = QStringLiteral("/usr/share/dictd");
    // Where Hunspell's tr_TR and en_US dictionaries live, against which the Turkish headwords are
    // checked.
    QString hunspellDir = QStringLiteral("/usr/share/hunspell");
    // Replace an existing output file.
    bool force = false;
};

struct TableCount {
    QString table;
    qint64 rows = 0;
};

// How many dictionary headwords were mended, by kind; one headword may count in several.
struct HeadwordRepairs {
    int codePage = 0;
    int homographMarks = 0;
    int punctuation = 0;
    int commaSpacing = 0;
};

// What the English-Turkish entries turned around gave the Turkish-English table.
struct ReversalCount {
    // Turkish words that became headwords of their own.
    int added = 0;
    // Turkish words whose English words went to an entry of the Turkish-English source.
    int merged = 0;
};

struct Result {
    // Every table in catalogue order.
    QList<TableCount> counts;
    // Dictionary entries left out because their headword is longer than 50 characters.
    int skippedHeadwords = 0;
    HeadwordRepairs repairs;
    ReversalCount reversal;
    SpellingCount spelling;
};

constexpr int maxHeadwordLength = Schema::MaxHeadwordLength;

// Builds the database into "<output>.tmp" and renames it to the output only when complete.
// Throws EngineError (nothing is left behind then). Needs a QGuiApplication for the pictures.
Result build(const Options& options);

} // namespace SampleDb
