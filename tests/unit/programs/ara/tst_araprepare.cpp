// kavrel-ara --hazirla derives what the lookups read, which a lookup never derives itself, and
// stamps the tables of a file it may write: the later lookups find it at hand and print the same
// lines.
#include "data/Catalogue.h"
#include "data/DbConnection.h"
#include "data/DerivedCache.h"
#include "data/Sqlite.h"
#include "data/TableStamps.h"
#include "programs/ara/AraCommand.h"
#include "richtext/DescriptionSearch.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/unit/programs/ara/AraRun.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Table names derived from the two captions; the fixture creates both tables, and each row lists
// which of them preparation must cover.
const QString kTurEng = Catalogue::tableFor(u"Türkçe - İngilizce"_s);
const QString kElements = Catalogue::tableFor(u"Elementler"_s);

// Counts only plain files, not subfolders; a folder that does not exist yields an empty list, so
// 0.
int filesIn(const QString& folder)
{
    return int(QDir(folder).entryList(QDir::Files).size());
}

} // namespace

class TestAraPrepare : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the caption passed to --sozluk, whether --hazirla also gets
    // --aciklama-icinde, and the tables expected to be prepared, one cache file each.
    void prepareDerivesWhatLookupsRead_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("descriptions");
        QTest::addColumn<QStringList>("tables");
        QTest::newRow("dictionary") << u"Türkçe - İngilizce"_s << false << QStringList{kTurEng};
        QTest::newRow("dictionary, descriptions")
            << u"Türkçe - İngilizce"_s << true << QStringList{kTurEng};
        // The group's other dictionaries are missing from the file.
        QTest::newRow("group, descriptions") << u"BİLİM"_s << true << QStringList{kElements};
    }
    // The test runs in four steps: a cold lookup that must leave the cache empty, a silent
    // --hazirla that writes one file per table, a read-only check of what was written, and a warm
    // lookup whose status and output must equal the cold one's.
    void prepareDerivesWhatLookupsRead()
    {
        QFETCH(QString, caption);
        QFETCH(bool, descriptions);
        QFETCH(QStringList, tables);
        QTemporaryDir cacheHome;
        QVERIFY(cacheHome.isValid());
        // This must be set before defaultFolder() is called, so that the cache resolves inside the
        // temporary directory and every row starts with it empty.
        qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
        const QString cache = DerivedCache::defaultFolder();
        FixtureDatabase fixture;
        fixture.createTable(kTurEng);
        fixture.createTable(kElements);
        // "kitap" appears as a headword in one table and inside a description in the other.
        fixture.insert(kTurEng, {u"kitap"_s, u"{\\rtf1 {\\b book}\\par volume}"_s});
        fixture.insert(kTurEng, {u"kitapçı"_s, u"bookseller"_s});
        fixture.insert(kElements, {u"Hidrojen"_s, u"En hafif element; kitap değil."_s});
        const QStringList lookup{u"--sozluk"_s, caption, u"--aciklama-icinde"_s, u"kitap"_s};

        // The cold run's status and stdout are the reference that the warm run must reproduce.
        const Ran scanned = runCommand(lookup, fixture.folder());
        QCOMPARE(scanned.status, int(Ara::Found));
        QCOMPARE(filesIn(cache), 0);

        QStringList prepare{u"--hazirla"_s, u"--sozluk"_s, caption};
        if (descriptions)
            prepare.append(u"--aciklama-icinde"_s);
        // Preparation reports Found and prints nothing on either stream.
        const Ran prepared = runCommand(prepare, fixture.folder());
        QCOMPARE(prepared.status, int(Ara::Found));
        QCOMPARE(prepared.out, QByteArray());
        QCOMPARE(prepared.err, QByteArray());
        QCOMPARE(filesIn(cache), int(tables.size()));

        DbConnection reader;
        reader.setPath(fixture.path());
        reader.setReadOnly(true);
        // The reader is read-only and points at the same cache folder, so it can use only what
        // --hazirla left there.
        reader.setCacheFolder(cache);
        reader.open();
        // The descriptions as the lookups read them.
        reader.setDescriptionText(descriptionSearchText);
        for (const QString& table : tables) {
            const auto index = reader.headwordIndexAtHand(table);
            QVERIFY(index);
            // A description index exists exactly when preparation was asked for descriptions.
            QCOMPARE(reader.descriptionIndex(table, index) != nullptr, descriptions);
            // Stamped, so that a write to another table leaves it valid.
            QVERIFY(TableStamps::of(reader.database(), table));
        }
        // With derived data at hand, the lookup must print the same lines and still write nothing
        // to stderr.
        const Ran warm = runCommand(lookup, fixture.folder());
        QCOMPARE(warm.status, scanned.status);
        QCOMPARE(warm.out, scanned.out);
        QCOMPARE(warm.err, QByteArray());
        qunsetenv("XDG_CACHE_HOME");
    }
};

QTEST_GUILESS_MAIN(TestAraPrepare)
#include "tst_araprepare.moc"
