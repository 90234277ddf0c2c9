/*
 * Builds the small RTF documents that the reader tests share. document() wraps a body in the
 * Turkish header, which holds the font and colour tables. pngHex() renders a tiny image as hex
 * picture data. all() pairs each named document with the plain text expected from it. named()
 * looks up a fixture by that name, so names act as keys: the first match wins, and a name that
 * matches nothing ends the run.
 */
#include "tests/unit/richtext/RtfFixtures.h"

#include <QBuffer>
#include <QImage>

namespace RtfFixtures {

QByteArray document(const QByteArray& body)
{
    // The header ends with \fs20 and a space, so the body starts as text in font 0. The trailing
    // "\r\n}" closes the group that {\rtf1 opens in the header.
    return TurkishHeader + body + "\r\n}";
}

QByteArray pngHex()
{
    // A white 3 by 2 image whose top row is then set to red, green and blue gives a few distinct
    // pixels. toHex then writes each PNG byte as the two hex digits that \pict data uses.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(2, 0, qRgb(0, 0, 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The QBuffer writes straight into png, so once save returns the array holds the whole PNG
    // file.
    image.save(&buffer, "PNG");
    return png.toHex();
}

QList<Fixture> all()
{
    return {
        {"turkish letters through \\'hh in 1254",
         document("\\'e7i\\'e7ek a\\'f0a\\'e7 \\'fdl\\'fdk \\'ddstanbul \\'fei\\'fee "
                  "\\'c7\\'d0\\'d6\\'de\\'dc\\par"),
         u"çiçek ağaç ılık İstanbul şişe ÇĞÖŞÜ"_qs},
        {"turkish letters through \\u",
         document("da\\u287?, \\u305?\\u351?\\u305?k, \\u304?zmir, \\u350?\\u305?rnak\\par"),
         u"dağ, ışık, İzmir, Şırnak"_qs},
        {"\\uc skips the fallback",
         document("\\uc2 \\u287\\'67\\'68 x\\uc0 \\u305 y{\\uc1\\u351 ?}z\\u231?"),
         u"ğ xıyşzç?"_qs},
        {"fonts of other character sets",
         document("{\\f2 \\'cc\\'ee\\'f1\\'ea\\'e2\\'e0} {\\f3 \\'c1\\'e8\\'de\\'ed\\'e1}"),
         u"Москва Αθήνα"_qs},
        {"symbol font", document("{\\f1 a\\'b7p} \\'b7"), u"α•π ·"_qs},
        {"bold, colour and other runs",
         document("\\b kal\\'fdn\\b0  d\\'fcz {\\cf1 k\\'fdrm\\'fdz\\'fd} {\\i e\\u287?ik} "
                  "{\\ul alt\\'fd} {\\strike \\'e7izik} x{\\super 2} H{\\sub 2}O "
                  "{\\highlight3 sar\\'fd} {\\cf2\\b\\fs28 lacivert}"),
         u"kalın düz kırmızı eğik altı çizik x2 H2O sarı lacivert"_qs},
        {"plain resets the character format", document("{\\b\\i\\fs28 a\\plain b}"), u"ab"_qs},
        {"paragraph formats",
         document("\\pard\\qc orta\\par\\pard\\qr sa\\'f0\\par\\pard\\qj iki yana\\par"
                  "\\pard\\li720\\ri360\\fi-360\\sb120\\sa240 girintili\\par\\pard sol"),
         u"orta sağ iki yana girintili sol"_qs},
        {"bold paragraph, then plain ones", document("\\b kitap\\b0\\par isim\\par fiil"),
         u"kitap isim fiil"_qs},
        {"italic words in mid-line and at a paragraph's end",
         document("bir {\\i e\\'f0ik} s\\'f6z, sonu \\i e\\'f0ik\\par\\i0 d\\'fcz sat\\'fdr"),
         u"bir eğik söz, sonu eğik düz satır"_qs},
        {"coloured run, then the default colour",
         document("siyah \\cf1 k\\'fdrm\\'fdz\\'fd\\par\\cf0 siyah {\\cf2 lacivert} siyah"),
         u"siyah kırmızı siyah lacivert siyah"_qs},
        {"fonts and sizes",
         document("Tahoma {\\f2\\fs32 Arial}\\par\\f2\\fs32 b\\u252?y\\u252?k\\par"
                  "\\plain k\\'fc\\'e7\\'fck\\par\\f0\\fs14 k\\'fc\\'e7\\'fck"),
         u"Tahoma Arial büyük küçük küçük"_qs},
        {"centred paragraph, then a left one",
         document("\\qc ortada\\par\\pard sola\\par\\qc\\b ba\\'fel\\'fdk\\par\\pard\\b0 metin"),
         u"ortada sola başlık metin"_qs},
        {"strike and superscript at a paragraph's end",
         document("x\\super 2\\par\\nosupersub\\strike \\'e7izik\\par\\strike0 d\\'fcz"),
         u"x2 çizik düz"_qs},
        {"link at a paragraph's end",
         document("{\\field{\\*\\fldinst{HYPERLINK \"http://www.tdk.gov.tr/\"}}"
                  "{\\fldrslt{\\ul\\cf1 TDK}}}\\par d\\'fcz"),
         u"TDK düz"_qs},
        {"line break and tab", document("bir\\line iki\\tab \\'fc\\'e7\\par"), u"bir iki\tüç"_qs},
        {"bulleted list",
         document(
             "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}"
             "\\fi-360\\li720 elma\\par{\\pntext\\f1\\'b7\\tab}armut\\par\\pard son"),
         u"•\telma •\tarmut son"_qs},
        {"numbered list",
         document("{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0"
                  "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid7}}"
                  "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}"
                  "{\\listtext 1.\\tab}\\ls1\\fi-360\\li720 bir\\par{\\listtext 2.\\tab}iki\\par"),
         u"1.\tbir 2.\tiki"_qs},
        {"table",
         document("Tablo:\\par\\trowd\\trgaph108\\clbrdrt\\brdrs\\cellx1500\\cellx3000"
                  "\\pard\\intbl \\'ddl\\cell \\'ddl\\'e7e\\cell\\row"
                  "\\trowd\\trgaph108\\cellx1500\\cellx3000\\pard\\intbl Ankara\\cell "
                  "\\'c7ankaya\\cell\\row\\pard sonra\\par"),
         u"Tablo: İl İlçe Ankara Çankaya sonra"_qs},
        {"short table row",
         document("\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl a\\cell b\\cell c\\cell\\row"
                  "\\trowd\\cellx1000\\intbl d\\cell\\row\\pard e"),
         u"a b c d e"_qs},
        {"link field",
         document("Bkz. {\\field{\\*\\fldinst{HYPERLINK \"http://www.tdk.gov.tr/\"}}"
                  "{\\fldrslt{\\ul\\cf1 T\\'fcrk Dil Kurumu}}} sitesi"),
         u"Bkz. Türk Dil Kurumu sitesi"_qs},
        {"other fields by their result",
         document("Sayfa {\\field{\\*\\fldinst PAGE }{\\fldrslt 7}} / "
                  "{\\field{\\*\\fldinst NUMPAGES}}."),
         u"Sayfa 7 / ."_qs},
        {"png picture",
         document("Resim: {\\pict\\pngblip\\picw3\\pich2\\picwgoal450\\pichgoal300\r\n" + pngHex() +
                  "} bitti"),
         u"Resim:  bitti"_qs},
        {"metafile picture",
         document("{\\pict\\wmetafile8\\picw2000\\pich1000\\picwgoal1134\\pichgoal567 "
                  "010009000003} kutu"),
         u" kutu"_qs},
        {"unknown destinations",
         document("{\\*\\kavrelnotu gizli not}{\\info{\\title ba\\'fel\\'fdk}}"
                  "{\\stylesheet{\\s1 Normal;}}g\\'f6r\\'fcn\\'fcr {\\bilinmeyen yaz\\'fd}"
                  "{\\*\\bkmkstart yer}{\\footnote dipnot}"),
         u"görünür yazı"_qs},
        {"hidden text", document("a\\v  gizli\\v0 b{\\v c}d"), u"abd"_qs},
        {"special characters",
         document("\\lquote a\\rquote  \\ldblquote b\\rdblquote  c\\emdash d\\endash e\\bullet "
                  "f\\~g\\-h\\_i \\{\\}\\\\"),
         u"‘a’ “b” c—d–e•f\u00A0gh\u2011i {}\\"_qs},
        {"backslash before a line end", document("bir\\\niki\\\n\\\n\\'fc\\'e7"),
         u"bir iki  üç"_qs},
        {"binary data", document("a{\\*\\gizli\\bin3 }}}}b"), u"ab"_qs},
    };
}

QByteArray named(const char* name)
{
    // all() rebuilds the whole list on every call, so the lookup is linear.
    for (const Fixture& fixture : all()) {
        if (qstrcmp(fixture.name, name) == 0)
            return fixture.rtf;
    }
    // qFatal stops the test run here, so a misspelt name never passes an empty document to the
    // reader.
    qFatal("No fixture is named %s", name);
}

} // namespace RtfFixtures
