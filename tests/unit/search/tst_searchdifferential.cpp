#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "search/WordSearch.h"
#include "tests/support/FixtureDatabase.h"

#include <QCollator>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include <numeric>

// The engine's rows and order, compared with a plain evaluation of the same rules on every row:
// folding character by character, LIKE by recursion, the Turkish collation, ties by id.
namespace {

const QString kTable = QStringLiteral("t_kavrel_turkce_ingilizce");
const QString kLetters =
    QStringLiteral("abcçdefgğhıijklmnoöprsştuüvyzABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZâî");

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
    std::vector<char> previous(size_t(n + 1), 0);
    std::vector<char> current(size_t(n + 1), 0);
    previous[0] = 1;
    for (const QChar p : pattern) {
        current.assign(size_t(n + 1), 0);
        if (p == u'%')
            current[0] = previous[0];
        for (qsizetype j = 1; j <= n; ++j) {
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
    void sameRowsAsThePlainRules();
    void locateFindsThePlainRulesRow();

private:
    QList<qint64> engineIds(const QString& sql);
    QList<qint64> referenceIds(const QString& sql) const;

    FixtureDatabase m_fixture;
    DbConnection m_connection;
    QList<Row> m_rows;
    QStringList m_words;
};

void TestSearchDifferential::initTestCase()
{
    QRandomGenerator random(1254);
    m_fixture.createTable(kTable);
    m_fixture.exec(u"BEGIN"_qs);
    for (int i = 0; i < 2000; ++i) {
        Row row{i + 1, randomWord(random), QString(), random.bounded(10) == 0};
        if (random.bounded(40) == 0)
            row.headword.clear();
        if (!row.nullDescription)
            row.description =
                randomWord(random) + u' ' + randomWord(random) + u'\n' + randomWord(random);
        m_fixture.insert(kTable, {row.headword, row.nullDescription ? std::optional<QString>()
                                                                    : row.description});
        m_rows.append(row);
    }
    m_fixture.exec(u"COMMIT"_qs);
    // Each row's place in Turkish order, equal headwords by id.
    QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
    QList<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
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
        const QString source = random.bounded(3) == 0 ? row.description : row.headword;
        if (source.isEmpty())
            continue;
        const int start = int(random.bounded(source.size()));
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
    for (qsizetype i = 0; i < plainWords; i += 4) {
        QString word = m_words.at(i);
        word.insert(int(random.bounded(word.size() + 1)), QChar(0));
        m_words.append(word);
    }
    m_words << QString() << u"   "_qs << u"I"_qs << u"ı"_qs << u"İ"_qs << u"i"_qs << u"kita"_qs
            << u"KİTA"_qs << u"ÇİÇ"_qs << u"d'or"_qs << u"zzz"_qs;

    m_connection.setConnectionString(m_fixture.connectionString());
    m_connection.open();
}

QList<qint64> TestSearchDifferential::engineIds(const QString& sql)
{
    DbQuery query(&m_connection);
    query.sql() = sql.split(u"\r\n"_qs, Qt::SkipEmptyParts);
    query.open();
    QList<qint64> ids;
    for (int i = 0; i < query.recordCount(); ++i) {
        ids.append(query.fieldText(u"id"_qs).toLongLong());
        query.next();
    }
    return ids;
}

QList<qint64> TestSearchDifferential::referenceIds(const QString& sql) const
{
    static const QRegularExpression term(u"(f_kelime|f_aciklama) like (?:'([^']*)'|Null)"_qs);
    QList<QPair<bool, QString>> terms;
    for (const auto& match : term.globalMatch(sql))
        terms.append({match.captured(1) == u"f_kelime", referenceFold(match.captured(2))});
    const bool hasCondition = sql.contains(u" where "_qs);

    QList<Row> selected;
    for (const Row& row : m_rows) {
        bool hit = !hasCondition;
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
    std::stable_sort(selected.begin(), selected.end(),
                     [](const Row& a, const Row& b) { return a.rank < b.rank; });
    QList<qint64> ids;
    for (const Row& row : selected)
        ids.append(row.id);
    return ids;
}

void TestSearchDifferential::sameRowsAsThePlainRules()
{
    int compared = 0;
    for (const QString& word : std::as_const(m_words)) {
        for (const bool insideWord : {false, true}) {
            for (const bool insideDescription : {false, true}) {
                const QString sql = u"select * from t_kavrel_turkce_ingilizce\r\n "_qs +
                                    WordSearch::conditionPart(word, insideWord, insideDescription);
                const QList<qint64> expected = referenceIds(sql);
                // Every other search inside the descriptions reads them from the file, the rest
                // match the folded texts that the connection keeps.
                if (insideDescription && compared % 4 == 1)
                    m_connection.descriptionIndex(u"t_kavrel_turkce_ingilizce"_qs).reset();
                const QList<qint64> actual = engineIds(sql);
                QVERIFY2(actual == expected,
                         qPrintable(u"%1: %2 rows, expected %3"_qs
                                        .arg(QString(sql).replace(QChar(0), u"\\0"_qs))
                                        .arg(actual.size())
                                        .arg(expected.size())));
                ++compared;
            }
        }
    }
    QVERIFY(compared >= 400);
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
        QString key = headword.left(1 + int(random.bounded(4)));
        if (random.bounded(3) == 0)
            key = random.bounded(2) == 0 ? key.toUpper() : key.toLower();
        keys.append(key);
    }

    int found = 0;
    for (const QString& word : {QString(), u"i"_qs, u"kı"_qs, u"I"_qs}) {
        DbQuery query(&m_connection);
        WordSearch::run(query, u"select * from t_kavrel_turkce_ingilizce"_qs, word, true, false);
        QStringList headwords;
        for (int i = 0; i < query.recordCount(); ++i) {
            headwords.append(referenceTurkishFold(query.fieldText(u"f_kelime"_qs)));
            query.next();
        }
        for (const QString& key : std::as_const(keys)) {
            for (const bool partialKey : {true, false}) {
                const QString folded = referenceTurkishFold(key);
                const bool whole = !partialKey || key.isEmpty();
                const auto first = std::find_if(headwords.begin(), headwords.end(), [&](auto& h) {
                    return whole ? h == folded : h.startsWith(folded);
                });
                const int expected = first == headwords.end() ? -1 : int(first - headwords.begin());
                query.last();
                const int actual =
                    query.locate(u"f_kelime"_qs, key, partialKey) ? query.currentIndex() : -1;
                QVERIFY2(actual == expected,
                         qPrintable(u"«%1» in «%2», partial %3: %4, not %5"_qs.arg(key, word)
                                        .arg(partialKey)
                                        .arg(actual)
                                        .arg(expected)));
                found += actual >= 0 ? 1 : 0;
            }
        }
    }
    QVERIFY(found >= 500);
}

QTEST_GUILESS_MAIN(TestSearchDifferential)
#include "tst_searchdifferential.moc"
