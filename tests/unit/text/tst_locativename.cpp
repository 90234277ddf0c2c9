/*
 * Checks LocativeName::of, which appends the Turkish locative suffix after an apostrophe, against
 * a table of every catalogue caption and a few edge cases. The same table also pins down the
 * catalogue itself: its captions must match Catalogue::leafCaptions() in content and order, so a
 * new dictionary cannot go untested.
 */
#include "data/Catalogue.h"
#include "text/LocativeName.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Every dictionary of the catalogue with its locative, as a Turkish reader writes it.
const QList<std::pair<QString, QString>> kCatalogue{
    {u"Türkçe - İngilizce"_s, u"Türkçe - İngilizce'de"_s},
    {u"İngilizce - Türkçe"_s, u"İngilizce - Türkçe'de"_s},
    {u"Osmanlıca - Türkçe"_s, u"Osmanlıca - Türkçe'de"_s},
    {u"Lazca - Türkçe"_s, u"Lazca - Türkçe'de"_s},
    {u"Rüya Tabirleri"_s, u"Rüya Tabirleri'nde"_s},
    {u"Mitoloji Terimleri"_s, u"Mitoloji Terimleri'nde"_s},
    {u"Uluslararası Terim ve Kısaltmalar"_s, u"Uluslararası Terim ve Kısaltmalar'da"_s},
    {u"Otomobil Terimleri"_s, u"Otomobil Terimleri'nde"_s},
    {u"Hukuk Terimleri"_s, u"Hukuk Terimleri'nde"_s},
    {u"Türkü Terimleri"_s, u"Türkü Terimleri'nde"_s},
    {u"Ekonomi ve Finans Terimleri"_s, u"Ekonomi ve Finans Terimleri'nde"_s},
    {u"Pazarlama ve Satış Terimleri"_s, u"Pazarlama ve Satış Terimleri'nde"_s},
    {u"Avrupa Birliği Terimleri"_s, u"Avrupa Birliği Terimleri'nde"_s},
    {u"İnsan Kaynakları Yönetim Terimleri"_s, u"İnsan Kaynakları Yönetim Terimleri'nde"_s},
    {u"Tarvenik"_s, u"Tarvenik'te"_s},
    {u"Türkiye Almanak"_s, u"Türkiye Almanak'ta"_s},
    {u"Osmanlıca Terimler"_s, u"Osmanlıca Terimler'de"_s},
    {u"Osmanlı Tarihi"_s, u"Osmanlı Tarihi'nde"_s},
    {u"Atasözleri - Deyişler"_s, u"Atasözleri - Deyişler'de"_s},
    {u"Dünya Ülkeleri"_s, u"Dünya Ülkeleri'nde"_s},
    {u"Türkiye İlleri"_s, u"Türkiye İlleri'nde"_s},
    {u"Hayvanlar Alemi"_s, u"Hayvanlar Alemi'nde"_s},
    {u"Bilim Adamları"_s, u"Bilim Adamları'nda"_s},
    {u"Fizik Terimleri"_s, u"Fizik Terimleri'nde"_s},
    {u"Kimya Terimleri"_s, u"Kimya Terimleri'nde"_s},
    {u"Biyoloji Terimleri"_s, u"Biyoloji Terimleri'nde"_s},
    {u"Elementler"_s, u"Elementler'de"_s},
    {u"Ekolojik ve Botanik Terimler"_s, u"Ekolojik ve Botanik Terimler'de"_s},
    {u"Tıp Terimleri"_s, u"Tıp Terimleri'nde"_s},
    {u"Biyokimya Terimleri"_s, u"Biyokimya Terimleri'nde"_s},
    {u"Şifalı Bitkiler"_s, u"Şifalı Bitkiler'de"_s},
    {u"Hastalıklar ve Tedavileri"_s, u"Hastalıklar ve Tedavileri'nde"_s},
    {u"Yemek Tarifleri"_s, u"Yemek Tarifleri'nde"_s},
    {u"Bilgisayar Terimleri"_s, u"Bilgisayar Terimleri'nde"_s},
    {u"Uydu Terimleri"_s, u"Uydu Terimleri'nde"_s},
    {u"Dosya Uzantıları"_s, u"Dosya Uzantıları'nda"_s},
    {u"E-Ticaret Terimleri"_s, u"E-Ticaret Terimleri'nde"_s},
    {u"Kuran Fihristi"_s, u"Kuran Fihristi'nde"_s},
    {u"Belirli Gün ve Haftalar"_s, u"Belirli Gün ve Haftalar'da"_s},
    {u"İsimler Kavreli"_s, u"İsimler Kavreli'nde"_s},
    {u"Diğer Bilgiler"_s, u"Diğer Bilgiler'de"_s},
    {u"Sizin Ekledikleriniz"_s, u"Sizin Ekledikleriniz'de"_s},
};

} // namespace

class TestLocativeName : public QObject {
    Q_OBJECT
private slots:
    void ofName_data();
    void ofName();
    void everyCatalogueCaptionIsInTheTable();
};

void TestLocativeName::ofName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("locative");
    // Each caption names its own row, so a failure reports which caption went wrong.
    for (const auto& [name, locative] : kCatalogue)
        QTest::newRow(qPrintable(name)) << name << locative;
    // Capitals by the Turkish rule: I is the capital of ı, a back vowel.
    QTest::newRow("ISPARTA") << u"ISPARTA"_s << u"ISPARTA'da"_s;
    // The suffix follows the last vowel: ı, a, o and u give -da, while e, i, ö and ü give -de, so
    // İZMİR with its dotted capitals takes the front form.
    QTest::newRow("İZMİR") << u"İZMİR"_s << u"İZMİR'de"_s;
    // The circumflex in Kâğıt does not matter: only the last vowel, the i of Rehberi, decides.
    QTest::newRow("circumflex") << u"Kâğıt Rehberi"_s << u"Kâğıt Rehberi'nde"_s;
    // A single word ending in ı takes plain -da, while the multi-word captions above ending in ı
    // or i, such as Bilim Adamları, take an n before the suffix.
    QTest::newRow("one word ending in ı") << u"Kırmızı"_s << u"Kırmızı'da"_s;
    // With no vowel to follow, the front form -de is expected.
    QTest::newRow("no vowel") << u"XML"_s << u"XML'de"_s;
    // After a voiceless consonant such as ç or k, the suffix begins with t: -ta or -te.
    QTest::newRow("ending in ç") << u"Ağaç"_s << u"Ağaç'ta"_s;
}

void TestLocativeName::ofName()
{
    QFETCH(QString, name);
    QFETCH(QString, locative);
    QCOMPARE(LocativeName::of(name), locative);
}

// A dictionary added to the catalogue comes into the table above, with its locative checked.
void TestLocativeName::everyCatalogueCaptionIsInTheTable()
{
    QStringList tabled;
    for (const auto& entry : kCatalogue)
        tabled.append(entry.first);
    // QCOMPARE on lists checks order as well as content, so the table must list captions in the
    // order leafCaptions gives them, with none extra or missing.
    QCOMPARE(tabled, Catalogue::leafCaptions());
}

// No QCoreApplication is created, so LocativeName::of and Catalogue::leafCaptions must work
// without one.
QTEST_APPLESS_MAIN(TestLocativeName)
#include "tst_locativename.moc"
