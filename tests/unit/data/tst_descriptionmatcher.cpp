/*
 * Tests DescriptionMatcher, which takes ranked stored values and LIKE patterns and returns the
 * ranks of the values whose shown text matches. Generated rows go through matcher.add and finish
 * on the calling thread or on workers, with batches of various sizes. The result must equal
 * expectedRanks, a one-value-at-a-time evaluation that calls bracketText and TurkishFolding
 * directly. Other tests check that the converter's exceptions reach the caller, and that a matcher
 * destroyed before finish still lets the process go on.
 */
#include "data/DescriptionMatcher.h"
#include "text/TurkishFolding.h"
#include "text/Utf8.h"

#include <QRandomGenerator>
#include <QtTest>

#include <stdexcept>

// The matcher with a toy document format: a value in brackets shows the text between them with
// every '~' dropped, as markup splitting a word; anything else counts as it is stored.
namespace {

// Returns true only for a bracketed value, and only then appends its shown text to text, which it
// never clears. "[ki~tap]" appends "kitap" and returns true, and "[]" appends nothing but is still
// true. "ki~tap" and "[" return false and leave text as it was.
bool bracketText(std::string_view stored, std::u16string& text)
{
    if (stored.size() < 2 || stored.front() != '[' || stored.back() != ']')
        return false;
    std::u16string all;
    Utf8::appendUtf16(stored.substr(1, stored.size() - 2), all);
    for (char16_t c : all) {
        if (c != u'~')
            text.push_back(c);
    }
    return true;
}

// Folds each pattern by the Like rule first, because both the matcher and expectedRanks compare
// folded patterns with folded text.
std::vector<LikePattern> patterns(std::initializer_list<const char16_t*> list)
{
    std::vector<LikePattern> out;
    for (const char16_t* pattern : list)
        out.push_back(LikePattern::fromFolded(
            TurkishFolding::foldedUtf8(QStringView(pattern), TurkishFolding::Rule::Like)));
    return out;
}

struct Row {
    std::uint32_t rank;
    std::string stored;
};

// Values of every kind in a fixed random order: plain text and bracketed documents, Turkish
// letters in both cases, the searched word whole, split by markup or absent.
std::vector<Row> generatedRows(int count)
{
    static const char* const parts[] = {"KIŞ",  "kış", "ki~ş", "çiçek", "ÇİÇEK", "kar",
                                        "k~ar", "KAR", "ağaç", "ev",    "ışık",  "İSTANBUL",
                                        "dağ ", " ",   "~",    "Kar",   "kâr",   "𐐀"};
    // A fixed seed gives the same rows on every run, so a failing row can be found again.
    QRandomGenerator random(1254);
    std::vector<Row> rows;
    for (int i = 0; i < count; ++i) {
        std::string value;
        // The upper bound is exclusive, so a value has one to eleven parts.
        const int length = int(random.bounded(1, 12));
        for (int j = 0; j < length; ++j)
            value += parts[random.bounded(int(std::size(parts)))];
        if (random.bounded(2) == 0)
            value = "[" + value + "]";
        // Ranks fall by three from row to row and never repeat. With 5000 rows the first gets
        // 15000 and the last gets 3, so the sorted lists compared below run opposite to the order
        // of adding.
        rows.push_back({std::uint32_t(count - i) * 3, value});
    }
    return rows;
}

// The plain evaluation: one value after another on this thread.
std::vector<std::uint32_t> expectedRanks(const std::vector<Row>& rows,
                                         const std::vector<LikePattern>& wanted)
{
    std::vector<std::uint32_t> ranks;
    for (const Row& row : rows) {
        std::u16string shown;
        std::string folded;
        // A bracketed value is folded from its shown text, through UTF-8, and any other value from
        // its stored bytes, the same split that bracketText gives the matcher.
        if (bracketText(row.stored, shown)) {
            const QByteArray utf8 = QString::fromStdU16String(shown).toUtf8();
            TurkishFolding::appendFolded(std::string_view(utf8.constData(), size_t(utf8.size())),
                                         folded, TurkishFolding::Rule::Like);
        } else
            TurkishFolding::appendFolded(row.stored, folded, TurkishFolding::Rule::Like);
        // A row matching several patterns still gives its rank only once, because the loop stops
        // at the first match.
        for (const LikePattern& pattern : wanted) {
            if (TurkishFolding::likeMatch(folded, pattern.folded)) {
                ranks.push_back(row.rank);
                break;
            }
        }
    }
    // Sorted ascending, the order in which the tests expect finish to return its ranks.
    std::sort(ranks.begin(), ranks.end());
    return ranks;
}

} // namespace

class TestDescriptionMatcher : public QObject {
    Q_OBJECT
private slots:
    void sameRanksOnAnyNumberOfThreads_data();
    void sameRanksOnAnyNumberOfThreads();
    void shownTextIsMatched_data();
    void shownTextIsMatched();
    void errorOfAWorkerReachesTheCaller_data();
    void errorOfAWorkerReachesTheCaller();
    void stopsWhenLeftUnfinished();
};

void TestDescriptionMatcher::sameRanksOnAnyNumberOfThreads_data()
{
    QTest::addColumn<unsigned>("workers");
    QTest::addColumn<int>("batchBytes");
    QTest::newRow("on the calling thread") << 0u << 64;
    QTest::newRow("one worker, a value a batch") << 1u << 1;
    QTest::newRow("one worker") << 1u << 300;
    QTest::newRow("three workers") << 3u << 200;
    QTest::newRow("batches larger than the data")
        << 3u << int(DescriptionMatcher::DefaultBatchBytes);
}

