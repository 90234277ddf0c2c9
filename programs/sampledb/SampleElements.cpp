/*
 * Builds the rows of the element table in order of atomic number. Each element's number is its
 * position in elementList, counted from one. Its weight is rewritten with a decimal comma, and the
 * symbol, number and weight go into an RTF description. A bracketed weight also gets a note about
 * the isotope. The first elementsWithTile elements get a tile picture drawn by Pictures and
 * encoded by BitmapWriter, and hydrogen's tile is also wrapped by withGraphicHeader. All later
 * elements have an empty picture.
 */
#include "bitmap/BitmapWriter.h"
#include "programs/sampledb/GraphicHeader.h"
#include "programs/sampledb/Pictures.h"
#include "programs/sampledb/RtfWriter.h"
#include "programs/sampledb/SampleTables.h"

namespace {

// One element as written in the table below; its members point at string literals that live for
// the whole program.
struct Element {
    // Turkish name as a null-terminated UTF-16 literal, so non-ASCII letters such as "ü" or "İ"
    // survive without depending on the source encoding.
    const char16_t* name;
    // ASCII symbol, read with fromLatin1.
    const char* symbol;
    // The standard atomic weight, or in brackets the mass number of the most stable isotope.
    const char* weight;
};

// In order of atomic number: the element with number n is at index n - 1.
const Element elementList[] = {
    {u"Hidrojen", "H", "1.008"},
    {u"Helyum", "He", "4.0026"},
    {u"Lityum", "Li", "6.94"},
    {u"Berilyum", "Be", "9.0122"},
    {u"Bor", "B", "10.81"},
    {u"Karbon", "C", "12.011"},
    {u"Azot", "N", "14.007"},
    {u"Oksijen", "O", "15.999"},
    {u"Flor", "F", "18.998"},
    {u"Neon", "Ne", "20.180"},
    {u"Sodyum", "Na", "22.990"},
    {u"Magnezyum", "Mg", "24.305"},
    {u"Alüminyum", "Al", "26.982"},
    {u"Silisyum", "Si", "28.085"},
    {u"Fosfor", "P", "30.974"},
    {u"Kükürt", "S", "32.06"},
    {u"Klor", "Cl", "35.45"},
    {u"Argon", "Ar", "39.948"},
    {u"Potasyum", "K", "39.098"},
    {u"Kalsiyum", "Ca", "40.078"},
    {u"Skandiyum", "Sc", "44.956"},
    {u"Titanyum", "Ti", "47.867"},
    {u"Vanadyum", "V", "50.942"},
    {u"Krom", "Cr", "51.996"},
    {u"Mangan", "Mn", "54.938"},
    {u"Demir", "Fe", "55.845"},
    {u"Kobalt", "Co", "58.933"},
    {u"Nikel", "Ni", "58.693"},
    {u"Bakır", "Cu", "63.546"},
    {u"Çinko", "Zn", "65.38"},
    {u"Galyum", "Ga", "69.723"},
    {u"Germanyum", "Ge", "72.630"},
    {u"Arsenik", "As", "74.922"},
    {u"Selenyum", "Se", "78.971"},
    {u"Brom", "Br", "79.904"},
    {u"Kripton", "Kr", "83.798"},
    {u"Rubidyum", "Rb", "85.468"},
    {u"Stronsiyum", "Sr", "87.62"},
    {u"İtriyum", "Y", "88.906"},
    {u"Zirkonyum", "Zr", "91.224"},
    {u"Niyobyum", "Nb", "92.906"},
    {u"Molibden", "Mo", "95.95"},
    {u"Teknesyum", "Tc", "[98]"},
    {u"Rutenyum", "Ru", "101.07"},
    {u"Rodyum", "Rh", "102.91"},
    {u"Paladyum", "Pd", "106.42"},
    {u"Gümüş", "Ag", "107.87"},
    {u"Kadmiyum", "Cd", "112.41"},
    {u"İndiyum", "In", "114.82"},
    {u"Kalay", "Sn", "118.71"},
    {u"Antimon", "Sb", "121.76"},
    {u"Tellür", "Te", "127.60"},
    {u"İyot", "I", "126.90"},
    {u"Ksenon", "Xe", "131.29"},
    {u"Sezyum", "Cs", "132.91"},
    {u"Baryum", "Ba", "137.33"},
    {u"Lantan", "La", "138.91"},
    {u"Seryum", "Ce", "140.12"},
    {u"Praseodim", "Pr", "140.91"},
    {u"Neodim", "Nd", "144.24"},
    {u"Prometyum", "Pm", "[145]"},
    {u"Samaryum", "Sm", "150.36"},
    {u"Evropiyum", "Eu", "151.96"},
    {u"Gadolinyum", "Gd", "157.25"},
    {u"Terbiyum", "Tb", "158.93"},
    {u"Disprozyum", "Dy", "162.50"},
    {u"Holmiyum", "Ho", "164.93"},
    {u"Erbiyum", "Er", "167.26"},
    {u"Tulyum", "Tm", "168.93"},
    {u"İterbiyum", "Yb", "173.05"},
    {u"Lutesyum", "Lu", "174.97"},
    {u"Hafniyum", "Hf", "178.49"},
    {u"Tantal", "Ta", "180.95"},
    {u"Tungsten", "W", "183.84"},
    {u"Renyum", "Re", "186.21"},
    {u"Osmiyum", "Os", "190.23"},
    {u"İridyum", "Ir", "192.22"},
    {u"Platin", "Pt", "195.08"},
    {u"Altın", "Au", "196.97"},
    {u"Cıva", "Hg", "200.59"},
    {u"Talyum", "Tl", "204.38"},
    {u"Kurşun", "Pb", "207.2"},
    {u"Bizmut", "Bi", "208.98"},
    {u"Polonyum", "Po", "[209]"},
    {u"Astatin", "At", "[210]"},
    {u"Radon", "Rn", "[222]"},
    {u"Fransiyum", "Fr", "[223]"},
    {u"Radyum", "Ra", "[226]"},
    {u"Aktinyum", "Ac", "[227]"},
    {u"Toryum", "Th", "232.04"},
    {u"Protaktinyum", "Pa", "231.04"},
    {u"Uranyum", "U", "238.03"},
    {u"Neptünyum", "Np", "[237]"},
    {u"Plütonyum", "Pu", "[244]"},
    {u"Amerikyum", "Am", "[243]"},
    {u"Küriyum", "Cm", "[247]"},
    {u"Berkelyum", "Bk", "[247]"},
    {u"Kaliforniyum", "Cf", "[251]"},
    {u"Aynştaynyum", "Es", "[252]"},
    {u"Fermiyum", "Fm", "[257]"},
    {u"Mendelevyum", "Md", "[258]"},
    {u"Nobelyum", "No", "[259]"},
    {u"Lavrensiyum", "Lr", "[266]"},
    {u"Rutherfordiyum", "Rf", "[267]"},
    {u"Dubniyum", "Db", "[268]"},
    {u"Seaborgiyum", "Sg", "[269]"},
    {u"Bohriyum", "Bh", "[270]"},
    {u"Hassiyum", "Hs", "[269]"},
    {u"Meitneriyum", "Mt", "[278]"},
    {u"Darmstadtiyum", "Ds", "[281]"},
    {u"Röntgenyum", "Rg", "[282]"},
    {u"Kopernikyum", "Cn", "[285]"},
    {u"Nihonyum", "Nh", "[286]"},
    {u"Flerovyum", "Fl", "[289]"},
    {u"Moskovyum", "Mc", "[290]"},
    {u"Livermoryum", "Lv", "[293]"},
    {u"Tennesin", "Ts", "[294]"},
    {u"Oganesson", "Og", "[294]"},
};

// How many elements, counted from hydrogen, get a tile picture; every later element's picture
// stays empty and is stored as NULL.
constexpr int elementsWithTile = 10;

} // namespace

