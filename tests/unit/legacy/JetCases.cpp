/*
 * Builds the catalogue of Jet fixture tables, one Case per kind of content, and the helpers that
 * check a conversion's result. all() gives each case's table and the rows written to it. readBack
 * reads a converted table back in id order. difference() then compares the rows read with those
 * written, field by field, and names the first mismatch. countWarning builds the message expected
 * when a table's declared row count differs from the rows found.
 */
#include "tests/unit/legacy/JetCases.h"

#include "data/Sqlite.h"

namespace JetCases {
namespace {

using JetFixture::Row;
using JetFixture::Table;

// Every row made here has the kind "isim"; the picture defaults to a null QByteArray.
Row row(qint64 id, const QString& headword, const QString& description,
        const QByteArray& picture = {})
{
    Row made;
    made.id = id;
    made.headword = headword;
    made.kind = u"isim"_qs;
    made.description = description;
    made.picture = picture;
    return made;
}

// Wraps the body in a fixed RTF header with code page 1254 and the Tahoma font, and ends it with
// "\par }".
QString rtf(const QString& body)
{
    return u"{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs16 "_qs + body +
           u"\\par }"_qs;
}

// A picture of `size` bytes that differ from place to place, so that a piece out of order shows.
QByteArray pattern(const QByteArray& start, int size)
{
    QByteArray bytes = start;
    // Keeps the start bytes and fills the rest by index: i=2 gives 14, and i=251 gives (1757+1) &
    // 0xff = 222.
    for (int i = int(bytes.size()); i < size; ++i)
        bytes.append(char((i * 7 + i / 251) & 0xff));
    return bytes;
}

// The OLE wrapper that the old program's database puts before some pictures.
QByteArray graphicHeader(const QByteArray& picture)
{
    QByteArray header = QByteArray::fromHex("151c2f000200000000000000ffffffff");
    // The size of 27 is given because the literal holds embedded NULs, at which a plain C-string
    // constructor would stop.
    header += QByteArray("Bitmap Image\0Paint.Picture\0", 27);
    return header + picture;
}

QString describe(const std::optional<qint64>& id, const QString& headword)
{
    return u"id %1, «%2»"_qs.arg(id ? QString::number(*id) : u"null"_qs, headword);
}

} // namespace

// Compares what was read with what was written, null for null, and names the first difference.
QString difference(const QList<LegacyRow>& read, const QList<JetFixture::Row>& written,
                   bool idsKept)
{
    // A count mismatch is reported first, so the loop below can index both lists.
    if (read.size() != written.size())
        return u"%1 rows read, %2 written"_qs.arg(read.size()).arg(written.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        const LegacyRow& r = read[i];
        const JetFixture::Row& w = written[i];
        // Names the row by the written id and headword, that is, the row that was expected.
        const QString where = u"row %1 (%2): "_qs.arg(i).arg(describe(w.id, w.headword));
        if (idsKept && r.id != w.id)
            return where + u"id %1"_qs.arg(r.id ? QString::number(*r.id) : u"null"_qs);
        // QString's == treats null and empty as equal, so null-ness is compared too; a written
        // NULL that is read back as "" counts as a difference.
        const auto sameText = [](const QString& a, const QString& b) {
            return a.isNull() == b.isNull() && a == b;
        };
        if (!sameText(r.headword, w.headword))
            return where + u"headword «%1»"_qs.arg(r.headword);
        if (!sameText(r.kind, w.kind))
            return where + u"kind «%1» (null: %2)"_qs.arg(r.kind).arg(r.kind.isNull());
        if (!sameText(r.description, w.description))
            return where +
                   u"description of %1 characters (null: %2), not %3"_qs.arg(r.description.size())
                       .arg(r.description.isNull())
                       .arg(w.description.size());
        // The same applies to pictures: QByteArray's == alone does not tell a null picture from an
        // empty one.
        if (r.picture.isNull() != w.picture.isNull() || r.picture != w.picture)
            return where + u"picture of %1 bytes (null: %2), not %3"_qs.arg(r.picture.size())
                               .arg(r.picture.isNull())
                               .arg(w.picture.size());
    }
    return {};
}

QString countWarning(const QString& table, qint64 declared, qint64 live)
{
    // The chained arg calls fill %1, then %2, then both %3s: ("t", 5, 3) gives "... 5 satır
    // yazıyor, sayfalarında 3 satır var; 3 satırın hepsi okundu".
    return u"«%1» tablosunun tanımında %2 satır yazıyor, sayfalarında %3 satır var; %3 satırın "
           u"hepsi okundu"_qs.arg(table)
               .arg(declared)
               .arg(live);
}

QList<LegacyRow> readBack(const QString& path, const QString& table)
{
    SqliteDb db(path, SqliteDb::Access::ReadOnly);
    // Ordering by id means the written list must be in ascending id order for difference() to
    // match it row by row.
    SqliteStatement rows = db.prepare(
        u"SELECT id, f_kelime, f_tur, f_aciklama, f_resim FROM %1 ORDER BY id"_qs.arg(table));
    QList<LegacyRow> read;
    while (rows.step()) {
        LegacyRow row;
        row.id = rows.integer(0);
        for (auto [column, text] : {std::pair{1, &row.headword}, std::pair{2, &row.kind},
                                    std::pair{3, &row.description}}) {
            // A non-NULL column whose text comes back null is stored as "", so only SQL NULL
            // leaves the field null.
            if (!rows.isNull(column))
                *text = rows.text(column).isNull() ? u""_qs : rows.text(column);
        }
        if (!rows.isNull(4)) {
            row.picture = rows.bytes(4);
            // Likewise, an empty non-NULL blob stays distinct from a NULL picture.
            if (row.picture.isNull())
                row.picture = QByteArray("");
        }
        read.append(row);
    }
    return read;
}

QList<Case> all()
{
    QList<Case> cases;
    cases.append({"Turkish letters",
                  {u"t_kavrel_turkce_ingilizce"_qs,
                   {row(1, u"ışık"_qs, rtf(u"light"_qs)), row(2, u"İĞŞÇÖÜ ığşçöü"_qs, rtf(u"x"_qs)),
                    row(7, u"kitap"_qs, rtf(u"book, {\\b kitap}"_qs))}}});
    // Greek, Cyrillic, Chinese, Hebrew and characters beyond the BMP; these descriptions are plain
    // text, not RTF.
    cases.append({"characters outside code page 1254",
                  {u"t_kavrel_lazca_turkce"_qs,
                   {row(1, u"ə Ə Ωμέγα"_qs, u"Ωμέγα — Кириллица — 中文 — עברית"_qs),
                    row(2, u"gülen 😀 yüz"_qs, u"𝄞 müzik ve 😀"_qs)}}});
    Row inlineMemo = row(1, u"kısa"_qs, rtf(u"kısa açıklama"_qs));
    inlineMemo.descriptionStorage = u"inline"_qs;
    Row singleMemo = row(2, u"orta"_qs, rtf(QString(1500, u'ş')));
    singleMemo.descriptionStorage = u"single"_qs;
    // The 17-character piece repeated 5000 times gives 85000 characters.
    Row chainedMemo = row(3, u"uzun"_qs, rtf(u"uzun açıklama İı "_qs.repeated(5000)));
    chainedMemo.descriptionStorage = u"chained"_qs;
    // "plain ascii text " is 17 characters, times 6000 gives 102000, beyond 64 KB.
    Row chainedCompressed = row(4, u"uzun2"_qs, rtf(u"plain ascii text "_qs.repeated(6000)));
    chainedCompressed.descriptionStorage = u"chained"_qs;
    cases.append({"memo inline, on one page and chained over 64 KB",
                  {u"t_terim_hukuk"_qs, {inlineMemo, singleMemo, chainedMemo, chainedCompressed}}});
    cases.append({"pictures with and without the graphic header",
                  {u"t_cografya_turkiye"_qs,
                   {row(1, u"bitmap"_qs, rtf(u"a"_qs), pattern("BM", 300)),
                    row(2, u"başlıklı"_qs, rtf(u"b"_qs), graphicHeader(pattern("BM", 3000))),
                    row(3, u"jpeg"_qs, rtf(u"c"_qs), pattern("\xff\xd8\xff\xe0", 150000)),
                    row(4, u"boş"_qs, rtf(u"d"_qs), QByteArray(""))}}});
    // Made without row(), so even the kind is left unset; only the id is given.
    Row nulls;
    nulls.id = 1;
    // Every text field here is empty, not null; with the row above it tests null against empty.
    Row empties = row(2, u""_qs, u""_qs);
    empties.kind = u""_qs;
    // A description that is not RTF, with a CRLF line break inside it.
    Row plainText = row(3, u"düz"_qs, u"RTF olmayan düz bir açıklama\r\nikinci satır"_qs);
    cases.append({"nulls and empty values", {u"t_genel"_qs, {nulls, empties, plainText}}});
    QList<Row> withDeleted;
    for (int i = 1; i <= 12; ++i) {
        Row made = row(i, u"sözcük%1"_qs.arg(i), rtf(u"açıklama %1"_qs.arg(i)));
        // Rows 3, 6, 9 and 12 are marked deleted, 4 of the 12.
        made.deleted = i % 3 == 0;
        withDeleted.append(made);
    }
    cases.append({"deleted rows", {u"t_diger"_qs, withDeleted}});
    cases.append(
        {"a few thousand rows", JetFixture::manyRows(u"t_kavrel_ingilizce_turkce"_qs, 3000)});
    return cases;
}

} // namespace JetCases
