/*
 * Runs a differential test of the search engine. It fills a fixture table with 2000 rows built
 * from a fixed random seed. For each QueryRequest it then compares the row ids and their order
 * from DbQuery with those from SqlOracle and from a plain evaluation written here. initTestCase
 * must run first. It fills the table, stores each row's folded texts and its rank in Turkish
 * collation, draws the search words, and opens the connection that every test shares. A last test
 * compares DbQuery::locate with a linear scan of the folded headwords.
 */
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "search/WordSearch.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/SqlOracle.h"

#include <QCollator>
#include <QRandomGenerator>
#include <QtTest>

#include <numeric>

// This lets QueryRequest be a data column.
Q_DECLARE_METATYPE(QueryRequest)

// The engine's rows and order for a request, compared with two oracles: stock SQLite running the
// request as SQL text, and a plain evaluation of the same rules on every row (folding character
// by character, LIKE by the textbook table, the Turkish collation, ties by id).
namespace {

using Order = QueryRequest::Order;

const QString kTable = QStringLiteral("t_kavrel_turkce_ingilizce");
// The Turkish alphabet in both cases, plus â and î; each letter becomes a single-letter locate
// key.
const QString kLetters =
    QStringLiteral("abcçdefgğhıijklmnoöprsştuüvyzABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZâî");

// One inserted row and what the plain rules need. When nullDescription is set, the description is
// SQL NULL and this string is empty. The folded texts and rank are filled in after all rows exist.
struct Row {
    qint64 id;
    QString headword;
    QString description;
    bool nullDescription;
    QString foldedHeadword = QString();
    QString foldedDescription = QString();
    int rank = 0;
};

// Unicode simple case folding, but for İ, the capital of i; ı is a letter of its own.
QChar referenceFold(QChar c)
{
    // With this, I, İ and i all fold to i, while ı stays apart. For example, «İs» and «IS» both
    // fold to «is».
    if (c == u'İ')
        return u'i';
    return c.toCaseFolded();
}

QString referenceFold(const QString& text)
{
    QString folded;
    for (QChar c : text)
        folded.append(referenceFold(c));
    return folded;
}

// The locate's folding: I is the capital of ı, İ the capital of i.
QString referenceTurkishFold(const QString& text)
{
    QString folded;
    for (QChar c : text)
        folded.append(c == u'I' ? u'ı' : referenceFold(c));
    return folded;
}

// LIKE by the textbook table: may the first i pattern characters match the first j text ones?
bool referenceLike(const QString& text, const QString& pattern)
{
    const qsizetype n = text.size();
    // previous[j] tells whether the pattern characters read so far match the first j text
    // characters; previous[0] = 1 because an empty pattern matches an empty text.
    std::vector<char> previous(size_t(n + 1), 0);
    std::vector<char> current(size_t(n + 1), 0);
    previous[0] = 1;
    for (const QChar p : pattern) {
        current.assign(size_t(n + 1), 0);
        // % may match nothing, so it carries the empty-text entry down.
        if (p == u'%')
            current[0] = previous[0];
        for (qsizetype j = 1; j <= n; ++j) {
            // % either matches nothing (previous[j]) or one more character (current[j - 1]). For
            // text "ka" and pattern "k%", after 'k' the row is [0,1,0], and after '%' it is
            // [0,1,1], so the result is true.
            if (p == u'%')
                current[size_t(j)] = previous[size_t(j)] || current[size_t(j - 1)];
            else if (p == u'_' || p == text.at(j - 1))
                current[size_t(j)] = previous[size_t(j - 1)];
        }
        previous.swap(current);
    }
    return previous[size_t(n)];
}

QString randomWord(QRandomGenerator& random)
{
    static const QStringList syllables = {u"ka"_qs, u"ki"_qs,  u"kı"_qs, u"çi"_qs, u"çe"_qs,
                                          u"ğa"_qs, u"şe"_qs,  u"lı"_qs, u"li"_qs, u"öz"_qs,
                                          u"ün"_qs, u"tap"_qs, u"ev"_qs, u"ım"_qs, u"İs"_qs,
                                          u"IL"_qs, u"Ar"_qs,  u"ab"_qs, u"de"_qs, u"na"_qs};
    QString word;
    // Each word has one to four syllables. One word in eight is upper-cased, one has its first
    // letter capitalized, one gets a space and another syllable, and the rest are kept as they
    // are.
    const int count = 1 + int(random.bounded(4));
    for (int i = 0; i < count; ++i)
        word += syllables.at(int(random.bounded(syllables.size())));
    switch (random.bounded(8)) {
    case 0:
        return word.toUpper();
    case 1:
        return word.at(0).toUpper() + word.mid(1);
    case 2:
        return word + u' ' + syllables.at(int(random.bounded(syllables.size())));
    default:
        return word;
    }
}

} // namespace

