/*
 * Copies a catalogue tree into a flat node list by recursive pre-order, so each node's index is
 * its depth-first position and its descendants always follow it in one unbroken run. Every change
 * of expansion rebuilds the cached list of visible rows. That list stays in ascending index order,
 * which lets rowOf use a binary search. Caption lookups fold both sides with the Turkish case
 * rules and scan every node, so the lowest matching index wins.
 */
#include "view/chooser/ChooserTree.h"

#include "data/Catalogue.h"
#include "text/TurkishFolding.h"

#include <algorithm>

ChooserTree::ChooserTree(const CatalogueNode& root)
{
    // The root gets parent -1 and level 0. Nodes are stored collapsed, so the row list starts as
    // the root's row alone.
    add(root, -1, 0);
    updateRows();
}

int ChooserTree::add(const CatalogueNode& source, int parent, int level)
{
    // The index is taken before the push, so a parent always has a lower index than any of its
    // children.
    const int index = count();
    m_nodes.push_back({source.caption, source.imageIndex, -1, true, parent, level, {}, false});
    for (const CatalogueNode& child : source.children) {
        const int childIndex = add(child, index, level + 1);
        // The parent is indexed again after the recursion because the child's push_back may
        // reallocate the vector, which would leave a held reference dangling.
        m_nodes[size_t(index)].children.push_back(childIndex);
    }
    return index;
}

bool ChooserTree::isAncestor(int ancestor, int index) const
{
    // Only proper ancestors count: the walk starts at the parent and ends at the root's parent of
    // -1. A node is never its own ancestor.
    for (int up = node(index).parent; up >= 0; up = node(up).parent) {
        if (up == ancestor)
            return true;
    }
    return false;
}

void ChooserTree::expandAll()
{
    // Leaves are set to collapsed, so the flag is true only on nodes that have children.
    for (ChooserNode& each : m_nodes)
        each.expanded = !each.children.empty();
    updateRows();
}

void ChooserTree::setExpanded(int index, bool expanded)
{
    // A request to expand a leaf is stored as collapsed.
    m_nodes.at(size_t(index)).expanded = expanded && hasChildren(index);
    updateRows();
}

bool ChooserTree::reveal(int index)
{
    bool changed = false;
    // Only the ancestors are expanded; the node's own flag stays as it is.
    for (int parent = node(index).parent; parent >= 0; parent = node(parent).parent) {
        if (!node(parent).expanded) {
            m_nodes.at(size_t(parent)).expanded = true;
            changed = true;
        }
    }
    if (changed)
        updateRows();
    return changed;
}

int ChooserTree::rowOf(int index) const
{
    // A binary search is valid here because updateRows pushes indices in increasing order.
    const auto found = std::lower_bound(m_rows.begin(), m_rows.end(), index);
    return found != m_rows.end() && *found == index ? int(found - m_rows.begin()) : -1;
}

bool ChooserTree::hasNextSibling(int index) const
{
    const int parent = node(index).parent;
    if (parent < 0)
        return false;
    // The root has no siblings. A node has a next sibling unless it is its parent's last child.
    return node(parent).children.back() != index;
}

bool ChooserTree::knowsCaption(const QString& caption) const
{
    return findCaption(caption) >= 0;
}

int ChooserTree::imageIndexFor(const QString& caption) const
{
    const int found = findCaption(caption);
    return found >= 0 ? node(found).imageIndex : -1;
}

int ChooserTree::findCaption(const QString& caption) const
{
    constexpr auto rule = TurkishFolding::Rule::Turkish;
    // The wanted caption is folded once, but every node's caption is folded again on each call.
    const std::u32string wanted = TurkishFolding::fold(caption, rule);
    for (int i = 0; i < count(); ++i) {
        if (TurkishFolding::fold(node(i).caption, rule) == wanted)
            return i;
    }
    return -1;
}

void ChooserTree::updateRows()
{
    m_rows.clear();
    // Depth-first order is index order; a collapsed node's subtree is skipped in one jump.
    for (int i = 0; i < count();) {
        m_rows.push_back(i);
        // Example: root 0 has children 1 and 4, and node 1 has children 2 and 3. With 0 expanded
        // and 1 collapsed, the rows are 0, 1, then a jump past 2 and 3 to 4. The flags inside a
        // skipped subtree are never read.
        if (node(i).expanded || !hasChildren(i)) {
            ++i;
            continue;
        }
        int next = i + 1;
        // The scan stops at the first node outside the subtree, because pre-order keeps each
        // subtree contiguous.
        while (next < count() && isAncestor(i, next))
            ++next;
        i = next;
    }
}
