#pragma once

#include "text/HeadwordLookup.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

class HeadwordIndex;

// The headwords of a table by their folded form (TurkishLetters::foldedWord): letter case and
// the marks of the Turkish letters ignored, as a forgiving lookup compares them. A sorted table of
// the forms' hashes, so that a form is found in a few steps among a million headwords. Built from
// a headword index and kept as long as that index.
class FoldedHeadwords : public HeadwordLookup {
public:
    explicit FoldedHeadwords(std::shared_ptr<const HeadwordIndex> headwords);

    const HeadwordIndex& headwords() const { return *m_headwords; }
    QString headword(std::uint32_t rank) const override;
    std::vector<std::uint32_t> ranksOf(std::u16string_view folded) const override;

private:
    std::shared_ptr<const HeadwordIndex> m_headwords;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> m_byHash;
};
