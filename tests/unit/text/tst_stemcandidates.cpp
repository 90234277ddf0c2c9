/*
 * Checks StemCandidates::of, which proposes dictionary forms for an inflected Turkish word as a
 * ranked list of candidates, each with a form, a set of suffix categories taken off and a loose
 * flag. Rows list expected stems, stems that must not appear, pairs whose order is fixed, the
 * categories removed and which analyses count as loose. Most checks go through formsOf, which
 * keeps the ranking, and several test functions reuse one body because their data share its
 * columns.
 */
#include "text/StemCandidates.h"
#include "text/TurkishLetters.h"

#include <QtTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Converts each candidate's UTF-16 form to a QString, keeping the order of StemCandidates::of so
// that index comparisons reflect the ranking.
QStringList formsOf(const QString& word)
{
    QStringList forms;
    for (const StemCandidates::Candidate& candidate : StemCandidates::of(word))
        forms.append(QString::fromStdU16String(candidate.form));
    return forms;
}

} // namespace

class TestStemCandidates : public QObject {
    Q_OBJECT
private slots:
    void soundChanges_data();
    void soundChanges();
    void suffixChains_data();
    void suffixChains();
    void verbForms_data();
    void verbForms();
    void notAnalyses_data();
    void notAnalyses();
    void likelierAnalysisFirst_data();
    void likelierAnalysisFirst();
    void looseAnalyses_data();
    void looseAnalyses();
    void takenCategories_data();
    void takenCategories();
    void wordItselfIsNoCandidate();
    void noCandidatesOfNothing_data();
    void noCandidatesOfNothing();
};

void TestStemCandidates::soundChanges_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("stem");
    // A consonant softened before a vowel.
    QTest::newRow("b from p") << u"kitabı"_s << u"kitap"_s;
    QTest::newRow("c from ç") << u"ağacı"_s << u"ağaç"_s;
    QTest::newRow("d from t") << u"kanadı"_s << u"kanat"_s;
    QTest::newRow("ğ from k") << u"ayağı"_s << u"ayak"_s;
    QTest::newRow("g from k after n") << u"rengi"_s << u"renk"_s;
    // Verb stems are expected in their infinitive form with -mek or -mak, so the softened ğ in
    // geleceğim must lead back to gelmek rather than to a bare stem.
    QTest::newRow("ğ from k in a suffix") << u"geleceğim"_s << u"gelmek"_s;
    QTest::newRow("d from t in a verb") << u"gidiyor"_s << u"gitmek"_s;
    // A high vowel dropped between the last two consonants.
    QTest::newRow("dropped u") << u"burnu"_s << u"burun"_s;
    QTest::newRow("dropped ı") << u"ağzı"_s << u"ağız"_s;
    QTest::newRow("dropped u after o") << u"oğlu"_s << u"oğul"_s;
    QTest::newRow("dropped i") << u"şehri"_s << u"şehir"_s;
    // Vowel loss must still be undone when further suffixes follow, as with -ından here.
    QTest::newRow("dropped ı before a case") << u"alnından"_s << u"alın"_s;
    // Two changes at once: kaydı is expected to give kayıt, restoring the dropped ı and turning d
    // back to t.
    QTest::newRow("dropped ı and softened t") << u"kaydı"_s << u"kayıt"_s;
    QTest::newRow("dropped ı and softened p, dative") << u"kayba"_s << u"kayıp"_s;
    // A consonant doubled before a vowel.
    QTest::newRow("doubled k") << u"hakkı"_s << u"hak"_s;
    QTest::newRow("doubled r") << u"sırrı"_s << u"sır"_s;
    QTest::newRow("doubled s") << u"hissi"_s << u"his"_s;
    // Buffer letters.
    QTest::newRow("buffer s") << u"arabası"_s << u"araba"_s;
    QTest::newRow("buffer y") << u"suyu"_s << u"su"_s;
    // In arabasında the buffer n stands between the possessive -sı and the locative, so both
    // buffers must be undone to reach araba.
    QTest::newRow("buffer n") << u"arabasında"_s << u"araba"_s;
    QTest::newRow("buffer n of the genitive") << u"arabanın"_s << u"araba"_s;
    // The vowel that -Iyor takes, and ye- and de-.
    QTest::newRow("e taken by -iyor") << u"istiyor"_s << u"istemek"_s;
    QTest::newRow("a taken by -ıyor") << u"anlıyor"_s << u"anlamak"_s;
    QTest::newRow("high vowel kept by -uyor") << u"okuyor"_s << u"okumak"_s;
    QTest::newRow("e of ye- taken by -iyor") << u"yiyor"_s << u"yemek"_s;
    QTest::newRow("e of de- taken by -iyor") << u"diyor"_s << u"demek"_s;
    // ye- and de- raise their e to i before y even outside -iyor, so yiyecek and diyen must still
    // lead back to yemek and demek.
    QTest::newRow("e of ye- raised before y") << u"yiyecek"_s << u"yemek"_s;
    QTest::newRow("e of de- raised before y") << u"diyen"_s << u"demek"_s;
    // A stem that breaks harmony keeps its suffixes' vowels.
    QTest::newRow("loanword's front suffix") << u"saatler"_s << u"saat"_s;
}

