#include "Catalogue.h"
#include "Schema.h"

#include <QSet>
#include <QtTest>

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void leafMapsToItsTable_data();
    void leafMapsToItsTable();
    void otherCaptionsGiveTheDefault_data();
    void otherCaptionsGiveTheDefault();
    void treeShape();
    void everyTableReachedOnce();
};

void TestCatalogue::leafMapsToItsTable_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("table");
    const char16_t* rows[][2] = {
        {u"Türkçe - İngilizce", u"t_kavrel_turkce_ingilizce"},
        {u"İngilizce - Türkçe", u"t_kavrel_ingilizce_turkce"},
        {u"Osmanlıca - Türkçe", u"t_kavrel_osmanlica_turkce"},
        {u"Lazca - Türkçe", u"t_kavrel_lazca_turkce"},
        {u"Rüya Tabirleri", u"t_terim_ruya"},
        {u"Mitoloji Terimleri", u"t_terim_mitoloji"},
        {u"Uluslararası Terim ve Kısaltmalar", u"t_terim_uluslararasi"},
        {u"Otomobil Terimleri", u"t_terim_otomobil"},
        {u"Hukuk Terimleri", u"t_terim_hukuk"},
        {u"Türkü Terimleri", u"t_terim_turku"},
        {u"Ekonomi ve Finans Terimleri", u"t_terim_finans"},
        {u"Pazarlama ve Satış Terimleri", u"t_terim_pazarlama"},
        {u"Avrupa Birliği Terimleri", u"t_terim_avrupabirligi"},
        {u"İnsan Kaynakları Yönetim Terimleri", u"t_terim_insankaynaklari"},
        {u"Tarvenik", u"t_tarih_tarvenik"},
        {u"Türkiye Almanak", u"t_tarih_almanak"},
        {u"Osmanlıca Terimler", u"t_terim_osmanlica"},
        {u"Osmanlı Tarihi", u"t_tarih_osmanli"},
        {u"Atasözleri - Deyişler", u"t_tarih_atasozu"},
        {u"Dünya Ülkeleri", u"t_cografya_dunya"},
        {u"Türkiye İlleri", u"t_cografya_turkiye"},
        {u"Hayvanlar Alemi", u"t_cografya_hayvan"},
        {u"Bilim Adamları", u"t_bilim_adamlari"},
        {u"Fizik Terimleri", u"t_bilim_fizik"},
        {u"Kimya Terimleri", u"t_bilim_kimya"},
        {u"Biyoloji Terimleri", u"t_bilim_biyoloji"},
        {u"Elementler", u"t_bilim_element"},
        {u"Ekolojik ve Botanik Terimler", u"t_bilim_ekoloji"},
        {u"Tıp Terimleri", u"t_terim_tip"},
        {u"Biyokimya Terimleri", u"t_terim_biyokimya"},
        {u"Şifalı Bitkiler", u"t_saglik_bitki"},
        {u"Hastalıklar ve Tedavileri", u"t_saglik_hastalik"},
        {u"Yemek Tarifleri", u"t_saglik_yemek"},
        {u"Bilgisayar Terimleri", u"t_terim_bilgisayar"},
        {u"Uydu Terimleri", u"t_terim_uydu"},
        {u"Dosya Uzantıları", u"t_terim_dosya"},
        {u"E-Ticaret Terimleri", u"t_terim_eticaret"},
        {u"Kuran Fihristi", u"t_din_kuran"},
        {u"Belirli Gün ve Haftalar", u"t_genel_hafta"},
        {u"İsimler Kavreli", u"t_kavrel_isim"},
        {u"Diğer Bilgiler", u"t_genel"},
        {u"Sizin Ekledikleriniz", u"t_diger"},
    };
    for (const auto& row : rows) {
        const QString caption = QString::fromUtf16(row[0]);
        QTest::newRow(caption.toUtf8().constData()) << caption << QString::fromUtf16(row[1]);
    }
}

void TestCatalogue::leafMapsToItsTable()
{
    QFETCH(QString, caption);
    QFETCH(QString, table);
    QCOMPARE(Catalogue::baseStatement(caption), u"select * from "_qs + table);
}

void TestCatalogue::otherCaptionsGiveTheDefault_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("root") << u"TÜM KAVRELLER"_qs;
    QTest::newRow("group") << u"TARİH"_qs;
    QTest::newRow("other letter case") << u"türkçe - ingilizce"_qs;
    QTest::newRow("trailing space") << u"Tarvenik "_qs;
    QTest::newRow("empty") << QString();
}

void TestCatalogue::otherCaptionsGiveTheDefault()
{
    QFETCH(QString, caption);
    QCOMPARE(Catalogue::baseStatement(caption), u"select * from t_kavrel_turkce_ingilizce"_qs);
}

void TestCatalogue::treeShape()
{
    const CatalogueNode& root = Catalogue::root();
    QCOMPARE(root.caption, u"TÜM KAVRELLER"_qs);
    QCOMPARE(root.imageIndex, 22);
    QCOMPARE(root.children.size(), size_t(11));
    QStringList groups;
    int leaves = 0;
    for (const CatalogueNode& child : root.children) {
        if (child.isLeaf()) {
            QCOMPARE(child.caption, u"Sizin Ekledikleriniz"_qs);
            QCOMPARE(child.imageIndex, 24);
            ++leaves;
            continue;
        }
        groups.append(child.caption);
        QCOMPARE(child.imageIndex, 23);
        for (const CatalogueNode& leaf : child.children) {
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
    QCOMPARE(leaves, 42);
    QCOMPARE(root.children.back().caption, u"Sizin Ekledikleriniz"_qs);
    QCOMPARE(Catalogue::defaultCaption(), u"Türkçe - İngilizce"_qs);
}

void TestCatalogue::everyTableReachedOnce()
{
    QStringList tables;
    for (const CatalogueNode& child : Catalogue::root().children) {
        if (child.isLeaf())
            tables.append(child.table);
        for (const CatalogueNode& leaf : child.children)
            tables.append(leaf.table);
    }
    QCOMPARE(QSet<QString>(tables.begin(), tables.end()).size(), tables.size());
    QStringList schema = Schema::dictionaryTables();
    tables.sort();
    schema.sort();
    QCOMPARE(tables, schema);
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
