/*
 * Builds the rows of the province table from a fixed list of provinces and their regions. A
 * province's plate code is its position in provinceList, counted from one. The code is written
 * with two digits. The region is used twice in the RTF description, once on its own and once
 * inside a sentence. Every entry has type "İl" and no picture.
 */
#include "programs/sampledb/RtfWriter.h"
#include "programs/sampledb/SampleTables.h"

namespace {

// One province: its name and the bare name of its geographic region, both UTF-16 literals.
struct Province {
    const char16_t* name;
    // Must read correctly with " Bölgesi" added after it, because the description builds "Ege
    // Bölgesi'nde" from "Ege".
    const char16_t* region;
};

// In plate code order: the province with plate code n is at index n - 1.
const Province provinceList[] = {
    {u"Adana", u"Akdeniz"},
    {u"Adıyaman", u"Güneydoğu Anadolu"},
    {u"Afyonkarahisar", u"Ege"},
    {u"Ağrı", u"Doğu Anadolu"},
    {u"Amasya", u"Karadeniz"},
    {u"Ankara", u"İç Anadolu"},
    {u"Antalya", u"Akdeniz"},
    {u"Artvin", u"Karadeniz"},
    {u"Aydın", u"Ege"},
    {u"Balıkesir", u"Marmara"},
    {u"Bilecik", u"Marmara"},
    {u"Bingöl", u"Doğu Anadolu"},
    {u"Bitlis", u"Doğu Anadolu"},
    {u"Bolu", u"Karadeniz"},
    {u"Burdur", u"Akdeniz"},
    {u"Bursa", u"Marmara"},
    {u"Çanakkale", u"Marmara"},
    {u"Çankırı", u"İç Anadolu"},
    {u"Çorum", u"Karadeniz"},
    {u"Denizli", u"Ege"},
    {u"Diyarbakır", u"Güneydoğu Anadolu"},
    {u"Edirne", u"Marmara"},
    {u"Elazığ", u"Doğu Anadolu"},
    {u"Erzincan", u"Doğu Anadolu"},
    {u"Erzurum", u"Doğu Anadolu"},
    {u"Eskişehir", u"İç Anadolu"},
    {u"Gaziantep", u"Güneydoğu Anadolu"},
    {u"Giresun", u"Karadeniz"},
    {u"Gümüşhane", u"Karadeniz"},
    {u"Hakkari", u"Doğu Anadolu"},
    {u"Hatay", u"Akdeniz"},
    {u"Isparta", u"Akdeniz"},
    {u"Mersin", u"Akdeniz"},
    {u"İstanbul", u"Marmara"},
    {u"İzmir", u"Ege"},
    {u"Kars", u"Doğu Anadolu"},
    {u"Kastamonu", u"Karadeniz"},
    {u"Kayseri", u"İç Anadolu"},
    {u"Kırklareli", u"Marmara"},
    {u"Kırşehir", u"İç Anadolu"},
    {u"Kocaeli", u"Marmara"},
    {u"Konya", u"İç Anadolu"},
    {u"Kütahya", u"Ege"},
    {u"Malatya", u"Doğu Anadolu"},
    {u"Manisa", u"Ege"},
    {u"Kahramanmaraş", u"Akdeniz"},
    {u"Mardin", u"Güneydoğu Anadolu"},
    {u"Muğla", u"Ege"},
    {u"Muş", u"Doğu Anadolu"},
    {u"Nevşehir", u"İç Anadolu"},
    {u"Niğde", u"İç Anadolu"},
    {u"Ordu", u"Karadeniz"},
    {u"Rize", u"Karadeniz"},
    {u"Sakarya", u"Marmara"},
    {u"Samsun", u"Karadeniz"},
    {u"Siirt", u"Güneydoğu Anadolu"},
    {u"Sinop", u"Karadeniz"},
    {u"Sivas", u"İç Anadolu"},
    {u"Tekirdağ", u"Marmara"},
    {u"Tokat", u"Karadeniz"},
    {u"Trabzon", u"Karadeniz"},
    {u"Tunceli", u"Doğu Anadolu"},
    {u"Şanlıurfa", u"Güneydoğu Anadolu"},
    {u"Uşak", u"Ege"},
    {u"Van", u"Doğu Anadolu"},
    {u"Yozgat", u"İç Anadolu"},
    {u"Zonguldak", u"Karadeniz"},
    {u"Aksaray", u"İç Anadolu"},
    {u"Bayburt", u"Karadeniz"},
    {u"Karaman", u"İç Anadolu"},
    {u"Kırıkkale", u"İç Anadolu"},
    {u"Batman", u"Güneydoğu Anadolu"},
    {u"Şırnak", u"Güneydoğu Anadolu"},
    {u"Bartın", u"Karadeniz"},
    {u"Ardahan", u"Doğu Anadolu"},
    {u"Iğdır", u"Doğu Anadolu"},
    {u"Yalova", u"Marmara"},
    {u"Karabük", u"Karadeniz"},
    {u"Kilis", u"Güneydoğu Anadolu"},
    {u"Osmaniye", u"Akdeniz"},
    {u"Düzce", u"Karadeniz"},
};

} // namespace

namespace SampleTables {

// Returns one entry per provinceList row, in plate-code order.
QList<SampleEntry> provinces()
{
    QList<SampleEntry> entries;
    // Incremented before use, so Adana, the first row, gets plate 1. Inserting or reordering a row
    // shifts every later plate code.
    int plate = 0;
    for (const Province& province : provinceList) {
        ++plate;
        const QString name = QString::fromUtf16(province.name);
        const QString region = QString::fromUtf16(province.region);
        // The plate is padded to width 2 with '0' in base 10: plate 1 gives "01", and plate 34
        // gives "34". The "81" in the last line is fixed text and is not taken from the list's
        // length.
        const QStringList lines = {
            QStringLiteral("Plaka kodu: %1").arg(plate, 2, 10, QLatin1Char('0')),
            QStringLiteral("Bölge: %1").arg(region),
            QStringLiteral("Türkiye'nin 81 ilinden biridir; %1 Bölgesi'nde yer alır.").arg(region),
        };
        // The name is both the word and the RTF title; the empty braces give a NULL picture.
        entries.append({name, QStringLiteral("İl"), Rtf::document(name, lines), {}});
    }
    return entries;
}

} // namespace SampleTables
