#include "tests/unit/legacy/JetCases.h"

namespace JetCases {
namespace {

using JetFixture::Row;
using JetFixture::Table;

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

QString rtf(const QString& body)
{
    return u"{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs16 "_qs + body +
           u"\\par }"_qs;
}

// A picture of `size` bytes that differ from place to place, so that a piece out of order shows.
QByteArray pattern(const QByteArray& start, int size)
{
    QByteArray bytes = start;
    for (int i = int(bytes.size()); i < size; ++i)
        bytes.append(char((i * 7 + i / 251) & 0xff));
    return bytes;
}

// The OLE wrapper that the old program's database puts before some pictures.
QByteArray graphicHeader(const QByteArray& picture)
{
    QByteArray header = QByteArray::fromHex("151c2f000200000000000000ffffffff");
    header += QByteArray("Bitmap Image\0Paint.Picture\0", 27);
    return header + picture;
}

} // namespace

QList<Case> all()
{
    QList<Case> cases;
    cases.append({"Turkish letters",
                  {u"t_kavrel_turkce_ingilizce"_qs,
                   {row(1, u"ışık"_qs, rtf(u"light"_qs)), row(2, u"İĞŞÇÖÜ ığşçöü"_qs, rtf(u"x"_qs)),
                    row(7, u"kitap"_qs, rtf(u"book, {\\b kitap}"_qs))}}});
    cases.append({"characters outside code page 1254",
                  {u"t_kavrel_lazca_turkce"_qs,
                   {row(1, u"ə Ə Ωμέγα"_qs, u"Ωμέγα — Кириллица — 中文 — עברית"_qs),
                    row(2, u"gülen 😀 yüz"_qs, u"𝄞 müzik ve 😀"_qs)}}});
    Row inlineMemo = row(1, u"kısa"_qs, rtf(u"kısa açıklama"_qs));
    inlineMemo.descriptionStorage = u"inline"_qs;
    Row singleMemo = row(2, u"orta"_qs, rtf(QString(1500, u'ş')));
    singleMemo.descriptionStorage = u"single"_qs;
    Row chainedMemo = row(3, u"uzun"_qs, rtf(u"uzun açıklama İı "_qs.repeated(5000)));
    chainedMemo.descriptionStorage = u"chained"_qs;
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
    Row nulls;
    nulls.id = 1;
    Row empties = row(2, u""_qs, u""_qs);
    empties.kind = u""_qs;
    Row plainText = row(3, u"düz"_qs, u"RTF olmayan düz bir açıklama\r\nikinci satır"_qs);
    cases.append({"nulls and empty values", {u"t_genel"_qs, {nulls, empties, plainText}}});
    QList<Row> withDeleted;
    for (int i = 1; i <= 12; ++i) {
        Row made = row(i, u"sözcük%1"_qs.arg(i), rtf(u"açıklama %1"_qs.arg(i)));
        made.deleted = i % 3 == 0;
        withDeleted.append(made);
    }
    cases.append({"deleted rows", {u"t_diger"_qs, withDeleted}});
    cases.append(
        {"a few thousand rows", JetFixture::manyRows(u"t_kavrel_ingilizce_turkce"_qs, 3000)});
    return cases;
}

} // namespace JetCases