class TestSearchDifferential : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void requests_data();
    void requests();
    void wordSearches();
    void locateFindsThePlainRulesRow();

private:
    QList<qint64> engineIds(const QueryRequest& request);
    QList<qint64> referenceIds(const QueryRequest& request) const;
    // Compares the engine with the plain rules and, when asked, with stock SQLite; the message
    // names the request on a difference.
    bool sameAsTheOracles(const QueryRequest& request, bool withSqlite, QString& message);

    FixtureDatabase m_fixture;
    DbConnection m_connection;
    QList<Row> m_rows;
    QStringList m_words;
};

void TestSearchDifferential::initTestCase()
{
    // The fixed seed makes the rows and words the same on every run.
    QRandomGenerator random(1254);
    m_fixture.createTable(kTable);
    // One transaction covers all 2000 inserts.
    m_fixture.exec(u"BEGIN"_qs);
    for (int i = 0; i < 2000; ++i) {
        // Ids run from 1 in insertion order and are compared with the table's own ids. Draws in a
        // braced list happen left to right, so the sequence is fixed. About one description in ten
        // is NULL.
        Row row{i + 1, randomWord(random), QString(), random.bounded(10) == 0};
        // About one headword in forty is left empty.
        if (random.bounded(40) == 0)
            row.headword.clear();
        if (!row.nullDescription)
            row.description =
                randomWord(random) + u' ' + randomWord(random) + u'\n' + randomWord(random);
        // An empty optional writes NULL, not an empty string.
        m_fixture.insert(kTable, {row.headword, row.nullDescription ? std::optional<QString>()
                                                                    : row.description});
        m_rows.append(row);
    }
    m_fixture.exec(u"COMMIT"_qs);
    // Each row's place in Turkish order, equal headwords by id.
    QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
    QList<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    // The sort works on indexes, and stable_sort keeps equal headwords in id order, so each rank
    // also settles ties by id.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return collator.compare(m_rows.at(a).headword, m_rows.at(b).headword) < 0;
    });
    for (int rank = 0; rank < order.size(); ++rank)
        m_rows[order.at(rank)].rank = rank;
    for (Row& row : m_rows) {
        row.foldedHeadword = referenceFold(row.headword);
        row.foldedDescription = referenceFold(row.description);
    }

    // Words to search: parts of headwords and descriptions, other letter cases, wildcards.
    for (int i = 0; i < 100; ++i) {
        const Row& row = m_rows.at(int(random.bounded(m_rows.size())));
        // One word in three is drawn from a description; empty sources are skipped, so fewer than
        // 100 words can result.
        const QString source = random.bounded(3) == 0 ? row.description : row.headword;
        if (source.isEmpty())
            continue;
        const int start = int(random.bounded(source.size()));
        // A length from 1 up to 4 that stays inside the source. For example, with 5 letters and
        // start 3, min(4, 2) = 2 allows lengths 1 or 2.
        const int length = 1 + int(random.bounded(std::min<qsizetype>(4, source.size() - start)));
        QString word = source.mid(start, length);
        switch (random.bounded(6)) {
        case 0:
            word = word.toUpper();
            break;
        case 1:
            word.insert(int(random.bounded(word.size() + 1)), u'_');
            break;
        case 2:
            word.insert(int(random.bounded(word.size() + 1)), u'%');
            break;
        case 3:
            word = u' ' + word + u' ';
            break;
        default:
            break;
        }
        m_words.append(word);
    }
    // The same words with a NUL somewhere, as a paste can bring one.
    const qsizetype plainWords = m_words.size();
    // Every fourth word gets a copy with a NUL inserted.
    for (qsizetype i = 0; i < plainWords; i += 4) {
        QString word = m_words.at(i);
        word.insert(int(random.bounded(word.size() + 1)), QChar(0));
        m_words.append(word);
    }
    // The edge cases: empty and blank words, each form of i, an apostrophe, and a word with no
    // match.
    m_words << QString() << u"   "_qs << u"I"_qs << u"ı"_qs << u"İ"_qs << u"i"_qs << u"kita"_qs
            << u"KİTA"_qs << u"ÇİÇ"_qs << u"d'or"_qs << u"zzz"_qs;

    // The connection opens only after the table is complete, and every later test shares it.
    m_connection.setPath(m_fixture.path());
    m_connection.open();
}

QList<qint64> TestSearchDifferential::engineIds(const QueryRequest& request)
{
    DbQuery query(&m_connection);
    query.open(request);
    // Rows are read by moving one record at a time from the first.
    query.moveTo(0);
    QList<qint64> ids;
    for (int i = 0; i < query.recordCount(); ++i) {
        ids.append(query.fieldText(u"id"_qs).toLongLong());
        query.moveBy(1);
    }
    return ids;
}

