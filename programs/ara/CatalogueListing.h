#pragma once

#include <QLatin1StringView>
#include <QStringList>

// What kavrel-ara --liste prints: every node of the catalogue in the order of the tree, the root
// first and each group before its dictionaries, one a line as its kind, a tab and its caption.
// The kind is a word of its own for each, so that a script can keep the dictionaries alone with
// one match on the line's beginning.
namespace Ara {

inline constexpr QLatin1StringView RootKind("kok");
inline constexpr QLatin1StringView GroupKind("grup");
inline constexpr QLatin1StringView DictionaryKind("sozluk");

QStringList catalogueListing();

} // namespace Ara
