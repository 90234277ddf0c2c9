/*
 * Checks the fixed dictionary catalogue tree: each leaf caption maps to a table that follows the
 * t_ naming rule, and lookups by caption are exact, with unmatched captions falling back to the
 * Türkçe - İngilizce table. A group or the root expands to the tables beneath it in tree order.
 * The tests also fix the tree's shape and image indexes, and check that a new schema holds exactly
 * the catalogue's tables, in order. The helpers walk the tree depth first, so every list they
 * build follows the tree's order.
 */
#include "data/Catalogue.h"
#include "data/Schema.h"
#include "data/Sqlite.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void everyLeafMapsToItsTable();
    void knownCaptionsReachTheirTables_data();
    void knownCaptionsReachTheirTables();
    void otherCaptionsGiveTheDefault_data();
    void otherCaptionsGiveTheDefault();
    void captionsReachTheTablesUnderThem_data();
    void captionsReachTheTablesUnderThem();
    void tablesTellTheirCaption();
    void treeShape();
    void everyTableReachedOnce();
    void schemaCreatesTheCatalogueTables();
};

namespace {

// Pushes a node before descending into its children, so leaves come out in tree order, the order
// tables() and leafCaptions() are compared against.
void collectLeaves(const CatalogueNode& node, std::vector<const CatalogueNode*>& leaves)
{
    if (node.isLeaf())
        leaves.push_back(&node);
    for (const CatalogueNode& child : node.children)
        collectLeaves(child, leaves);
}

std::vector<const CatalogueNode*> leaves()
{
    std::vector<const CatalogueNode*> all;
    collectLeaves(Catalogue::root(), all);
    return all;
}

} // namespace

// Every caption shown as a leaf reaches its own table, and tables follow the naming rule.
void TestCatalogue::everyLeafMapsToItsTable()
{
    // A table name is t_ followed by lowercase ASCII words joined by single underscores:
    // t_bilim_element passes, while a Turkish letter, digit, capital or doubled underscore fails.
    const QRegularExpression tableName(u"^t_[a-z]+(_[a-z]+)*$"_qs);
    QStringList captions;
    for (const CatalogueNode* leaf : leaves()) {
        QVERIFY2(tableName.match(leaf->table).hasMatch(), qPrintable(leaf->table));
        // leafFor must give back the very node in the tree, compared by address, not an equal
        // copy.
        QCOMPARE(Catalogue::leafFor(leaf->caption), leaf);
        captions.append(leaf->caption);
        QCOMPARE(Catalogue::tableFor(leaf->caption), leaf->table);
    }
    // Since captions is gathered in walk order, this also fixes the order of leafCaptions().
    QCOMPARE(Catalogue::leafCaptions(), captions);
}

void TestCatalogue::knownCaptionsReachTheirTables_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("table");
    QTest::newRow("default") << u"Türkçe - İngilizce"_qs << u"t_kavrel_turkce_ingilizce"_qs;
    QTest::newRow("second") << u"İngilizce - Türkçe"_qs << u"t_kavrel_ingilizce_turkce"_qs;
    QTest::newRow("in a group of its own") << u"Tarvenik"_qs << u"t_tarih_tarvenik"_qs;
    QTest::newRow("dotted capitals") << u"Türkiye İlleri"_qs << u"t_cografya_turkiye"_qs;
    QTest::newRow("outside every group") << u"Sizin Ekledikleriniz"_qs << u"t_diger"_qs;
}

void TestCatalogue::knownCaptionsReachTheirTables()
{
    QFETCH(QString, caption);
    QFETCH(QString, table);
    QCOMPARE(Catalogue::tableFor(caption), table);
}

void TestCatalogue::otherCaptionsGiveTheDefault_data()
{
    QTest::addColumn<QString>("caption");
    // Captions that name no leaf, the root and groups included, fall back to the default table;
    // lookup is exact, so other letter case or a trailing space does not match.
    QTest::newRow("root") << u"TÜM KAVRELLER"_qs;
    QTest::newRow("group") << u"TARİH"_qs;
    QTest::newRow("other letter case") << u"türkçe - ingilizce"_qs;
    QTest::newRow("trailing space") << u"Tarvenik "_qs;
    QTest::newRow("empty") << QString();
}

void TestCatalogue::otherCaptionsGiveTheDefault()
{
    QFETCH(QString, caption);
    // The table falls back to the default while leafFor gives null, so the two calls tell a match
    // from a fallback.
    QCOMPARE(Catalogue::tableFor(caption), u"t_kavrel_turkce_ingilizce"_qs);
    QCOMPARE(Catalogue::leafFor(caption), nullptr);
}

