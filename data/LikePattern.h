#pragma once

#include <string>
#include <string_view>

// A folded LIKE pattern and the fastest way to evaluate it.
struct LikePattern {
    enum class Kind {
        Nothing,    // holds a NUL, which no text matches
        Everything, // only '%' signs
        Prefix,     // literal followed by '%'
        Infix,      // '%', literal, '%'
        General,    // any other use of '%' and '_'
    };

    Kind kind = Kind::General;
    std::string folded;  // the whole folded pattern
    std::string literal; // the literal part, for Prefix and Infix

    static LikePattern fromFolded(std::string folded);
    bool matches(std::string_view foldedText) const;
};
