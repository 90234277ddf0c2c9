// How often the forgiving lookup proposes the dictionary form of the words of real text, as
// `kavrel-ara --oneri` prints its proposals: the Turkish words of quality/turkish.tsv on
// «Türkçe - İngilizce», as written and typed in ASCII, and the inflected English words of
// quality/english.tsv on «İngilizce - Türkçe». Each distinct word counts once, and only when its
// dictionary form is a headword of the table. Every word whose form is not the first proposal is
// printed with the first three.
//   suggest_quality SAMPLE_DATABASE [folder of the word lists]

#include "data/Catalogue.h"
#include "data/DbConnection.h"
#include "data/FoldedHeadwords.h"
#include "programs/ara/Lookup.h"
#include "text/Suggestions.h"
#include "text/TurkishLetters.h"
#include "text/TurkishText.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

const QString kTurkish = QStringLiteral("Türkçe - İngilizce");
const QString kEnglish = QStringLiteral("İngilizce - Türkçe");
const QString kProper = QStringLiteral("proper");

// A distinct word of a list: as the reader types it, its dictionary form, and the kind of its
// first occurrence.
struct Word {
    QString typed;
    QString form;
    QString kind;
};

// The distinct words of a list (lines of source, token, form and kind; # begins a comment), in
// order of their first occurrence. Names keep their letter case; every other token is typed in
// lower case, by the rule given.
std::vector<Word> distinctWords(const QString& path, QString (*lower)(const QString&))
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(2);
    }
    std::vector<Word> words;
    QHash<QString, bool> seen;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList columns = line.split(u'\t');
        if (columns.size() != 4) {
            std::fprintf(stderr, "%s: not four columns: %s\n", qPrintable(path), qPrintable(line));
            std::exit(2);
        }
        const QString typed = columns[3] == kProper ? columns[1] : lower(columns[1]);
        if (!seen.contains(typed + u'\t' + columns[2])) {
            seen.insert(typed + u'\t' + columns[2], true);
            words.push_back({typed, columns[2], columns[3]});
        }
    }
    return words;
}

// The proposals for a word, as `kavrel-ara --oneri` prints them.
QStringList proposals(DbConnection& connection, const QString& caption, const QString& word)
{
    return Ara::suggestions(connection, caption, word, Ara::MaxSuggestions);
}

// A word as a reader types it on a keyboard without the Turkish letters.
QString asciiTyped(QString word)
{
    static const QHash<QChar, QChar> plain = {
        {u'ç', u'c'}, {u'ğ', u'g'}, {u'ı', u'i'}, {u'ö', u'o'}, {u'ş', u's'}, {u'ü', u'u'},
        {u'Ç', u'C'}, {u'Ğ', u'G'}, {u'İ', u'I'}, {u'Ö', u'O'}, {u'Ş', u'S'}, {u'Ü', u'U'},
    };
    for (QChar& c : word)
        c = plain.value(c, c);
    return word;
}

bool isHeadword(const FoldedHeadwords& headwords, const QString& form)
{
    for (const std::uint32_t rank : headwords.ranksOf(TurkishLetters::foldedWord(form)))
        if (Suggestions::isSameWord(headwords.headword(rank), form))
            return true;
    return false;
}

// The place of the form among the proposals, from 0, or -1.
qsizetype placeOf(const QStringList& proposed, const QString& form)
{
    for (qsizetype place = 0; place < proposed.size(); ++place)
        if (Suggestions::isSameWord(proposed[place], form))
            return place;
    return -1;
}

struct Tally {
    int words = 0;
    int first = 0;
    int firstThree = 0;

    void add(qsizetype place)
    {
        ++words;
        first += place == 0;
        firstThree += place >= 0 && place < 3;
    }
};

QString percent(int part, int whole)
{
    return whole == 0 ? QStringLiteral("-") : QString::number(100.0 * part / whole, 'f', 1);
}