namespace SampleTables {

// Returns one entry per row of elementList, in the list's order.
QList<SampleEntry> elements()
{
    QList<SampleEntry> entries;
    // Incremented before use, so the first row gets 1. The atomic number comes only from the row's
    // position, so inserting or reordering a row renumbers every element after it.
    int number = 0;
    for (const Element& element : elementList) {
        ++number;
        const QString name = QString::fromUtf16(element.name);
        const QString symbol = QString::fromLatin1(element.symbol);
        QString weight = QString::fromLatin1(element.weight);
        // Turkish decimal comma: "1.008" becomes "1,008". A bracketed mass number such as "[98]"
        // has no dot and is left as it is.
        weight.replace(QLatin1Char('.'), QLatin1Char(','));
        // The lines handed to Rtf::document with the name as its title; their order is the order
        // shown in the description.
        QStringList lines = {
            QStringLiteral("Simge: %1").arg(symbol),
            QStringLiteral("Atom numarası: %1").arg(number),
            QStringLiteral("Atom ağırlığı: %1").arg(weight),
        };
        // Only bracketed weights start with '['. For example, technetium (number 43, "[98]") gets
        // this note, while iron ("55,845") does not.
        if (weight.startsWith(QLatin1Char('[')))
            lines.append(QStringLiteral("Kararlı izotopu yoktur; köşeli parantez içindeki sayı en "
                                        "kararlı izotopunun kütle numarasıdır."));

        // Left empty unless a tile is drawn below.
        QByteArray picture;
        // Neon (number 10) still gets a tile; sodium (number 11) does not.
        if (number <= elementsWithTile)
            picture = BitmapWriter::write(Pictures::elementTile(symbol, number));
        // Hydrogen's tile is the database's one picture stored with the graphic header.
        if (number == 1)
            picture = withGraphicHeader(picture);
        // Members in SampleEntry order: the Turkish name is the word, "Element" is the type, then
        // the RTF description and the picture bytes.
        entries.append({name, QStringLiteral("Element"), Rtf::document(name, lines), picture});
    }
    // Entries come back in atomic-number order.
    return entries;
}

} // namespace SampleTables
