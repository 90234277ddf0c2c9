/*
 * Produces the rows of the world countries sample table from a static list, in list order. Each
 * row holds the name, the type "Ülke", an RTF description with the capital and the continent, and
 * a bitmap of the flag when the country has one that Pictures can draw. One named country keeps
 * its picture but gets an empty description.
 */
#include "bitmap/BitmapWriter.h"
#include "programs/sampledb/Pictures.h"
#include "programs/sampledb/RtfWriter.h"
#include "programs/sampledb/SampleTables.h"

#include <optional>

namespace {

using Design = Pictures::Flag::Design;

// Text fields are UTF-16 literals, converted with QString::fromUtf16 when a row is built.
// Countries without a simple flag leave `flag` empty and get an empty picture.
struct Country {
    const char16_t* name;
    const char16_t* capital;
    const char16_t* continent;
    std::optional<Pictures::Flag> flag = std::nullopt;
};

const QColor white(Qt::white);

// Entries that give three fields leave the flag at nullopt. Stripe colours run from the hoist or
// the top. A repeated colour, as for Austria or Nigeria, keeps three equal stripes. The trailing
// true for Bangladeş sets offsetDisc.
const Country countryList[] = {
    {u"Almanya", u"Berlin", u"Avrupa",
     Pictures::Flag{Design::HorizontalStripes, {Qt::black, QColor(0xDD0000), QColor(0xFFCE00)}}},
    {u"Fransa", u"Paris", u"Avrupa",
     Pictures::Flag{Design::VerticalStripes, {QColor(0x0055A4), white, QColor(0xEF4135)}}},
    {u"İtalya", u"Roma", u"Avrupa",
     Pictures::Flag{Design::VerticalStripes, {QColor(0x009246), white, QColor(0xCE2B37)}}},
    {u"İspanya", u"Madrid", u"Avrupa"},
    {u"Portekiz", u"Lizbon", u"Avrupa"},
    {u"Birleşik Krallık", u"Londra", u"Avrupa"},
    {u"İrlanda", u"Dublin", u"Avrupa",
     Pictures::Flag{Design::VerticalStripes, {QColor(0x169B62), white, QColor(0xFF883E)}}},
    {u"Belçika", u"Brüksel", u"Avrupa",
     Pictures::Flag{Design::VerticalStripes, {Qt::black, QColor(0xFAE042), QColor(0xED2939)}}},
    {u"Hollanda", u"Amsterdam", u"Avrupa",
     Pictures::Flag{Design::HorizontalStripes, {QColor(0xAE1C28), white, QColor(0x21468B)}}},
    {u"Avusturya", u"Viyana", u"Avrupa",
     Pictures::Flag{Design::HorizontalStripes, {QColor(0xED2939), white, QColor(0xED2939)}}},
    {u"İsviçre", u"Bern", u"Avrupa"},
    {u"Yunanistan", u"Atina", u"Avrupa"},
    {u"Bulgaristan", u"Sofya", u"Avrupa",
     Pictures::Flag{Design::HorizontalStripes, {white, QColor(0x00966E), QColor(0xD62612)}}},
    {u"Romanya", u"Bükreş", u"Avrupa",
     Pictures::Flag{Design::VerticalStripes,
                    {QColor(0x002B7F), QColor(0xFCD116), QColor(0xCE1126)}}},
    {u"Macaristan", u"Budapeşte", u"Avrupa",
     Pictures::Flag{Design::HorizontalStripes, {QColor(0xCE2939), white, QColor(0x477050)}}},
    {u"Polonya", u"Varşova", u"Avrupa",
     Pictures::Flag{Design::HorizontalStripes, {white, QColor(0xDC143C)}}},
    {u"Ukrayna", u"Kiev", u"Avrupa",
     Pictures::Flag{Design::HorizontalStripes, {QColor(0x0057B7), QColor(0xFFD700)}}},
    {u"Rusya", u"Moskova", u"Avrupa ve Asya",
     Pictures::Flag{Design::HorizontalStripes, {white, QColor(0x0039A6), QColor(0xD52B1E)}}},
    {u"İsveç", u"Stockholm", u"Avrupa"},
    {u"Norveç", u"Oslo", u"Avrupa"},
    {u"Finlandiya", u"Helsinki", u"Avrupa"},
    {u"Danimarka", u"Kopenhag", u"Avrupa"},
    {u"Türkiye", u"Ankara", u"Asya ve Avrupa",
     Pictures::Flag{Design::CrescentAndStar, {QColor(0xE30A17), white}}},
    {u"Azerbaycan", u"Bakü", u"Asya"},
    {u"Gürcistan", u"Tiflis", u"Asya"},
    {u"İran", u"Tahran", u"Asya"},
    {u"Irak", u"Bağdat", u"Asya"},
    {u"Suriye", u"Şam", u"Asya"},
    {u"Kazakistan", u"Astana", u"Asya"},
    {u"Çin", u"Pekin", u"Asya"},
    {u"Hindistan", u"Yeni Delhi", u"Asya"},
    {u"Japonya", u"Tokyo", u"Asya", Pictures::Flag{Design::Disc, {white, QColor(0xBC002D)}}},
    {u"Bangladeş", u"Dakka", u"Asya",
     Pictures::Flag{Design::Disc, {QColor(0x006A4E), QColor(0xF42A41)}, true}},
    {u"Mısır", u"Kahire", u"Afrika"},
    {u"Fas", u"Rabat", u"Afrika"},
    {u"Nijerya", u"Abuja", u"Afrika",
     Pictures::Flag{Design::VerticalStripes, {QColor(0x008751), white, QColor(0x008751)}}},
    {u"Mali", u"Bamako", u"Afrika",
     Pictures::Flag{Design::VerticalStripes,
                    {QColor(0x14B53A), QColor(0xFCD116), QColor(0xCE1126)}}},
    {u"Kenya", u"Nairobi", u"Afrika"},
    {u"Amerika Birleşik Devletleri", u"Washington", u"Kuzey Amerika"},
    {u"Kanada", u"Ottawa", u"Kuzey Amerika"},
    {u"Meksika", u"Meksiko", u"Kuzey Amerika"},
    {u"Brezilya", u"Brasília", u"Güney Amerika"},
    {u"Arjantin", u"Buenos Aires", u"Güney Amerika"},
    {u"Avustralya", u"Canberra", u"Okyanusya"},
    {u"Yeni Zelanda", u"Wellington", u"Okyanusya"},
};

// The entry that shows a picture with nothing to read beside it.
const QString pictureOnly = QStringLiteral("Bangladeş");

} // namespace

namespace SampleTables {

QList<SampleEntry> countries()
{
    QList<SampleEntry> entries;
    for (const Country& country : countryList) {
        const QString name = QString::fromUtf16(country.name);
        const QStringList lines = {
            QStringLiteral("Başkent: %1").arg(QString::fromUtf16(country.capital)),
            QStringLiteral("Kıta: %1").arg(QString::fromUtf16(country.continent)),
        };
        // The drawn 120x80 image is encoded through BitmapWriter::write. A country without a flag
        // gets an empty byte array, which is still bound as the picture blob.
        const QByteArray picture =
            country.flag ? BitmapWriter::write(Pictures::flag(*country.flag)) : QByteArray();
        // The comparison is an exact string match against the converted name, so pictureOnly must
        // be spelt exactly as in the list.
        const QString description = name == pictureOnly ? QString() : Rtf::document(name, lines);
        // Fields are the word, its type, the RTF description and the picture, matching the order
        // insertRows binds them.
        entries.append({name, QStringLiteral("Ülke"), description, picture});
    }
    return entries;
}

} // namespace SampleTables
