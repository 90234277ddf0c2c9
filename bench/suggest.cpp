// Times the forgiving lookup of one typed word (Suggestions::of, five proposals as the window asks,
// with the English stems or the counts of the Turkish text that the window gives it)
// on the sample database's two FreeDict tables and on its Turkish-English rows repeated to a
// million, for words of every kind a reader types; the first lookup on a table, which builds its
// folded headwords, apart from the later ones. Beside them, a search that finds rows, as before.
//   suggest SAMPLE_DATABASE [runs] [scaled database, made when missing and kept] [rows]

#include "bench/SearchBench.h"
#include "data/Catalogue.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/DescriptionWordCounts.h"
#include "data/FoldedHeadwords.h"
#include "data/HeadwordIndex.h"
#include "richtext/DescriptionSearch.h"
#include "search/WordSuggestions.h"
#include "text/Suggestions.h"
#include "text/WordCounts.h"
#include "text/WordStems.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

using namespace SearchBench;

const QString kTurkish = QStringLiteral("Türkçe - İngilizce");
const QString kEnglish = QStringLiteral("İngilizce - Türkçe");
constexpr int kLimit = 5;

struct Typed {
    const char* kind;
    QString word;
};

// Words as a reader types them: a headword itself, Turkish letters typed in ASCII, inflected
// forms, both at once, typing errors, words of no language, and long words, the costliest: a long
// chain of suffixes to take apart, or forty letters whose one-edit forms are all looked up.
const std::vector<Typed>& words()
{
    static const std::vector<Typed> list = {
        {"headword", u"kitap"_qs},
        {"headword", u"ağaç"_qs},
        {"ascii", u"isik"_qs},
        {"ascii", u"ogretmen"_qs},
        {"ascii", u"ISIK"_qs},
        {"ascii", u"cocuk"_qs},
        {"inflected", u"kitaplarımızdan"_qs},
        {"inflected", u"ağacı"_qs},
        {"inflected", u"burnu"_qs},
        {"inflected", u"geliyorum"_qs},
        {"inflected", u"okuyacaklar"_qs},
        {"inflected", u"yiyor"_qs},
        {"combined", u"kitaplarimizdan"_qs},
        {"combined", u"agaclarimizdan"_qs},
        {"combined", u"ogretmenlerimizden"_qs},
        {"typo", u"kitpa"_qs},
        {"typo", u"ogretmne"_qs},
        {"typo", u"gzö"_qs},
        {"nonsense", u"xqzvbn"_qs},
        {"nonsense", u"qwrtplkj"_qs},
        {"nonsense", u"ğğğ"_qs},
        {"long", u"çekoslovakyalılaştıramadıklarımızdanmışsınızcasına"_qs},
        {"long", u"dadadadadadadadadadadadadadadadadadadada"_qs},
        {"long", u"iniminiminiminiminiminiminiminiminiminim"_qs},
        {"long", u"qwertyuiopasdfghjklzxcvbnmqwertyuiopasdf"_qs},
        {"long", u"kitaplarımızdakilerdenmişsinizcesinekitap"_qs},
    };
    return list;
}

long long suggest(const FoldedHeadwords& headwords, const QString& word,
                  const Suggestions::Sources& sources)
{
    return Suggestions::of(headwords, word, kLimit, sources).size();
}

// A column of text as wide in letters, not bytes.
QByteArray column(const QString& text, int width)
{
    return text.leftJustified(width).toUtf8();
}

// A word whose search finds rows: a prefix of headwords in either table.
const QString kSearched = QStringLiteral("kit");

