#pragma once

#include <QByteArray>
#include <QStringView>

struct UCollator;

// Turkish alphabetical order (ICU collator for the locale "tr", default strength).
class TurkishCollator {
public:
    TurkishCollator();
    ~TurkishCollator();
    TurkishCollator(const TurkishCollator&) = delete;
    TurkishCollator& operator=(const TurkishCollator&) = delete;

    // Appends the binary sort key of a text (without its terminating zero) to out.
    void appendSortKey(QStringView text, QByteArray& out) const;
    int compare(QStringView a, QStringView b) const;

private:
    UCollator* m_collator = nullptr;
};
