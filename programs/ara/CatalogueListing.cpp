/*
 * Walks the catalogue depth first from the root, giving each node a line of its kind, a tab and
 * its caption, each node before its children.
 */
#include "programs/ara/CatalogueListing.h"

#include "data/Catalogue.h"

namespace Ara {
namespace {

QLatin1StringView kindOf(const CatalogueNode& node)
{
    if (node.isLeaf())
        return DictionaryKind;
    // Only the root node itself, compared by address, is kok.
    return &node == &Catalogue::root() ? RootKind : GroupKind;
}

void list(const CatalogueNode& node, QStringList& lines)
{
    lines.append(kindOf(node) + u'\t' + node.caption);
    for (const CatalogueNode& child : node.children)
        list(child, lines);
}

} // namespace

QStringList catalogueListing()
{
    QStringList lines;
    list(Catalogue::root(), lines);
    return lines;
}

} // namespace Ara
