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
// the forms' hashes, so that a form is found in a few steps among a million headwords; a second
// one holds the headwords of more than one word by their forms without spaces. Built from a
// headword index and kept as long as that index.
class FoldedHeadwords : public HeadwordLookup {
public:
    explicit FoldedHeadwords(std::shared_ptr<const HeadwordIndex> headwords);

    const HeadwordIndex& headwords() const { return *m_headwords; }
    QString headword(std::uint32_t rank) const override;
    std::vector<std::uint32_t> ranksOf(std::u16string_view folded) const override;
    std::vector<std::uint32_t> ranksWrittenApart(std::u16string_view together) const override;

private:
    using HashTable = std::vector<std::pair<std::uint64_t, std::uint32_t>>;
    // The ranks whose hash in the table is that of `form` and whose key (folded, or folded and
    // joined when they are written apart) is `form`.
    std::vector<std::uint32_t> ranksIn(const HashTable& table, std::u16string_view form,
                                       bool apart) const;

    std::shared_ptr<const HeadwordIndex> m_headwords;
    HashTable m_byHash;
    HashTable m_apartByHash;
};