// One way of typing the words: its tally per kind and its misses.
struct Typing {
    const char* name;
    QString (*type)(QString);
    std::map<QString, Tally> byKind;
    Tally all;
    QStringList misses;
};

QString asWritten(QString word)
{
    return word;
}

void measure(DbConnection& connection, const QString& caption, const std::vector<Word>& words,
             std::vector<Typing>& typings)
{
    const FoldedHeadwords headwords(connection.headwordIndex(Catalogue::tableFor(caption)));
    std::map<QString, int> kindWords;
    QStringList notHeadwords;
    int counted = 0;
    for (const Word& word : words) {
        ++kindWords[word.kind];
        if (!isHeadword(headwords, word.form)) {
            notHeadwords << word.form;
            continue;
        }
        ++counted;
        for (Typing& typing : typings) {
            const QString typed = typing.type(word.typed);
            const QStringList proposed = proposals(connection, caption, typed);
            const qsizetype place = placeOf(proposed, word.form);
            typing.byKind[word.kind].add(place);
            typing.all.add(place);
            if (place != 0)
                typing.misses << QStringLiteral("%1 → %2 (%3), %4: %5")
                                     .arg(typed, word.form, word.kind,
                                          place < 0 ? QStringLiteral("not proposed")
                                                    : QStringLiteral("place %1").arg(place + 1),
                                          proposed.mid(0, 3).join(QStringLiteral(", ")));
        }
    }

    std::printf("\n«%s»: %zu distinct words, %d with a dictionary form that is a headword\n",
                qPrintable(caption), words.size(), counted);
    notHeadwords.removeDuplicates();
    std::printf("forms not headwords (%lld): %s\n", qlonglong(notHeadwords.size()),
                qPrintable(notHeadwords.join(QStringLiteral(", "))));
    std::printf("%-13s %6s %8s", "kind", "words", "counted");
    for (const Typing& typing : typings)
        std::printf(" | %-10s  first  first three", typing.name);
    std::printf("\n");
    const auto row = [&](const QString& kind, int all, const std::vector<Tally>& tallies) {
        std::printf("%-13s %6d %8d", qPrintable(kind), all, tallies.front().words);
        for (const Tally& tally : tallies)
            std::printf(" | %-10s %5s %%  %9s %%", "",
                        qPrintable(percent(tally.first, tally.words)),
                        qPrintable(percent(tally.firstThree, tally.words)));
        std::printf("\n");
    };
    for (const auto& [kind, all] : kindWords) {
        std::vector<Tally> tallies;
        for (Typing& typing : typings)
            tallies.push_back(typing.byKind[kind]);
        row(kind, all, tallies);
    }
    std::vector<Tally> totals;
    for (const Typing& typing : typings)
        totals.push_back(typing.all);
    row(QStringLiteral("every kind"), int(words.size()), totals);
    for (const Typing& typing : typings) {
        std::printf("\nnot first, %s (%lld):\n", typing.name, qlonglong(typing.misses.size()));
        for (const QString& miss : typing.misses)
            std::printf("  %s\n", qPrintable(miss));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SAMPLE_DATABASE [folder of the word lists]\n", argv[0]);
        return 2;
    }
    const QString folder =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(KAVREL_QUALITY_DIR);
    DbConnection connection;
    connection.setPath(QString::fromLocal8Bit(argv[1]));
    connection.open();

    std::vector<Typing> turkish = {{"as written", asWritten, {}, {}, {}},
                                   {"in ASCII", asciiTyped, {}, {}, {}}};
    measure(connection, kTurkish,
            distinctWords(folder + QStringLiteral("/turkish.tsv"), TurkishText::lower), turkish);
    std::vector<Typing> english = {{"as written", asWritten, {}, {}, {}}};
    measure(connection, kEnglish,
            distinctWords(folder + QStringLiteral("/english.tsv"), TurkishText::asciiLower),
            english);
    return 0;
}