void TestCatalogue::captionsReachTheTablesUnderThem_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("tables");
    QTest::newRow("leaf") << u"Elementler"_qs << QStringList{u"t_bilim_element"_qs};
    QTest::newRow("group") << u"BİLİM"_qs
                           << QStringList{u"t_bilim_adamlari"_qs, u"t_bilim_fizik"_qs,
                                          u"t_bilim_kimya"_qs,    u"t_bilim_biyoloji"_qs,
                                          u"t_bilim_element"_qs,  u"t_bilim_ekoloji"_qs};
    QTest::newRow("group of one") << u"DİNİ BİLGİLER"_qs << QStringList{u"t_din_kuran"_qs};
    // The root expands to every table, in the order Catalogue::tables() gives.
    QTest::newRow("root") << u"TÜM KAVRELLER"_qs << Catalogue::tables();
    QTest::newRow("leaf outside every group")
        << u"Sizin Ekledikleriniz"_qs << QStringList{u"t_diger"_qs};
    // Group names match exactly too: lowercase bilim names nothing, and an unmatched caption gives
    // the single default table rather than an empty list.
    QTest::newRow("other letter case")
        << u"bilim"_qs << QStringList{u"t_kavrel_turkce_ingilizce"_qs};
    QTest::newRow("empty") << QString() << QStringList{u"t_kavrel_turkce_ingilizce"_qs};
}

// A search under a group or the root reads each of its dictionaries, in the order of the tree.
void TestCatalogue::captionsReachTheTablesUnderThem()
{
    QFETCH(QString, caption);
    QFETCH(QStringList, tables);
    QCOMPARE(Catalogue::tablesUnder(caption), tables);
}

void TestCatalogue::tablesTellTheirCaption()
{
    for (const CatalogueNode* leaf : leaves())
        QCOMPARE(Catalogue::captionOf(leaf->table), leaf->caption);
    // An unknown or empty table name has no caption and yields an empty string.
    QCOMPARE(Catalogue::captionOf(u"t_none"_qs), QString());
    QCOMPARE(Catalogue::captionOf(QString()), QString());
}

void TestCatalogue::treeShape()
{
    const CatalogueNode& root = Catalogue::root();
    QCOMPARE(root.caption, u"TÜM KAVRELLER"_qs);
    QCOMPARE(root.imageIndex, 22);
    // Ten groups plus the one leaf that sits directly under the root.
    QCOMPARE(root.children.size(), size_t(11));
    QStringList groups;
    int leaves = 0;
    for (const CatalogueNode& child : root.children) {
        // Only Sizin Ekledikleriniz may be a leaf at the top level; image index 22 marks the root,
        // 23 a group, 24 a leaf.
        if (child.isLeaf()) {
            QCOMPARE(child.caption, u"Sizin Ekledikleriniz"_qs);
            QCOMPARE(child.imageIndex, 24);
            ++leaves;
            continue;
        }
        groups.append(child.caption);
        QCOMPARE(child.imageIndex, 23);
        for (const CatalogueNode& leaf : child.children) {
            // Groups hold only leaves, so the tree is at most two levels below the root.
            QVERIFY(leaf.isLeaf());
            QVERIFY(leaf.children.empty());
            QCOMPARE(leaf.imageIndex, 24);
            ++leaves;
        }
    }
    QCOMPARE(groups,
             (QStringList{u"KAVRELLER"_qs, u"TERİMLER"_qs, u"EKONOMİ-FİNANS"_qs, u"TARİH"_qs,
                          u"COĞRAFYA"_qs, u"BİLİM"_qs, u"HASTALIK-SAĞLIK"_qs,
                          u"BİLGİSAYAR-ELEKTRONİK"_qs, u"DİNİ BİLGİLER"_qs, u"GENEL BİLGİLER"_qs}));
    // The 42 counts the leaves in every group and the one at the top level.
    QCOMPARE(leaves, 42);
    QCOMPARE(root.children.back().caption, u"Sizin Ekledikleriniz"_qs);
    QCOMPARE(Catalogue::defaultCaption(), u"Türkçe - İngilizce"_qs);
}

// Each table is reached by exactly one caption, and the lists of tables that a database holds and
// of captions that a search can name are the leaves' in the order of the tree.
void TestCatalogue::everyTableReachedOnce()
{
    QStringList tables;
    QStringList captions;
    for (const CatalogueNode* leaf : leaves()) {
        tables.append(leaf->table);
        captions.append(leaf->caption);
    }
    QCOMPARE(tables.size(), 42);
    // A set drops duplicates, so equal sizes mean no table and no caption repeats.
    QCOMPARE(QSet<QString>(tables.begin(), tables.end()).size(), tables.size());
    QCOMPARE(QSet<QString>(captions.begin(), captions.end()).size(), captions.size());
    QCOMPARE(Catalogue::tables(), tables);
    QCOMPARE(Catalogue::leafCaptions(), captions);
}

// A new database holds exactly the catalogue's tables.
void TestCatalogue::schemaCreatesTheCatalogueTables()
{
    QTemporaryDir dir;
    SqliteDb db(dir.filePath(u"Kavrel.mdb"_qs), SqliteDb::Access::Create);
    Schema::createAllDictionaryTables(db);
    // In LIKE an underscore matches any character, so it is escaped to keep only names that truly
    // begin with t_; ordering by rowid lists the tables in the order the schema added them.
    SqliteStatement names =
        db.prepare(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 't\\_%' "
                   "ESCAPE '\\' ORDER BY rowid"_qs);
    QStringList created;
    while (names.step())
        created.append(names.text(0));
    QCOMPARE(created, Catalogue::tables());
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
