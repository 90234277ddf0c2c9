#pragma once

#include <QString>

#include <functional>
#include <string_view>

// Text of a source must be well-formed UTF-8: a description is stored as it is read, and a
// replacement character in place of a damaged byte would go into the user's file unnoticed.
namespace Import {

// The offset of the first byte that is not part of a well-formed UTF-8 sequence or that is a
// zero byte (the program ends a description there), or -1 when there is none.
qsizetype firstBadByte(std::string_view bytes);

// The text of well-formed bytes; throws the error of sourceError(place, ...) naming the offset
// of the first bad byte.
QString decodeText(std::string_view bytes, const QString& place);
// The same, with the place made only for the error: a source of many entries names none of them
// while it reads well.
QString decodeText(std::string_view bytes, const std::function<QString()>& place);

} // namespace Import
