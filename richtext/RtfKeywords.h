#pragma once

#include "richtext/RtfKeyword.h"

#include <string_view>

namespace RichText {

// What a control word means to the reader; Keyword::Unknown for a word it does not act on.
KeywordInfo lookUpKeyword(std::string_view word);

} // namespace RichText