QList<qint64> TestSearchDifferential::referenceIds(const QueryRequest& request) const
{
    QList<QPair<bool, QString>> terms;
    // Each term is (is it a headword pattern, folded pattern).
    for (const QString& pattern : request.headwordPatterns)
        terms.append({true, referenceFold(pattern)});
    for (const QString& pattern : request.descriptionPatterns)
        terms.append({false, referenceFold(pattern)});

    QList<Row> selected;
    for (const Row& row : m_rows) {
        // A request with no patterns selects every row; otherwise any one matching term selects
        // it.
        bool hit = terms.isEmpty();
        for (const auto& [headword, pattern] : terms) {
            // A null description matches nothing, and nothing matches a pattern with a NUL.
            if ((!headword && row.nullDescription) || pattern.contains(QChar(0)))
                continue;
            hit = hit ||
                  referenceLike(headword ? row.foldedHeadword : row.foldedDescription, pattern);
        }
        if (hit)
            selected.append(row);
    }
    // The rows are in the order of their id already.
    if (request.order != Order::None) {
        std::stable_sort(selected.begin(), selected.end(),
                         [](const Row& a, const Row& b) { return a.rank < b.rank; });
    }
    // Reversing the ascending list also puts equal headwords in descending id order.
    if (request.order == Order::HeadwordDescending)
        std::reverse(selected.begin(), selected.end());
    QList<qint64> ids;
    for (const Row& row : selected)
        ids.append(row.id);
    return ids;
}

bool TestSearchDifferential::sameAsTheOracles(const QueryRequest& request, bool withSqlite,
                                              QString& message)
{
    const QList<qint64> actual = engineIds(request);
    const QList<qint64> reference = referenceIds(request);
    // Without SQLite, this list is the plain rules' own list, so only the plain rules are compared
    // with the engine.
    const QList<qint64> sqlite = withSqlite ? SqlOracle::ids(m_fixture.path(), request) : reference;
    if (actual == sqlite && actual == reference)
        return true;
    // NULs are written as \0 so that the printed statement stays readable.
    message = u"%1: %2 rows, stock SQLite %3, plain rules %4"_qs
                  .arg(SqlOracle::statement(request).replace(QChar(0), u"\\0"_qs))
                  .arg(actual.size())
                  .arg(sqlite.size())
                  .arg(reference.size());
    return false;
}

void TestSearchDifferential::requests_data()
{
    QTest::addColumn<QueryRequest>("request");
    const auto add = [](const char* name, QStringList headword, QStringList description,
                        Order order) {
        // The request lists the table, the headword patterns, the description patterns and the
        // order.
        QTest::newRow(name) << QueryRequest{
            {kTable}, std::move(headword), std::move(description), order, {}};
    };
    add("every row by headword", {}, {}, Order::HeadwordAscending);
    add("every row by headword, descending", {}, {}, Order::HeadwordDescending);
    add("every row in the table's order", {}, {}, Order::None);
    add("prefix", {u"ka%"_qs}, {}, Order::HeadwordAscending);
    add("prefix, descending", {u"ka%"_qs}, {}, Order::HeadwordDescending);
    add("prefix, table order", {u"ka%"_qs}, {}, Order::None);
    add("capital I is i", {u"%IL%"_qs}, {}, Order::HeadwordAscending);
    add("dotless ı is its own letter", {u"%ı%"_qs}, {}, Order::HeadwordAscending);
    add("dotted capital İ is i", {u"İs%"_qs}, {}, Order::HeadwordDescending);
    // "__" matches headwords of exactly two letters.
    add("underscore is one letter", {u"_e%"_qs, u"__"_qs}, {}, Order::HeadwordAscending);
    add("whole headword", {u"kitap"_qs, u"ÖZ"_qs}, {}, Order::HeadwordAscending);
    add("space inside", {u"% %"_qs}, {}, Order::HeadwordDescending);
    // An empty pattern matches only empty headwords.
    add("empty headwords", {u""_qs}, {}, Order::HeadwordAscending);
    add("descriptions only", {}, {u"%şe%"_qs}, Order::HeadwordAscending);
    add("descriptions only, table order", {}, {u"%ÜN%"_qs}, Order::None);
    add("line break in descriptions", {}, {u"%\n%"_qs}, Order::HeadwordAscending);
    add("headwords or descriptions", {u"ab%"_qs, u"%na"_qs}, {u"%ğa%"_qs, u"%tap%"_qs},
        Order::HeadwordDescending);
    // Repeated patterns, in either case, must not repeat rows.
    add("same pattern twice", {u"de%"_qs, u"DE%"_qs}, {u"%de%"_qs, u"%de%"_qs},
        Order::HeadwordAscending);
    add("apostrophe", {u"d'%"_qs}, {u"%'%"_qs}, Order::HeadwordAscending);
    add("NUL matches nothing", {u"ka"_qs + QChar(0) + u"%"_qs}, {}, Order::HeadwordAscending);
    add("no match", {u"zzz%"_qs}, {u"%zzz%"_qs}, Order::HeadwordAscending);
}

