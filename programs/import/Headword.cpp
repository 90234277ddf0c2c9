/*
 * Gives the headword an entry is stored under: trimmed, thrown as a source error when empty or
 * holding a control character, and cut to Schema::MaxHeadwordLength code points with a warning
 * added to the caller's list when longer.
 */
#include "programs/import/Headword.h"

#include "data/Schema.h"
#include "programs/import/SourceError.h"

namespace Import {

QString storedHeadword(const SourceEntry& entry, QStringList& warnings)
{
    QString headword = entry.headword.trimmed();
    if (headword.isEmpty())
        throw sourceError(entry.place, QStringLiteral("başlık boş"));
    qsizetype characters = 0;
    qsizetype cut = -1;
    for (qsizetype i = 0; i < headword.size(); ++i) {
        const QChar c = headword.at(i);
        if (c.category() == QChar::Other_Control)
            throw sourceError(entryName(entry.place, headword),
                              QStringLiteral("başlıkta denetim karakteri U+%1")
                                  .arg(c.unicode(), 4, 16, QLatin1Char('0')));
        if (c.isLowSurrogate())
            continue;
        // A surrogate pair counts once, at its high half, so `cut` is the first code unit past the
        // limit and truncating there never splits a pair.
        if (++characters == Schema::MaxHeadwordLength + 1 && cut < 0)
            cut = i;
    }
    if (cut >= 0) {
        warnings.append(
            QStringLiteral("%1: başlık %2 karakterden uzun, kısaltıldı: «%3»")
                .arg(entry.place, QString::number(Schema::MaxHeadwordLength), headword));
        headword.truncate(cut);
        headword = headword.trimmed();
    }
    return headword;
}

} // namespace Import
