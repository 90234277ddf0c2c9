/*
 * Builds the rows of the proverb table from a fixed list of proverbs. Each proverb's text becomes
 * both the entry's word and the title of its RTF description. The meaning is the description's
 * single line, the type is "Atasözü", and the entry has no picture.
 */
#include "programs/sampledb/RtfWriter.h"
#include "programs/sampledb/SampleTables.h"

namespace {

// One proverb and its explanation in plain Turkish, both as null-terminated UTF-16 literals.
struct Proverb {
    const char16_t* text;
    const char16_t* meaning;
};

// The order here is the order of the returned entries; nothing else depends on it.
const Proverb proverbList[] = {
    {u"Damlaya damlaya göl olur", u"Küçük birikimler zamanla büyük bir varlık oluşturur."},
    {u"Sakla samanı, gelir zamanı", u"Gereksiz görünen bir şey bir gün işe yarayabilir."},
    {u"Ayağını yorganına göre uzat", u"Harcamalarını gelirine göre ayarla."},
    {u"Bugünün işini yarına bırakma", u"Yapılacak işi ertelemeden hemen yap."},
    {u"Üzüm üzüme baka baka kararır",
     u"İnsan, birlikte olduğu kişilerden etkilenir ve onlara benzer."},
    {u"Acele işe şeytan karışır", u"Aceleyle yapılan işte yanlışlık olur."},
    {u"Ak akçe kara gün içindir", u"Biriktirilen para sıkıntılı günlerde işe yarar."},
    {u"Bin bilsen de bir bilene danış", u"Ne kadar bilgili olursan ol, bilen birinin görüşünü al."},
    {u"Dost kara günde belli olur", u"Gerçek dost, insanın zor gününde yanında olandır."},
    {u"Sabrın sonu selamettir", u"Sabreden sonunda kurtuluşa erer."},
    {u"Tatlı dil yılanı deliğinden çıkarır", u"Güzel sözle en zor iş bile başarılır."},
    {u"Komşu komşunun külüne muhtaçtır", u"İnsanlar en küçük şeyde bile birbirine muhtaçtır."},
    {u"Emek olmadan yemek olmaz", u"Çalışmadan kazanç elde edilmez."},
    {u"İşleyen demir ışıldar", u"Çalışan insan gelişir, yeteneği körelmez."},
    {u"Söz gümüşse sükût altındır", u"Çoğu zaman susmak konuşmaktan daha değerlidir."},
    {u"Bir elin nesi var, iki elin sesi var",
     u"Birlikte çalışanlar tek başına çalışandan daha çok iş başarır."},
    {u"Gülü seven dikenine katlanır", u"Bir şeyi seven, onun zahmetine de katlanır."},
};

} // namespace

namespace SampleTables {

QList<SampleEntry> proverbs()
{
    QList<SampleEntry> entries;
    for (const Proverb& proverb : proverbList) {
        const QString text = QString::fromUtf16(proverb.text);
        // The empty braces leave the picture empty, so the row is stored with a NULL picture.
        entries.append({text,
                        QStringLiteral("Atasözü"),
                        Rtf::document(text, {QString::fromUtf16(proverb.meaning)}),
                        {}});
    }
    // One entry per proverbList row, in the list's order.
    return entries;
}

} // namespace SampleTables
