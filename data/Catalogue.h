#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The fixed catalogue of dictionaries: one root, ten groups and the dictionary leaves, with the
// table of each leaf.
struct CatalogueNode {
    QString caption;
    int imageIndex = -1;
    QString table;
    std::vector<CatalogueNode> children;
    // Whether the leaf's headwords are English words, which suggestions take apart by English
    // grammar; the others are Turkish, Ottoman Turkish or Laz.
    bool englishHeadwords = false;

    bool isLeaf() const { return !table.isEmpty(); }
};

namespace Catalogue {

constexpr int RootImage = 22;
constexpr int GroupImage = 23;
constexpr int LeafImage = 24;

const CatalogueNode& root();

// The caption that start-up puts into the chooser.
QString defaultCaption();

// The caption of every leaf, in the order of the tree: the dictionaries that a search can name.
const QStringList& leafCaptions();

// The table of every leaf, each once, in the order of the tree: the tables a database holds.
const QStringList& tables();

// The leaf of a caption, compared exactly; nullptr for any other caption.
const CatalogueNode* leafFor(const QString& caption);

// The table of a leaf caption, compared exactly; any other caption gives the default table.
QString tableFor(const QString& caption);

// The node of a caption, compared exactly: the root, a group or a leaf; nullptr for any other.
const CatalogueNode* nodeFor(const QString& caption);

// The tables that a search under a caption reads, each once, in the order of the tree: a leaf's
// own, those of every leaf under a group or the root; the default table for any other caption.
QStringList tablesUnder(const QString& caption);

// The caption of a table's leaf; empty for a table that no leaf has.
QString captionOf(const QString& table);

// Whether the headwords of a leaf's table are English words.
bool hasEnglishHeadwords(const QString& table);

} // namespace Catalogue
