#pragma once

#include <QString>

#include <vector>

struct CatalogueNode;

// One node of the chooser's tree.
struct ChooserNode {
    QString caption;
    int imageIndex = -1;
    // Picture of the highlighted node; -1 shows the ordinary picture.
    int selectedImageIndex = -1;
    bool selectable = true;
    int parent = -1;
    int level = 0;
    std::vector<int> children;
    bool expanded = false;
};

// The chooser's nodes, stored in depth-first order so that a node's index is its place in that
// order, with the rows that the expanded nodes make visible and the caption-to-icon lookups.
class ChooserTree {
public:
    ChooserTree() = default;
    explicit ChooserTree(const CatalogueNode& root);

    int count() const { return int(m_nodes.size()); }
    const ChooserNode& node(int index) const { return m_nodes.at(size_t(index)); }
    bool hasChildren(int index) const { return !node(index).children.empty(); }
    bool isAncestor(int ancestor, int index) const;

    void expandAll();
    void setExpanded(int index, bool expanded);
    // Expands every collapsed ancestor of a node so that it has a row; whether any was collapsed.
    bool reveal(int index);

    // The nodes whose ancestors are all expanded, in depth-first order.
    const std::vector<int>& visibleRows() const { return m_rows; }
    // The row of a node, or -1 when a collapsed ancestor hides it.
    int rowOf(int index) const;
    // Whether the next node at the same level follows under the same parent.
    bool hasNextSibling(int index) const;

    // The caption-to-icon map: captions compared without regard to case, the first node wins.
    bool knowsCaption(const QString& caption) const;
    int imageIndexFor(const QString& caption) const;
    // The first node with the caption (letter case by the Turkish rules ignored), or -1.
    int findCaption(const QString& caption) const;

private:
    int add(const CatalogueNode& source, int parent, int level);
    void updateRows();

    std::vector<ChooserNode> m_nodes;
    std::vector<int> m_rows;
};