void TestSearchDifferential::requests()
{
    QFETCH(QueryRequest, request);
    QString message;
    QVERIFY2(sameAsTheOracles(request, true, message), qPrintable(message));
}

// The requests of the word search for many words, each with both check boxes either way. Stock
// SQLite, which folds every headword again for each pattern, runs those of every fourth word.
void TestSearchDifferential::wordSearches()
{
    int compared = 0;
    int bySqlite = 0;
    for (qsizetype i = 0; i < m_words.size(); ++i) {
        // Every fourth word is also run through stock SQLite.
        const bool withSqlite = i % 4 == 0;
        for (const bool insideWord : {false, true}) {
            for (const bool insideDescription : {false, true}) {
                const QueryRequest request =
                    WordSearch::request({{kTable}, m_words.at(i), insideWord, insideDescription});
                // Every other search inside the descriptions reads them from the file, as the
                // first on a new connection does; the rest match the folded texts that the
                // connection keeps.
                if (insideDescription && compared % 4 == 1) {
                    m_connection.close();
                    m_connection.open();
                }
                QString message;
                QVERIFY2(sameAsTheOracles(request, withSqlite, message), qPrintable(message));
                ++compared;
                bySqlite += withSqlite ? 1 : 0;
            }
        }
    }
    // There are four requests per word, so at least 100 words were compared, and at least 25 of
    // them also through SQLite.
    QVERIFY(compared >= 400);
    QVERIFY(bySqlite >= 100);
}

// The alphabet's locate on the results of a few searches: the first row of the result whose
// headword, folded by the Turkish rule, begins with the key or equals it.
void TestSearchDifferential::locateFindsThePlainRulesRow()
{
    QRandomGenerator random(1923);
    QStringList keys{QString()};
    for (const QChar letter : kLetters)
        keys.append(letter);
    for (int i = 0; i < 150; ++i) {
        const QString headword = m_rows.at(int(random.bounded(m_rows.size()))).headword;
        // Keys are prefixes of one to four letters; one in three is re-cased by Qt's case mapping,
        // which does not follow Turkish case.
        QString key = headword.left(1 + int(random.bounded(4)));
        if (random.bounded(3) == 0)
            key = random.bounded(2) == 0 ? key.toUpper() : key.toLower();
        keys.append(key);
    }

    int found = 0;
    // Four result sets are searched inside words and not in descriptions, among them searches for
    // i, kı and I.
    for (const QString& word : {QString(), u"i"_qs, u"kı"_qs, u"I"_qs}) {
        DbQuery query(&m_connection);
        WordSearch::run(query, {{kTable}, word, true, false});
        query.moveTo(0);
        QStringList headwords;
        for (int i = 0; i < query.recordCount(); ++i) {
            // The expected position is found in these folded headwords, kept in result order.
            headwords.append(referenceTurkishFold(query.fieldText(u"f_kelime"_qs)));
            query.moveBy(1);
        }
        for (const QString& key : std::as_const(keys)) {
            for (const bool partialKey : {true, false}) {
                const QString folded = referenceTurkishFold(key);
                // An empty key is always compared whole; as a prefix it would match the first row.
                const bool whole = !partialKey || key.isEmpty();
                const auto first = std::find_if(headwords.begin(), headwords.end(), [&](auto& h) {
                    return whole ? h == folded : h.startsWith(folded);
                });
                const int expected = first == headwords.end() ? -1 : int(first - headwords.begin());
                // Starting from the last row means a success cannot come from the current row
                // being left where it was.
                query.moveTo(query.recordCount() - 1);
                const int actual = query.locate(u"f_kelime"_qs, {key}, partialKey).found
                                       ? query.currentIndex()
                                       : -1;
                QVERIFY2(actual == expected,
                         qPrintable(u"«%1» in «%2», partial %3: %4, not %5"_qs.arg(key, word)
                                        .arg(partialKey)
                                        .arg(actual)
                                        .arg(expected)));
                found += actual >= 0 ? 1 : 0;
            }
        }
    }
    // At least 500 comparisons must find a row, so the test cannot pass on -1 results alone.
    QVERIFY(found >= 500);
}

QTEST_GUILESS_MAIN(TestSearchDifferential)
#include "tst_searchdifferential.moc"