// Reads word and stem from whichever test function is running, so suffixChains and verbForms,
// which declare the same columns, reuse this body; the candidate list is printed when the stem is
// missing.
void TestStemCandidates::soundChanges()
{
    QFETCH(QString, word);
    QFETCH(QString, stem);
    const QStringList forms = formsOf(word);
    QVERIFY2(forms.contains(stem), qPrintable(forms.join(u' ')));
}

void TestStemCandidates::suffixChains_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("stem");
    QTest::newRow("plural") << u"evler"_s << u"ev"_s;
    QTest::newRow("plural, possessive, case") << u"kitaplarımızdan"_s << u"kitap"_s;
    QTest::newRow("possessive, case") << u"evimden"_s << u"ev"_s;
    QTest::newRow("plural, third possessive") << u"kitapları"_s << u"kitap"_s;
    QTest::newRow("third person's plural possessive, case") << u"evlerinde"_s << u"ev"_s;
    QTest::newRow("locative, relative, plural") << u"evdekiler"_s << u"ev"_s;
    QTest::newRow("relative with a case") << u"evdekini"_s << u"ev"_s;
    QTest::newRow("instrumental") << u"kalemle"_s << u"kalem"_s;
    QTest::newRow("equative") << u"çocukça"_s << u"çocuk"_s;
    QTest::newRow("copula, person") << u"öğretmenim"_s << u"öğretmen"_s;
    QTest::newRow("case, copula past") << u"evdeydi"_s << u"ev"_s;
    QTest::newRow("plural, copula past, person") << u"öğrenciydiler"_s << u"öğrenci"_s;
    QTest::newRow("question") << u"kitapmı"_s << u"kitap"_s;
    // ASCII rows are Turkish typed with ASCII letters only, i for ı and c for ç. In agaclarimiz
    // the expected stem keeps the ASCII c rather than turning it into ç.
    QTest::newRow("ASCII typing") << u"kitaplarimizdan"_s << u"kitap"_s;
    QTest::newRow("ASCII capitals") << u"KITAPLARIMIZDAN"_s << u"kitap"_s;
    QTest::newRow("ASCII softening") << u"agaclarimiz"_s << u"agac"_s;
    QTest::newRow("derivation -sIz") << u"tuzsuz"_s << u"tuz"_s;
    QTest::newRow("derivation -lIk, possessive") << u"güzelliği"_s << u"güzel"_s;
    QTest::newRow("derivation -CI, plural") << u"çiftçiler"_s << u"çiftçi"_s;
    // The same word may give both a derived stem and its root; both must be among the candidates.
    QTest::newRow("derivation -CI, from the noun") << u"çiftçiler"_s << u"çift"_s;
    QTest::newRow("derivation -lI, copula") << u"tuzluydu"_s << u"tuz"_s;
    // The suffixes after a straight or typographic apostrophe are removed, and the stem comes back
    // in lowercase, with İ as i.
    QTest::newRow("a proper name's suffixes") << u"Ankara'dan"_s << u"ankara"_s;
    QTest::newRow("a typographic apostrophe") << u"İstanbul’daki"_s << u"istanbul"_s;
}

