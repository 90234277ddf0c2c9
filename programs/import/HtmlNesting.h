#pragma once

#include <QString>

namespace Import {

// How deep the elements of a description's HTML may nest. A text document's HTML reader takes
// time that grows with the depth for each element (200,000 nested <b> run for minutes), while a
// dictionary's markup is a few elements deep.
constexpr int MaxHtmlDepth = 64;

// The HTML with the start and end tags of the elements nested deeper than `maxDepth` left out;
// the text, and every tag at or above that depth, stays as it is. Elements are counted as a text
// document's HTML reader nests them: any "<" that is not "</" or "<!" opens one, <br>, <img>,
// <hr>, <meta> and tags ended by "/>" hold nothing, an end tag closes the latest element of its
// name with all those inside it, a <p> closes an earlier <p> and the inline elements in it, an
// <li> an <li> just before it, and a table's cell, row or part, like a definition list's term
// or definition, closes what lies between it and the element it belongs in.
QString boundedNesting(const QString& html, int maxDepth = MaxHtmlDepth);

} // namespace Import