void run(const QString& label, const QString& path, const QString& caption, int runs)
{
    const QString table = Catalogue::tableFor(caption);
    std::printf("\n%s, «%s»: %s, %.1f MB\n", qPrintable(label), qPrintable(caption),
                qPrintable(path), double(QFileInfo(path).size()) / 1e6);

    // What the window hands the lookup beside the headwords: counted once for the database.
    std::shared_ptr<const WordCounts> counts;
    const Timing counting = measure(WordSuggestions::countsTurkish(table) ? 3 : 1, [&] {
        if (WordSuggestions::countsTurkish(table))
            counts = DescriptionWordCounts::ofFile(path, descriptionSearchText);
        return counts ? static_cast<long long>(counts->size()) : 0LL;
    });
    const Suggestions::Sources sources{WordSuggestions::stemsFor(table), counts.get()};
    // Hunspell's dictionary loads at the first English word, once for the process.
    QElapsedTimer hunspellClock;
    hunspellClock.start();
    if (sources.stems)
        sources.stems->of(u"went"_qs);
    const double hunspellLoad = double(hunspellClock.nsecsElapsed()) / 1e6;

    // The first lookup after opening: the headwords are indexed, then folded, then looked up.
    const Timing opening = measure(std::max(3, runs / 4), [&] {
        DbConnection connection;
        connection.setPath(path);
        connection.open();
        return suggest(FoldedHeadwords(connection.headwordIndex(table)), words().front().word,
                       sources);
    });

    DbConnection connection;
    connection.setPath(path);
    connection.open();
    DbQuery query(&connection);
    engineSearch(query, caption, kSearched, false, false);
    const Timing searchBefore =
        measure(runs, [&] { return engineSearch(query, caption, kSearched, false, false); });
    const std::shared_ptr<const HeadwordIndex> index = connection.headwordIndex(table);
    // The first lookup after a search, as in the window: the headword index is there, the folded
    // headwords are made.
    const Timing first = measure(std::max(3, runs / 4), [&] {
        const FoldedHeadwords folded(index);
        return suggest(folded, words().front().word, sources);
    });
    const FoldedHeadwords folded(index);

    std::printf("%u headwords; the text's words counted in %.1f ms (%.1f .. %.1f), %lld words; "
                "English stems loaded in %.1f ms\n",
                index->size(), counting.median, counting.minimum, counting.maximum, counting.rows,
                hunspellLoad);
    std::printf("%-18s %-52s %9s %21s %5s  %s\n", "kind", "word", "median", "(fastest .. slowest)",
                "found", "first");
    std::printf("%-18s %-52s %9.3f ms (%7.3f .. %7.3f) %5lld\n", "first after opening", "",
                opening.median, opening.minimum, opening.maximum, opening.rows);
    std::printf("%-18s %-52s %9.3f ms (%7.3f .. %7.3f) %5lld\n", "first after search", "",
                first.median, first.minimum, first.maximum, first.rows);
    std::map<std::string, double> slowest;
    double worst = 0;
    for (const Typed& typed : words()) {
        const Timing later = measure(runs, [&] { return suggest(folded, typed.word, sources); });
        const QStringList proposals = Suggestions::of(folded, typed.word, kLimit, sources);
        std::printf("%-18s %s %9.3f ms (%7.3f .. %7.3f) %5lld  %s\n", typed.kind,
                    column(typed.word, 52).constData(), later.median, later.minimum, later.maximum,
                    later.rows, qPrintable(proposals.value(0)));
        slowest[typed.kind] = std::max(slowest[typed.kind], later.median);
        worst = std::max(worst, later.median);
    }
    for (const auto& [kind, median] : slowest)
        std::printf("slowest median, %-10s %9.3f ms\n", kind.c_str(), median);
    std::printf("slowest median, every kind %9.3f ms\n", worst);

    // A search that finds rows, before any lookup on the connection and after the lookups.
    const Timing searchAfter =
        measure(runs, [&] { return engineSearch(query, caption, kSearched, false, false); });
    std::printf("search «%s», before lookups %.3f ms (%.3f .. %.3f), after %.3f ms (%.3f .. %.3f), "
                "%lld rows\n",
                qPrintable(kSearched), searchBefore.median, searchBefore.minimum,
                searchBefore.maximum, searchAfter.median, searchAfter.minimum, searchAfter.maximum,
                searchAfter.rows);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SAMPLE_DATABASE [runs] [scaled database] [rows]\n",
                     argv[0]);
        return 2;
    }
    const QString sample = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(10, std::atoi(argv[2])) : 50;
    QTemporaryDir folder;
    const QString scaled =
        argc > 3 ? QString::fromLocal8Bit(argv[3]) : folder.filePath(QStringLiteral("Kavrel.mdb"));
    const int rows = argc > 4 ? std::atoi(argv[4]) : 1000000;

    run(QStringLiteral("sample database"), sample, kTurkish, runs);
    run(QStringLiteral("sample database"), sample, kEnglish, runs);
    if (!QFileInfo::exists(scaled)) {
        QElapsedTimer clock;
        clock.start();
        makeScaled(sample, kTurkish, scaled, rows);
        std::printf("\nmade %d rows in %.1f s\n", rows, double(clock.elapsed()) / 1000);
    }
    run(QStringLiteral("scaled"), scaled, kTurkish, runs);
    std::printf("\npeak resident memory %.1f MB\n", peakMegabytes());
    return 0;
}
