/*
 * Builds the fixed dictionary tree once, on the first call to root(), and answers lookups over it
 * by exact caption or table name. Every lookup walks the tree depth-first, parent before children,
 * in child order, so the first match in that order wins. leafCaptions and tables are flattened in
 * that same order and kept in function statics. A node is a leaf exactly when it has a table,
 * which is what every search relies on.
 */
#include "data/Catalogue.h"

namespace Catalogue {
namespace {

// The fields are filled in member order: caption, image index, table, children, English flag.
CatalogueNode leaf(const char16_t* caption, const char* table)
{
    return {QString::fromUtf16(caption), LeafImage, QString::fromLatin1(table), {}, false};
}

CatalogueNode englishLeaf(const char16_t* caption, const char* table)
{
    return {QString::fromUtf16(caption), LeafImage, QString::fromLatin1(table), {}, true};
}

// A group's table is empty, so isLeaf is false for it even though it has a caption.
CatalogueNode group(const char16_t* caption, std::vector<CatalogueNode> leaves)
{
    return {QString::fromUtf16(caption), GroupImage, QString(), std::move(leaves), false};
}

// The last entry is a leaf directly under the root, so not every child of the root is a group.
CatalogueNode buildTree()
{
    return {
        QStringLiteral("TÜM KAVRELLER"),
        RootImage,
        QString(),
        {
            group(u"KAVRELLER", {leaf(u"Türkçe - İngilizce", "t_kavrel_turkce_ingilizce"),
                                 englishLeaf(u"İngilizce - Türkçe", "t_kavrel_ingilizce_turkce"),
                                 leaf(u"Osmanlıca - Türkçe", "t_kavrel_osmanlica_turkce"),
                                 leaf(u"Lazca - Türkçe", "t_kavrel_lazca_turkce")}),
            group(u"TERİMLER", {leaf(u"Rüya Tabirleri", "t_terim_ruya"),
                                leaf(u"Mitoloji Terimleri", "t_terim_mitoloji"),
                                leaf(u"Uluslararası Terim ve Kısaltmalar", "t_terim_uluslararasi"),
                                leaf(u"Otomobil Terimleri", "t_terim_otomobil"),
                                leaf(u"Hukuk Terimleri", "t_terim_hukuk"),
                                leaf(u"Türkü Terimleri", "t_terim_turku")}),
            group(u"EKONOMİ-FİNANS",
                  {leaf(u"Ekonomi ve Finans Terimleri", "t_terim_finans"),
                   leaf(u"Pazarlama ve Satış Terimleri", "t_terim_pazarlama"),
                   leaf(u"Avrupa Birliği Terimleri", "t_terim_avrupabirligi"),
                   leaf(u"İnsan Kaynakları Yönetim Terimleri", "t_terim_insankaynaklari")}),
            group(u"TARİH", {leaf(u"Tarvenik", "t_tarih_tarvenik"),
                             leaf(u"Türkiye Almanak", "t_tarih_almanak"),
                             leaf(u"Osmanlıca Terimler", "t_terim_osmanlica"),
                             leaf(u"Osmanlı Tarihi", "t_tarih_osmanli"),
                             leaf(u"Atasözleri - Deyişler", "t_tarih_atasozu")}),
            group(u"COĞRAFYA", {leaf(u"Dünya Ülkeleri", "t_cografya_dunya"),
                                leaf(u"Türkiye İlleri", "t_cografya_turkiye"),
                                leaf(u"Hayvanlar Alemi", "t_cografya_hayvan")}),
            group(u"BİLİM", {leaf(u"Bilim Adamları", "t_bilim_adamlari"),
                             leaf(u"Fizik Terimleri", "t_bilim_fizik"),
                             leaf(u"Kimya Terimleri", "t_bilim_kimya"),
                             leaf(u"Biyoloji Terimleri", "t_bilim_biyoloji"),
                             leaf(u"Elementler", "t_bilim_element"),
                             leaf(u"Ekolojik ve Botanik Terimler", "t_bilim_ekoloji")}),
            group(u"HASTALIK-SAĞLIK", {leaf(u"Tıp Terimleri", "t_terim_tip"),
                                       leaf(u"Biyokimya Terimleri", "t_terim_biyokimya"),
                                       leaf(u"Şifalı Bitkiler", "t_saglik_bitki"),
                                       leaf(u"Hastalıklar ve Tedavileri", "t_saglik_hastalik"),
                                       leaf(u"Yemek Tarifleri", "t_saglik_yemek")}),
            group(u"BİLGİSAYAR-ELEKTRONİK", {leaf(u"Bilgisayar Terimleri", "t_terim_bilgisayar"),
                                             leaf(u"Uydu Terimleri", "t_terim_uydu"),
                                             leaf(u"Dosya Uzantıları", "t_terim_dosya"),
                                             leaf(u"E-Ticaret Terimleri", "t_terim_eticaret")}),
            group(u"DİNİ BİLGİLER", {leaf(u"Kuran Fihristi", "t_din_kuran")}),
            group(u"GENEL BİLGİLER",
                  {leaf(u"Belirli Gün ve Haftalar", "t_genel_hafta"),
                   leaf(u"İsimler Kavreli", "t_kavrel_isim"), leaf(u"Diğer Bilgiler", "t_genel")}),
            leaf(u"Sizin Ekledikleriniz", "t_diger"),
        }};
}

// Returns the first leaf in tree order whose caption matches exactly, case included; groups and
// the root are passed over.
const CatalogueNode* findLeaf(const CatalogueNode& node, const QString& caption)
{
    if (node.isLeaf() && node.caption == caption)
        return &node;
    for (const CatalogueNode& child : node.children) {
        if (const CatalogueNode* found = findLeaf(child, caption))
            return found;
    }
    return nullptr;
}

// Unlike findLeaf, the root and the groups match too: "TARİH" returns the group node.
const CatalogueNode* findNode(const CatalogueNode& node, const QString& caption)
{
    if (node.caption == caption)
        return &node;
    for (const CatalogueNode& child : node.children) {
        if (const CatalogueNode* found = findNode(child, caption))
            return found;
    }
    return nullptr;
}

const CatalogueNode* findTable(const CatalogueNode& node, const QString& table)
{
    if (node.isLeaf() && node.table == table)
        return &node;
    for (const CatalogueNode& child : node.children) {
        if (const CatalogueNode* found = findTable(child, table))
            return found;
    }
    return nullptr;
}

void collectCaptions(const CatalogueNode& node, QStringList& captions)
{
    // Captions are appended as found, with no check for repeats, unlike collectTables.
    if (node.isLeaf())
        captions.append(node.caption);
    for (const CatalogueNode& child : node.children)
        collectCaptions(child, captions);
}

void collectTables(const CatalogueNode& node, QStringList& tables)
{
    // The contains check keeps each table once, at its first position in tree order. It costs a
    // linear scan per leaf, which the small tree allows.
    if (node.isLeaf() && !tables.contains(node.table))
        tables.append(node.table);
    for (const CatalogueNode& child : node.children)
        collectTables(child, tables);
}

} // namespace

const CatalogueNode& root()
{
    // A function-local static is initialised on the first call only, and C++ makes that
    // initialisation thread-safe.
    static const CatalogueNode tree = buildTree();
    return tree;
}

const QStringList& leafCaptions()
{
    // Built from root() on the first call and never rebuilt, since the tree does not change.
    static const QStringList all = [] {
        QStringList captions;
        collectCaptions(root(), captions);
        return captions;
    }();
    return all;
}

const QStringList& tables()
{
    static const QStringList all = [] {
        QStringList tables;
        collectTables(root(), tables);
        return tables;
    }();
    return all;
}

QString defaultCaption()
{
    return QStringLiteral("Türkçe - İngilizce");
}

const CatalogueNode* leafFor(const QString& caption)
{
    return findLeaf(root(), caption);
}

QString tableFor(const QString& caption)
{
    const CatalogueNode* found = leafFor(caption);
    // Any caption without a leaf falls back to the default caption's table, including group
    // captions such as "KAVRELLER", since findLeaf skips groups.
    return found ? found->table : QStringLiteral("t_kavrel_turkce_ingilizce");
}

const CatalogueNode* nodeFor(const QString& caption)
{
    return findNode(root(), caption);
}

QStringList tablesUnder(const QString& caption)
{
    const CatalogueNode* node = nodeFor(caption);
    // An unknown caption gives a one-element list holding the default table, never an empty list.
    if (!node)
        return {tableFor(caption)};
    QStringList tables;
    // A leaf yields only its own table. The root yields every distinct table, with "t_diger" last.
    collectTables(*node, tables);
    return tables;
}

QString captionOf(const QString& table)
{
    const CatalogueNode* found = findTable(root(), table);
    // The first leaf in tree order holding this table supplies the caption.
    return found ? found->caption : QString();
}

bool hasEnglishHeadwords(const QString& table)
{
    const CatalogueNode* found = findTable(root(), table);
    // Only the "İngilizce - Türkçe" leaf sets the flag, so only "t_kavrel_ingilizce_turkce" gives
    // true; an unknown table gives false.
    return found && found->englishHeadwords;
}

} // namespace Catalogue