void TestStemCandidates::suffixChains()
{
    soundChanges();
}

void TestStemCandidates::takenCategories_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("stem");
    // Suffixes flags are carried as uint so that the bitmask can be a data column and compared
    // with QCOMPARE.
    QTest::addColumn<uint>("taken");
    QTest::newRow("plural, possessive, case")
        << u"kitaplarımızdan"_s << u"kitap"_s
        << uint(Suffixes::Plural | Suffixes::Possessive | Suffixes::Case);
    // The same word has a candidate for each depth of analysis: kitaplarımız, with only the case
    // taken off, carries Case alone.
    QTest::newRow("case only") << u"kitaplarımızdan"_s << u"kitaplarımız"_s << uint(Suffixes::Case);
    QTest::newRow("a derivation") << u"gözlükler"_s << u"göz"_s
                                  << uint(Suffixes::Derivation | Suffixes::Plural);
    // Ankara is written with a capital here; takenCategories normalizes the stem before comparing,
    // so it still matches the lowercase form.
    QTest::newRow("a proper name's suffixes")
        << u"Ankara'dan"_s << u"Ankara"_s << uint(Suffixes::Case);
}

void TestStemCandidates::takenCategories()
{
    QFETCH(QString, word);
    QFETCH(QString, stem);
    QFETCH(uint, taken);
    const std::vector<StemCandidates::Candidate> candidates = StemCandidates::of(word);
    const auto found = std::find_if(candidates.begin(), candidates.end(), [&](const auto& c) {
        // Forms are compared after TurkishLetters::normalized, so a stem column may use capitals;
        // looseAnalyses compares raw UTF-16 and needs stems written exactly as the forms appear.
        return c.form == TurkishLetters::normalized(stem);
    });
    QVERIFY2(found != candidates.end(), qPrintable(formsOf(word).join(u' ')));
    QCOMPARE(uint(found->taken), taken);
}

void TestStemCandidates::verbForms_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("stem");
    QTest::newRow("present, person") << u"geliyorum"_s << u"gelmek"_s;
    QTest::newRow("past") << u"geldi"_s << u"gelmek"_s;
    QTest::newRow("past, person") << u"geldik"_s << u"gelmek"_s;
    QTest::newRow("past, plural person") << u"geldiler"_s << u"gelmek"_s;
    QTest::newRow("reported past") << u"gelmiş"_s << u"gelmek"_s;
    QTest::newRow("future, plural person") << u"okuyacaklar"_s << u"okumak"_s;
    QTest::newRow("aorist -ir") << u"gelir"_s << u"gelmek"_s;
    QTest::newRow("aorist -ar") << u"yapar"_s << u"yapmak"_s;
    QTest::newRow("aorist -r") << u"okur"_s << u"okumak"_s;
    QTest::newRow("necessity") << u"gelmeli"_s << u"gelmek"_s;
    QTest::newRow("conditional") << u"gelse"_s << u"gelmek"_s;
    QTest::newRow("tense, conditional") << u"gelirse"_s << u"gelmek"_s;
    QTest::newRow("negative past") << u"gelmedi"_s << u"gelmek"_s;
    QTest::newRow("negative present") << u"gelmiyor"_s << u"gelmek"_s;
    QTest::newRow("negative present, back") << u"yapmıyorlar"_s << u"yapmak"_s;
    QTest::newRow("negative aorist") << u"gelmez"_s << u"gelmek"_s;
    QTest::newRow("present, copula past") << u"geliyordu"_s << u"gelmek"_s;
    QTest::newRow("ability, aorist") << u"okuyabilir"_s << u"okumak"_s;
    QTest::newRow("converb") << u"gelip"_s << u"gelmek"_s;
    QTest::newRow("optative, first plural") << u"gidelim"_s << u"gitmek"_s;
    QTest::newRow("aorist, -ken") << u"okurken"_s << u"okumak"_s;
    QTest::newRow("participle, possessive") << u"geldiğim"_s << u"gelmek"_s;
    QTest::newRow("infinitive, case") << u"gelmekten"_s << u"gelmek"_s;
    QTest::newRow("verbal noun, possessive, case") << u"gelmesini"_s << u"gelmek"_s;
    QTest::newRow("negated verbal noun, case") << u"okumamaya"_s << u"okumak"_s;
    QTest::newRow("passive, past") << u"yapıldı"_s << u"yapmak"_s;
    QTest::newRow("passive after a vowel, aorist") << u"okunur"_s << u"okumak"_s;
    QTest::newRow("causative, reported past") << u"yaptırmış"_s << u"yapmak"_s;
    QTest::newRow("passive stem kept") << u"yapıldı"_s << u"yapılmak"_s;
    QTest::newRow("ASCII present") << u"gidiyorum"_s << u"gitmek"_s;
    QTest::newRow("ASCII reported past") << u"gelmis"_s << u"gelmek"_s;
    // A bare verb stem is also its imperative, so bak, izle and kaldir must each yield the
    // infinitive as a candidate.
    QTest::newRow("bare stem, the imperative") << u"bak"_s << u"bakmak"_s;
    QTest::newRow("bare front stem") << u"izle"_s << u"izlemek"_s;
    QTest::newRow("bare stem in ASCII") << u"kaldir"_s << u"kaldirmak"_s;
    // The pronouns: o, bu and şu with their n, and the irregular datives of ben and sen.
    QTest::newRow("pronoun's dative") << u"ona"_s << u"o"_s;
    QTest::newRow("pronoun's plural, genitive") << u"bunların"_s << u"bu"_s;
    QTest::newRow("pronoun's ablative") << u"şundan"_s << u"şu"_s;
    QTest::newRow("pronoun with -ki") << u"onunki"_s << u"o"_s;
    // Neither bana nor SANA contains ben or sen letter for letter, yet both must be proposed; SANA
    // also checks that capitals are handled.
    QTest::newRow("irregular dative") << u"bana"_s << u"ben"_s;
    QTest::newRow("irregular dative in capitals") << u"SANA"_s << u"sen"_s;
}

