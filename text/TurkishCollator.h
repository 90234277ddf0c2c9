#pragma once

#include <string>
#include <string_view>

struct UCollator;

// Turkish alphabetical order (ICU collator for the locale "tr", default strength). Opening it
// raises std::runtime_error when ICU has no Turkish collation.
class TurkishCollator {
public:
    TurkishCollator();
    ~TurkishCollator();
    TurkishCollator(const TurkishCollator&) = delete;
    TurkishCollator& operator=(const TurkishCollator&) = delete;

    // The version of the collation library, whose data decides the order.
    static std::string version();

    // Negative, zero or positive as a comes before, with, or after b; the order of their sort
    // keys.
    int compare(std::u16string_view a, std::u16string_view b) const;

    // Appends the binary sort key of a text (without its terminating zero) to out.
    void appendSortKey(std::u16string_view text, std::string& out) const;

private:
    UCollator* m_collator = nullptr;
};
