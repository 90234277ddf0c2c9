#include "data/LikePattern.h"

#include "text/TurkishFolding.h"

LikePattern LikePattern::fromFolded(std::string folded)
{
    LikePattern pattern;
    pattern.folded = std::move(folded);
    const std::string& text = pattern.folded;
    // A NUL comes only from a paste; it would otherwise match the gap between the headwords that
    // the index keeps back to back.
    if (text.find('\0') != std::string::npos) {
        pattern.kind = Kind::Nothing;
        return pattern;
    }
    // The empty pattern matches the empty text only, as a general pattern does.
    if (text.empty())
        return pattern;
    if (text.find_first_not_of('%') == std::string::npos) {
        pattern.kind = Kind::Everything;
        return pattern;
    }
    const size_t first = text.find_first_not_of('%');
    const size_t last = text.find_last_not_of('%');
    const std::string inner = text.substr(first, last - first + 1);
    const bool wildcardInside = inner.find_first_of("%_") != std::string::npos;
    const bool endsWithPercent = last + 1 < text.size();
    if (!wildcardInside && endsWithPercent) {
        pattern.kind = first == 0 ? Kind::Prefix : Kind::Infix;
        pattern.literal = inner;
    }
    return pattern;
}

bool LikePattern::matches(std::string_view text) const
{
    switch (kind) {
    case Kind::Nothing:
        return false;
    case Kind::Everything:
        return true;
    case Kind::Prefix:
        return text.substr(0, literal.size()) == literal;
    case Kind::Infix:
        return text.find(literal) != std::string_view::npos;
    case Kind::General:
        break;
    }
    return TurkishFolding::likeMatch(text, folded);
}