void TestStemCandidates::verbForms()
{
    soundChanges();
}

void TestStemCandidates::notAnalyses_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("stem");
    // A possessive comes after the plural, not before it.
    QTest::newRow("possessive before plural") << u"evimler"_s << u"ev"_s;
    // A buffer y stands between vowels only, a missing one leaves two vowels together.
    QTest::newRow("buffer after a consonant") << u"evyi"_s << u"ev"_s;
    QTest::newRow("no buffer after a vowel") << u"arabaı"_s << u"araba"_s;
    // Suffixes agree with each other by harmony; a rounded -yor wants a rounded vowel after it.
    QTest::newRow("disharmony inside the suffixes") << u"geliyorım"_s << u"gelmek"_s;
    QTest::newRow("disharmony between two suffixes") << u"evlerdan"_s << u"ev"_s;
    // The softening happens before a vowel only.
    QTest::newRow("softened before a consonant") << u"kitabda"_s << u"kitap"_s;
    // A dropped vowel is a high one, and its stem's last consonant does not soften.
    QTest::newRow("dropped vowel is high") << u"burnu"_s << u"buran"_s;
    QTest::newRow("dropped vowel and softening") << u"yazdım"_s << u"yazıt"_s;
    // Only nouns borrowed from other languages break harmony; verbs keep it.
    QTest::newRow("verb against harmony") << u"kalme"_s << u"kalmak"_s;
}

// The inverse of soundChanges: the listed stem must be absent, so each row pins down an analysis
// the rules reject.
void TestStemCandidates::notAnalyses()
{
    QFETCH(QString, word);
    QFETCH(QString, stem);
    const QStringList forms = formsOf(word);
    QVERIFY2(!forms.contains(stem), qPrintable(forms.join(u' ')));
}

