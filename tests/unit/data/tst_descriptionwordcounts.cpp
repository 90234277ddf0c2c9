/*
 * Tests that word counts come only from the description column of the counted table. Each value
 * goes through shownText, which keeps only what follows a "shown:" mark; a value without the mark
 * is counted as plain text. Headwords, the mark itself and other tables add nothing to the counts.
 * A missing table or a missing file gives an empty result instead of throwing. Reading the table
 * in slices of any size counts each row once.
 */
#include "data/DescriptionWordCounts.h"
#include "data/Sqlite.h"
#include "tests/support/FixtureDatabase.h"
#include "text/WordCounts.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Reads a description as a document that says "shown:" before its text, and takes any other value
// for no document.
bool shownText(std::string_view stored, std::u16string& text)
{
    constexpr std::string_view mark = "shown:";
    if (!stored.starts_with(mark))
        return false;
    // Appends rather than replaces, so the text after the mark is added to whatever the caller
    // already holds; the mark itself is never copied, which is why "shown" counts 0.
    text += QString::fromUtf8(stored.substr(mark.size())).toStdU16String();
    return true;
}

} // namespace

class TestDescriptionWordCounts : public QObject {
    Q_OBJECT
private slots:
    void countsTheShownText_data();
    void countsTheShownText();
    void noCountsWithoutTheTable();
    void everyRowInSlices_data();
    void everyRowInSlices();
};

void TestDescriptionWordCounts::countsTheShownText_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<uint>("count");
    // 3 is one "bölüm" in the shown document plus two in the plain value "Bölüm; bölüm", so a
    // capital and a lowercase spelling count as one word.
    QTest::newRow("in documents and plain values") << u"bölüm"_s << 3u;
    QTest::newRow("as a reader sees it") << u"shown"_s << 0u;
    QTest::newRow("a headword is not counted") << u"chapter"_s << 0u;
    QTest::newRow("another table is not counted") << u"kitap"_s << 0u;
}

void TestDescriptionWordCounts::countsTheShownText()
{
    QFETCH(QString, word);
    QFETCH(uint, count);
    FixtureDatabase fixture;
    const QString table = DescriptionWordCounts::countedTable();
    fixture.createTable(table);
    fixture.createTable(u"t_kavrel_turkce_ingilizce"_s);
    fixture.insert(table, {u"chapter"_s, u"shown:bölüm, kısım"_s});
    fixture.insert(table, {u"section"_s, u"Bölüm; bölüm"_s});
    // A null description must add no words and must not stop the count.
    fixture.insert(table, {u"nothing"_s, std::nullopt});
    // The same word in another table, whose count must stay 0.
    fixture.insert(u"t_kavrel_turkce_ingilizce"_s, {u"kitap"_s, u"kitap"_s});
    const auto counts = DescriptionWordCounts::ofFile(fixture.path(), shownText);
    QCOMPARE(uint(counts->countOf(word.toStdU16String())), count);
}

void TestDescriptionWordCounts::noCountsWithoutTheTable()
{
    FixtureDatabase fixture;
    fixture.createTable(u"t_kavrel_turkce_ingilizce"_s);
    QCOMPARE(DescriptionWordCounts::ofFile(fixture.path(), shownText)->size(), std::size_t(0));
    // A file that does not exist also yields a usable, empty result rather than an exception.
    QCOMPARE(DescriptionWordCounts::ofFile(fixture.folder() + u"none.mdb"_s, shownText)->size(),
             std::size_t(0));
}

void TestDescriptionWordCounts::everyRowInSlices_data()
{
    QTest::addColumn<int>("sliceRows");
    QTest::newRow("a row a slice") << 1;
    QTest::newRow("slices that divide the rows") << 2;
    // Slices of three then one: the short final slice must still be read.
    QTest::newRow("a last slice cut short") << 3;
    QTest::newRow("one slice for all") << 4;
    QTest::newRow("one slice, larger") << DescriptionWordCounts::SliceRows;
}

// The table is read in slices of rows, each row once, whatever the slice's size.
void TestDescriptionWordCounts::everyRowInSlices()
{
    QFETCH(int, sliceRows);
    FixtureDatabase fixture;
    const QString table = DescriptionWordCounts::countedTable();
    fixture.createTable(table);
    for (const QString& headword : {u"a"_s, u"b"_s, u"c"_s, u"d"_s})
        fixture.insert(table, {headword, u"bölüm "_s + headword});
    SqliteDb db(fixture.path(), SqliteDb::Access::ReadOnly);
    const auto counts = DescriptionWordCounts::of(db, table, shownText, sliceRows);
    QCOMPARE(counts->countOf(u"bölüm"), 4u);
    QCOMPARE(counts->countOf(u"d"), 1u);
    // Five words: "bölüm" from every row plus each letter in its own description; a row read twice
    // would make bölüm 5, a skipped row 3.
    QCOMPARE(counts->size(), std::size_t(5));
}

QTEST_GUILESS_MAIN(TestDescriptionWordCounts)
#include "tst_descriptionwordcounts.moc"
