/*
 * Builds the weekday rows, Monday first. Each day's plain-text description, with lines separated
 * by '\n', gives its position in the week, its English name and its neighbouring days. The week
 * wraps around, so Monday's previous day is Sunday and Sunday's next day is Monday.
 */
#include "programs/sampledb/SampleTables.h"

#include <iterator>

namespace {

struct Day {
    const char16_t* name;
    const char* english;
};

// Monday first, as the week is counted in Türkiye.
const Day dayList[] = {
    {u"Pazartesi", "Monday"},  {u"Salı", "Tuesday"}, {u"Çarşamba", "Wednesday"},
    {u"Perşembe", "Thursday"}, {u"Cuma", "Friday"},  {u"Cumartesi", "Saturday"},
    {u"Pazar", "Sunday"},
};

} // namespace

namespace SampleTables {

QList<SampleEntry> weekdays()
{
    // Taken from the array itself, so adding a day changes the numbering and the wrap-around.
    constexpr int count = std::size(dayList);
    QList<SampleEntry> entries;
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf16(dayList[i].name);
        // Adding count before subtracting keeps the operand non-negative: for i = 0, (0 + 7 - 1) %
        // 7 = 6 gives "Pazar".
        const QString previous = QString::fromUtf16(dayList[(i + count - 1) % count].name);
        // For the last day, i = 6, (6 + 1) % 7 = 0 gives "Pazartesi".
        const QString next = QString::fromUtf16(dayList[(i + 1) % count].name);
        // %1 and %2 are filled one by one, and the three-argument arg fills the remaining %3, %4
        // and %5 in a single pass.
        const QString description =
            QStringLiteral("%1, haftanın %2. günüdür.\nİngilizcesi: %3\nÖnceki gün: %4\n"
                           "Sonraki gün: %5")
                .arg(name)
                .arg(i + 1)
                .arg(QString::fromLatin1(dayList[i].english), previous, next);
        entries.append({name, QStringLiteral("Gün"), description, {}});
    }
    return entries;
}

} // namespace SampleTables
