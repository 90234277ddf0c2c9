#pragma once

#include <QString>

// A name followed by the locative case suffix, as Turkish writes it after a proper name: an
// apostrophe, a buffer n after the possessive ending of a compound name («Kuran Fihristi'nde»),
// then d, or t after a voiceless consonant (f s t k ç ş h p), and a or e by the backness of the
// name's last vowel: «Türkçe'de», «Tarvenik'te», «Türkiye Almanak'ta», «Bilim Adamları'nda».
namespace LocativeName {

// A compound name is one whose last part (after the last " - ") has more than one word; its
// possessive ending is a last ı, i, u or ü. A name without a vowel takes e.
QString of(const QString& name);

} // namespace LocativeName