void TestStemCandidates::likelierAnalysisFirst_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("likelier");
    QTest::addColumn<QString>("lesser");
    // The rows expect fewer suffixes taken, a derived stem kept, no sound change undone and
    // harmony kept to rank higher than the alternative.
    QTest::newRow("one suffix before two") << u"evleri"_s << u"evler"_s << u"ev"_s;
    QTest::newRow("a derived noun before its root") << u"çiftçiler"_s << u"çiftçi"_s << u"çift"_s;
    // kitab, with no sound change undone, must rank above kitap, which restores the p.
    QTest::newRow("no sound change before one") << u"kitabı"_s << u"kitab"_s << u"kitap"_s;
    QTest::newRow("harmony before a loanword's") << u"evler"_s << u"ev"_s << u"evl"_s;
    QTest::newRow("an imperative before a noun's case") << u"izle"_s << u"izlemek"_s << u"iz"_s;
    QTest::newRow("an imperative before a causative")
        << u"kaldır"_s << u"kaldırmak"_s << u"kalmak"_s;
    QTest::newRow("a pronoun before a noun") << u"ona"_s << u"o"_s << u"on"_s;
    QTest::newRow("a suffix before two sound changes") << u"kaydı"_s << u"kaymak"_s << u"kayıt"_s;
}

void TestStemCandidates::likelierAnalysisFirst()
{
    QFETCH(QString, word);
    QFETCH(QString, likelier);
    QFETCH(QString, lesser);
    const QStringList forms = formsOf(word);
    QVERIFY2(forms.contains(likelier), qPrintable(forms.join(u' ')));
    // The lesser form need not appear at all; only when both appear must the likelier one have the
    // smaller index, which is why formsOf keeps the order.
    QVERIFY2(forms.contains(lesser) ? forms.indexOf(likelier) < forms.indexOf(lesser) : true,
             qPrintable(forms.join(u' ')));
}

void TestStemCandidates::looseAnalyses_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("stem");
    QTest::addColumn<bool>("loose");
    QTest::newRow("regular") << u"kitaplar"_s << u"kitap"_s << false;
    QTest::newRow("regular verb") << u"geldi"_s << u"gelmek"_s << false;
    // An analysis is loose when it needs a stem against vowel harmony or a question particle
    // written onto the word, as in kitapmı and evdemi.
    QTest::newRow("a stem against harmony") << u"saatler"_s << u"saat"_s << true;
    QTest::newRow("softened against harmony") << u"kalbe"_s << u"kalp"_s << true;
    QTest::newRow("question particle written together") << u"kitapmı"_s << u"kitap"_s << true;
    QTest::newRow("suffixes after the question particle's") << u"evdemi"_s << u"ev"_s << true;
}

void TestStemCandidates::looseAnalyses()
{
    QFETCH(QString, word);
    QFETCH(QString, stem);
    QFETCH(bool, loose);
    const std::vector<StemCandidates::Candidate> candidates = StemCandidates::of(word);
    // Compared as raw UTF-16, so the stem column must match a form exactly, in lowercase Turkish
    // letters.
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [&](const auto& c) { return c.form == stem.toStdU16String(); });
    QVERIFY(found != candidates.end());
    QCOMPARE(found->loose, loose);
    // Every regular analysis comes before every loose one.
    QVERIFY(std::is_partitioned(candidates.begin(), candidates.end(),
                                [](const auto& c) { return !c.loose; }));
}

void TestStemCandidates::wordItselfIsNoCandidate()
{
    // An analysis that takes nothing off is not proposed, so kitaplar is not among its own forms.
    QVERIFY(!formsOf(u"kitaplar"_s).contains(u"kitaplar"_s));
}

void TestStemCandidates::noCandidatesOfNothing_data()
{
    QTest::addColumn<QString>("word");
    // An empty word, a bare suffix and a 64-letter word, four copies of a 16-letter one, must give
    // neither an empty form nor lar itself.
    QTest::newRow("empty") << QString();
    QTest::newRow("a suffix alone") << u"lar"_s;
    QTest::newRow("longer than a word") << QString(u"evlerimizdekiler"_s).repeated(4);
}

void TestStemCandidates::noCandidatesOfNothing()
{
    QFETCH(QString, word);
    const QStringList forms = formsOf(word);
    QVERIFY2(!forms.contains(u"lar"_s) && !forms.contains(QString()), qPrintable(forms.join(u' ')));
    // Only beyond 40 characters must the list be empty; the empty and lar rows may still give
    // other candidates.
    if (word.size() > 40)
        QVERIFY(forms.isEmpty());
}

// Runs without an application object, so StemCandidates::of must not depend on one.
QTEST_APPLESS_MAIN(TestStemCandidates)
#include "tst_stemcandidates.moc"
