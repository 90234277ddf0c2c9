/*
 * Checks lookUpKeyword against KeywordList::AllEntries: every listed word must give its entry, and
 * words a small edit away from a listed one must give what a plain scan of the list gives.
 * reference is that linear scan, and nearWords makes the edits. otherWords covers empty, overlong
 * and odd inputs, which must give Keyword::Unknown unless they are listed.
 */
#include "richtext/RtfKeywordList.h"
#include "richtext/RtfKeywords.h"

#include <QtTest>

#include <string>

using namespace RichText;

Q_DECLARE_METATYPE(RichText::Keyword)

namespace {

// The entry of the word by a plain search through every entry.
KeywordInfo reference(std::string_view word)
{
    // A default KeywordInfo is returned when no entry matches, so unlisted near words must give
    // that from lookUpKeyword too.
    for (const KeywordEntry& entry : KeywordList::AllEntries) {
        if (entry.word == word)
            return entry.info;
    }
    return {};
}

// Words near a known one: each letter changed, one left out, one added, the case changed.
std::vector<std::string> nearWords(std::string_view word)
{
    std::vector<std::string> near;
    for (std::size_t i = 0; i < word.size(); ++i) {
        std::string changed(word);
        // Each letter is bumped to the next byte, with z wrapping to a; for par this gives qar,
        // pbr and pas.
        changed[i] = changed[i] == 'z' ? 'a' : char(changed[i] + 1);
        near.push_back(changed);
        // The word with letter i left out: ar, pr and pa for par.
        near.push_back(std::string(word.substr(0, i)) + std::string(word.substr(i + 1)));
        std::string upper(word);
        // Only letter i is upper-cased, giving Par, pAr and paR.
        upper[i] = char(std::toupper(static_cast<unsigned char>(upper[i])));
        near.push_back(upper);
    }
    // A letter is appended and another prepended, so a word of n letters gives 3n+2 near words.
    near.push_back(std::string(word) + "a");
    near.push_back("a" + std::string(word));
    return near;
}

} // namespace

class TestRtfKeywords : public QObject {
    Q_OBJECT
private slots:
    void everyWordIsFound_data();
    void everyWordIsFound();
    void nearWordsAsTheList();
    void otherWords_data();
    void otherWords();
};

void TestRtfKeywords::everyWordIsFound_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<RichText::Keyword>("keyword");
    QTest::addColumn<int>("character");
    // The row name is the word itself; the character is cast to int for the column.
    for (const KeywordEntry& entry : KeywordList::AllEntries)
        QTest::newRow(std::string(entry.word).c_str())
            << QByteArray(entry.word.data(), qsizetype(entry.word.size())) << entry.info.keyword
            << int(entry.info.character);
    // A list of 200 entries or fewer fails instead of giving few rows.
    QVERIFY(KeywordList::AllEntries.size() > 200);
}

void TestRtfKeywords::everyWordIsFound()
{
    QFETCH(QByteArray, word);
    const KeywordInfo info = lookUpKeyword(std::string_view(word.constData(), word.size()));
    QTEST(info.keyword, "keyword");
    QTEST(int(info.character), "character");
}

void TestRtfKeywords::nearWordsAsTheList()
{
    for (const KeywordEntry& entry : KeywordList::AllEntries) {
        for (const std::string& word : nearWords(entry.word)) {
            const KeywordInfo expected = reference(word);
            const KeywordInfo found = lookUpKeyword(word);
            // Both keyword and character must match the scan; the message names the word.
            QVERIFY2(found.keyword == expected.keyword && found.character == expected.character,
                     word.c_str());
        }
    }
}

void TestRtfKeywords::otherWords_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<RichText::Keyword>("keyword");
    QTest::newRow("empty") << QByteArray() << Keyword::Unknown;
    QTest::newRow("one letter") << QByteArray("b") << Keyword::Bold;
    QTest::newRow("unknown letter") << QByteArray("q") << Keyword::Unknown;
    // A known word with one letter added at the end is not a match.
    QTest::newRow("a word's first letters") << QByteArray("fontt") << Keyword::Unknown;
    QTest::newRow("longest known")
        << QByteArray("colorschememapping") << Keyword::SkippedDestination;
    // One letter longer than the longest known word must miss.
    QTest::newRow("longer than any") << QByteArray("colorschememappings") << Keyword::Unknown;
    QTest::newRow("very long") << QByteArray(100, 'a') << Keyword::Unknown;
    // Same length, ends and middle as fonttbl but one letter different.
    QTest::newRow("same ends and middle as a word") << QByteArray("fxnttbl") << Keyword::Unknown;
    // The zero byte counts in the view's length, so this must not match par.
    QTest::newRow("a zero byte inside") << QByteArray("pa\0r", 4) << Keyword::Unknown;
}

void TestRtfKeywords::otherWords()
{
    QFETCH(QByteArray, word);
    QTEST(lookUpKeyword(std::string_view(word.constData(), word.size())).keyword, "keyword");
}

QTEST_GUILESS_MAIN(TestRtfKeywords)
#include "tst_rtfkeywords.moc"