void TestDescriptionMatcher::sameRanksOnAnyNumberOfThreads()
{
    QFETCH(unsigned, workers);
    QFETCH(int, batchBytes);
    const std::vector<Row> rows = generatedRows(5000);
    for (const auto& wanted : {patterns({u"%kar%"}), patterns({u"%kış%", u"%çiçek%"}),
                               patterns({u"%i_t%"}), patterns({u"ev%"}), patterns({u"%"})}) {
        // Each row of the data is run against the same five pattern sets, so only the worker count
        // and batch size change between rows.
        DescriptionMatcher matcher(wanted, bracketText, workers, std::size_t(batchBytes));
        // Called before any value is added; the index taken after finish must then answer the
        // patterns with the same ranks.
        matcher.keepFoldedTexts();
        for (const Row& row : rows)
            matcher.add(row.rank, row.stored);
        const std::vector<std::uint32_t> found = matcher.finish();
        const std::vector<std::uint32_t> expected = expectedRanks(rows, wanted);
        // An empty expected list would make the comparison prove nothing, so every pattern set
        // must match some generated row.
        QVERIFY(!expected.empty());
        QCOMPARE(found, expected);
        // The folded texts kept by every thread answer the same patterns alike.
        const std::shared_ptr<const DescriptionIndex> index = matcher.takeIndex();
        QVERIFY(index);
        QCOMPARE(index->matches(wanted), expected);
    }
}

void TestDescriptionMatcher::shownTextIsMatched_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");
    QTest::newRow("split by markup") << QByteArray("[ki~tap]") << u"%kitap%"_qs << true;
    QTest::newRow("markup is not shown") << QByteArray("[ki~tap]") << u"%~%"_qs << false;
    QTest::newRow("plain value as stored") << QByteArray("ki~tap") << u"%i~t%"_qs << true;
    QTest::newRow("capital I is i") << QByteArray("[IŞIK]") << u"%işik%"_qs << true;
    QTest::newRow("capital I is not ı") << QByteArray("[IŞIK]") << u"%ışık%"_qs << false;
    QTest::newRow("dotted capital İ is i") << QByteArray("[İŞİK]") << u"%işik%"_qs << true;
    QTest::newRow("ı matches only ı") << QByteArray("[ışık]") << u"%ışık%"_qs << true;
    QTest::newRow("ı is not i") << QByteArray("[ışık]") << u"%işik%"_qs << false;
    QTest::newRow("beyond the BMP") << QByteArray("[𐐀]") << u"%𐐨%"_qs << true;
    // A zero ends the text that a plain value shows.
    QTest::newRow("plain value before a zero") << QByteArray("abc\0def", 7) << u"%abc%"_qs << true;
    QTest::newRow("plain value after a zero") << QByteArray("abc\0def", 7) << u"%def%"_qs << false;
}

void TestDescriptionMatcher::shownTextIsMatched()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    DescriptionMatcher matcher(
        {LikePattern::fromFolded(TurkishFolding::foldedUtf8(pattern, TurkishFolding::Rule::Like))},
        bracketText, 0);
    // The size is passed explicitly, so the bytes after a zero in a plain value reach the matcher;
    // the last data row shows they are still not matched.
    matcher.add(7, std::string_view(stored.constData(), std::size_t(stored.size())));
    QCOMPARE(matcher.finish(),
             matches ? std::vector<std::uint32_t>{7} : std::vector<std::uint32_t>{});
}

void TestDescriptionMatcher::errorOfAWorkerReachesTheCaller_data()
{
    QTest::addColumn<unsigned>("workers");
    QTest::newRow("on the calling thread") << 0u;
    QTest::newRow("on workers") << 2u;
}

void TestDescriptionMatcher::errorOfAWorkerReachesTheCaller()
{
    QFETCH(unsigned, workers);
    // Throws for one value and behaves like bracketText for every other.
    const auto failing = [](std::string_view stored, std::u16string& text) {
        if (stored == "[bad]")
            throw std::runtime_error("unreadable");
        return bracketText(stored, text);
    };
    const std::vector<Row> rows = generatedRows(2000);
    bool thrown = false;
    try {
        DescriptionMatcher matcher(patterns({u"%kar%"}), failing, workers, 100);
        for (std::size_t i = 0; i < rows.size(); ++i)
            matcher.add(rows[i].rank, i == 700 ? std::string_view("[bad]") : rows[i].stored);
        matcher.finish();
    } catch (const std::runtime_error& error) {
        // Only the converter's own exception counts; any other runtime_error leaves thrown false.
        thrown = QByteArray(error.what()) == "unreadable";
    }
    QVERIFY(thrown);
}

// A search cut short by an error of the database leaves the matcher unfinished; its workers stop.
void TestDescriptionMatcher::stopsWhenLeftUnfinished()
{
    const std::vector<Row> rows = generatedRows(3000);
    // Twenty matchers are destroyed without finish, after 0, 150, and so on up to 2850 added rows.
    // The loop ends only if destroying an unfinished matcher with two workers returns.
    for (int i = 0; i < 20; ++i) {
        DescriptionMatcher matcher(patterns({u"%kar%"}), bracketText, 2, 50);
        for (std::size_t j = 0; j < rows.size() / 20 * std::size_t(i); ++j)
            matcher.add(rows[j].rank, rows[j].stored);
    }
    // A full run afterwards checks that a new matcher still gives the plain evaluation's ranks.
    DescriptionMatcher matcher(patterns({u"%kar%"}), bracketText, 2, 50);
    for (const Row& row : rows)
        matcher.add(row.rank, row.stored);
    QCOMPARE(matcher.finish(), expectedRanks(rows, patterns({u"%kar%"})));
}

QTEST_GUILESS_MAIN(TestDescriptionMatcher)
#include "tst_descriptionmatcher.moc"
