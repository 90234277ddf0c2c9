/*
 * Tests the import program's rules one function at a time, without running the program. It covers
 * headword trimming and cutting, and the conversion of Pango, HTML and plain-text descriptions to
 * RTF by Import::DescriptionWriter. It also covers how deep HTML nesting is bounded, HTML
 * detection, tab-file line ends, the progress line, format recognition, and gzip and dictzip
 * inflation. Descriptions are checked by loading the written RTF back into a QTextDocument through
 * RichText::loadDescription and reading the character and block formats at chosen words. For
 * plain-text entries, the writer's rtf() output must match documentRtf() byte for byte, both on
 * constructed edge cases and on every entry of two installed dictd dictionaries.
 */
#include "programs/dictd/Dictd.h"
#include "programs/import/DescriptionDocument.h"
#include "programs/import/Dictzip.h"
#include "programs/import/Headword.h"
#include "programs/import/HtmlNesting.h"
#include "programs/import/ProgressLine.h"
#include "programs/import/SourceFormat.h"
#include "programs/import/TabSource.h"
#include "richtext/Description.h"
#include "richtext/ShownBound.h"
#include "tests/unit/programs/import/SourceFixtures.h"

#include "data/EngineError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <zlib.h>

using namespace Qt::StringLiterals;

namespace {

// The character format in the middle of the first occurrence of a word.
std::optional<QTextCharFormat> formatOf(const QTextDocument& document, const QString& word)
{
    // The search is case-sensitive and starts at position 0, so only the first occurrence counts.
    // A null cursor means the word is absent, and the caller's QVERIFY then fails.
    const QTextCursor found = document.find(word, 0, QTextDocument::FindCaseSensitively);
    if (found.isNull())
        return std::nullopt;
    // The cursor only reads, but QTextCursor needs a non-const document, hence the const_cast.
    QTextCursor at(const_cast<QTextDocument*>(&document));
    // charFormat() gives the format of the character before the cursor, so the cursor goes inside
    // the word. For a word spanning 0..5 the position is (0 + 5 + 1) / 2 = 3, which reads the
    // character at 2 and never the one just before the word.
    at.setPosition((found.selectionStart() + found.selectionEnd() + 1) / 2);
    return at.charFormat();
}

QTextBlockFormat blockOf(const QTextDocument& document, const QString& word)
{
    // The block format of the paragraph holding the first occurrence, used to compare list
    // indents.
    return document.find(word, 0, QTextDocument::FindCaseSensitively).block().blockFormat();
}

// A gzip file of two members, without a chunk table, as gzip writes it.
QByteArray gzipMembers(const QByteArray& first, const QByteArray& second)
{
    QByteArray out;
    // Each string is compressed into its own complete gzip member and the members are
    // concatenated. No dictzip extra field is written.
    for (const QByteArray& data : {first, second}) {
        z_stream stream{};
        // Window bits of 16 + MAX_WBITS make zlib write a gzip header and trailer instead of a
        // zlib wrapper.
        deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        // Called after deflateInit2, deflateBound already sizes for the gzip wrapper. The 32 extra
        // bytes leave slack so that a single Z_FINISH call finishes the stream.
        QByteArray member(qsizetype(deflateBound(&stream, uLong(data.size()))) + 32, '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        stream.avail_in = uInt(data.size());
        stream.next_out = reinterpret_cast<Bytef*>(member.data());
        stream.avail_out = uInt(member.size());
        deflate(&stream, Z_FINISH);
        member.truncate(qsizetype(stream.total_out));
        deflateEnd(&stream);
        out += member;
    }
    return out;
}

// A limit of exactly the size of the data: the data inflates whole.
Import::InflateLimit limitOf(qint64 bytes)
{
    // Every caller passes the exact inflated size, so one byte more of output than expected would
    // go past the limit.
    return {bytes, u"sınama"_s};
}

// Where two RTF texts part, with a few bytes of each from there.
QString difference(const QByteArray& actual, const QByteArray& expected)
{
    // The index of the first differing byte, or the shorter length when one text is a prefix of
    // the other.
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    const auto shown = [at](const QByteArray& rtf) {
        // Shows up to 40 bytes from that point. Non-ASCII bytes and most punctuation are
        // percent-encoded, while spaces, braces, backslashes and semicolons stay, so RTF control
        // words stay readable.
        return QString::fromLatin1(rtf.mid(at, 40).toPercentEncoding(" {}\\;"));
    };
    return u"byte %1: \"%2\" instead of \"%3\""_s.arg(at).arg(shown(actual), shown(expected));
}

} // namespace

class TestImportRules : public QObject {
    Q_OBJECT

private slots:
    void storedHeadword_data();
    void storedHeadword();
    void markupKeepsItsFormats_data();
    void markupKeepsItsFormats();
    void picturesAreNotLoaded();
    void boundedNesting_data();
    void boundedNesting();
    void deepMarkupIsFlattened_data();
    void deepMarkupIsFlattened();
    void longDescriptionIsWrittenWholeWithAWarning_data();
    void longDescriptionIsWrittenWholeWithAWarning();
    void looksLikeHtml_data();
    void looksLikeHtml();
    void tabLineEnds_data();
    void tabLineEnds();
    void tabLineEndsNumberTheLines_data();
    void tabLineEndsNumberTheLines();
    void progressLine_data();
    void progressLine();
    void recogniseFormat_data();
    void recogniseFormat();
    void dictzipRoundTrip_data();
    void dictzipRoundTrip();
    void gzipWithoutChunkTable();
    void hostileChunkTable();
    void freeDictDictzipMatchesAStreamRead();
    void plainEntryAsTheDocument_data();
    void plainEntryAsTheDocument();
    void freeDictEntriesAsTheDocument_data();
    void freeDictEntriesAsTheDocument();
};

void TestImportRules::storedHeadword_data()
{
    QTest::addColumn<QString>("headword");
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::addColumn<bool>("warned");
    QTest::addColumn<QString>("error");

    const QString emoji = u"😀"_s;
    // Spaces and tabs around the headword are trimmed without a warning.
    QTest::newRow("spaces around") << u"  kitap \t"_s << u"kitap"_s << false << QString();
    QTest::newRow("50 letters") << QString(50, u'ş') << QString(50, u'ş') << false << QString();
    QTest::newRow("51 letters") << QString(51, u'ş') << QString(50, u'ş') << true << QString();
    // The limit counts characters, not UTF-16 units. Fifty emoji are 100 units yet are stored
    // whole, and cutting 51 emoji to 50 never leaves half a surrogate pair.
    QTest::newRow("50 emoji, 100 UTF-16 units")
        << emoji.repeated(50) << emoji.repeated(50) << false << QString();
    QTest::newRow("51 emoji: no half pair")
        << emoji.repeated(51) << emoji.repeated(50) << true << QString();
    // 49 a's, a space and bcd make 53 characters. Cutting to 50 leaves a trailing space, which is
    // then trimmed, so 49 letters remain.
    QTest::newRow("cut before a space")
        << QString(49, u'a') + u" bcd"_s << QString(49, u'a') << true << QString();
    // An empty or blank headword is refused with an EngineError whose message starts with the
    // place.
    QTest::newRow("empty") << QString() << QString() << false << u"yer: başlık boş"_s;
    QTest::newRow("spaces only") << u"   "_s << QString() << false << u"yer: başlık boş"_s;
    QTest::newRow("control character") << u"ki\u0001tap"_s << QString() << false
                                       << u"yer «ki\u0001tap»: başlıkta denetim karakteri U+0001"_s;
}

void TestImportRules::storedHeadword()
{
    QFETCH(QString, headword);
    QFETCH(QString, stored);
    QFETCH(bool, warned);
    QFETCH(QString, error);
    Import::SourceEntry entry;
    entry.headword = headword;
    entry.place = u"yer"_s;
    QStringList warnings;
    // If storedHeadword returns, the row must expect no error; if it throws, the message must
    // match. The warnings are checked either way.
    try {
        QCOMPARE(Import::storedHeadword(entry, warnings), stored);
        QVERIFY2(error.isEmpty(), "accepted");
    } catch (const EngineError& e) {
        QCOMPARE(e.message(), error);
    }
    QCOMPARE(warnings.size(), warned ? 1 : 0);
    if (warned)
        QCOMPARE(warnings.first(),
                 u"yer: başlık 50 karakterden uzun, kısaltıldı: «%1»"_s.arg(headword.trimmed()));
}

void TestImportRules::markupKeepsItsFormats_data()
{
    QTest::addColumn<int>("markup");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("property"); // bold, italic, underline, strike or a colour name
    QTest::addColumn<bool>("warned");

    // QTest columns hold the enum as an int, which Import::Markup(markup) turns back.
    const int pango = int(Import::Markup::Pango);
    const int html = int(Import::Markup::Html);
    QTest::newRow("Pango <b>") << pango << u"<b>kalın</b> yazı"_s << u"kalın yazı"_s << u"kalın"_s
                               << u"bold"_s << false;
    QTest::newRow("Pango weight") << pango << u"a <span weight=\"700\">kalın</span>"_s
                                  << u"a kalın"_s << u"kalın"_s << u"bold"_s << false;
    QTest::newRow("Pango style") << pango << u"<span style=\"italic\">eğik</span> değil"_s
                                 << u"eğik değil"_s << u"eğik"_s << u"italic"_s << false;
    QTest::newRow("Pango <i>") << pango << u"<i>eğik</i>"_s << u"eğik"_s << u"eğik"_s << u"italic"_s
                               << false;
    QTest::newRow("Pango colour name") << pango << u"<span foreground=\"red\">kırmızı</span>"_s
                                       << u"kırmızı"_s << u"kırmızı"_s << u"#ff0000"_s << false;
    // Each 16-bit channel keeps its high byte, so 0000 8000 ffff becomes #0080ff.
    QTest::newRow("Pango colour, 16 bits")
        << pango << u"<span color=\"#00008000ffff\">mavi</span>"_s << u"mavi"_s << u"mavi"_s
        << u"#0080ff"_s << false;
    QTest::newRow("Pango underline") << pango << u"<span underline=\"single\">altı</span>"_s
                                     << u"altı"_s << u"altı"_s << u"underline"_s << false;
    QTest::newRow("Pango strike") << pango << u"<span strikethrough=\"true\">üstü</span>"_s
                                  << u"üstü"_s << u"üstü"_s << u"strike"_s << false;
    QTest::newRow("Pango line break and spaces")
        << pango << u"<b>bir</b>  iki\n  üç"_s << u"bir  iki\n  üç"_s << u"bir"_s << u"bold"_s
        << false;
    // Entities are decoded, and the empty property means the word a carries no format.
    QTest::newRow("Pango entities") << pango << u"a &amp; b &lt;c&gt; &#x131;"_s << u"a & b <c> ı"_s
                                    << u"a"_s << QString() << false;
    // The unclosed <b> and the bare & are read anyway. The text stays bold, and exactly one
    // warning is given.
    QTest::newRow("Pango not well formed: read leniently")
        << pango << u"<b>kalın & yarım"_s << u"kalın & yarım"_s << u"kalın"_s << u"bold"_s << true;
    QTest::newRow("HTML font colour") << html << u"<font color=\"#008000\">yeşil</font> ot"_s
                                      << u"yeşil ot"_s << u"yeşil"_s << u"#008000"_s << false;
    QTest::newRow("HTML span colour") << html << u"<span style=\"color:blue\">mavi</span>"_s
                                      << u"mavi"_s << u"mavi"_s << u"#0000ff"_s << false;
    QTest::newRow("HTML strong and em") << html << u"<strong>güçlü</strong> <em>vurgu</em>"_s
                                        << u"güçlü vurgu"_s << u"vurgu"_s << u"italic"_s << false;
    QTest::newRow("HTML ordered list")
        << html << u"<ol><li>bir</li><li><u>iki</u></li></ol>"_s << u"1. bir\n2. iki"_s << u"iki"_s
        << u"underline"_s << false;
    QTest::newRow("HTML paragraphs and break")
        << html << u"<p>bir</p><p>iki<br><s>üç</s></p>"_s << u"bir\niki\nüç"_s << u"üç"_s
        << u"strike"_s << false;
}

// Bold, italic, underline, strike-through and colours of the markup reach the stored RTF: read
// back as the description pane reads it, the words have them.
void TestImportRules::markupKeepsItsFormats()
{
    QFETCH(int, markup);
    QFETCH(QString, text);
    QFETCH(QString, lines);
    QFETCH(QString, word);
    QFETCH(QString, property);
    QFETCH(bool, warned);
    Import::DescriptionWriter writer;
    QStringList warnings;
    const QByteArray rtf = writer.rtf({{Import::Markup(markup), text}}, u"yer"_s, warnings);
    QCOMPARE(warnings.size(), warned ? 1 : 0);

    QTextDocument document;
    // Each RTF byte becomes one character, and loadDescription must recognise the text as RTF and
    // not as another format.
    QCOMPARE(RichText::loadDescription(document, QString::fromLatin1(rtf), QFont()),
             RichText::DescriptionFormat::Rtf);
    // Line breaks inside a paragraph come out of toPlainText as U+2028. They are turned into \n to
    // compare with lines, where paragraph breaks are already \n.
    QCOMPARE(document.toPlainText().replace(QChar::LineSeparator, u'\n'), lines);
    const std::optional<QTextCharFormat> format = formatOf(document, word);
    QVERIFY(format);
    // Each check passes only when its property is the named one, so a word carrying an extra
    // format fails too.
    QCOMPARE(format->fontWeight() >= QFont::Bold, property == u"bold"_s);
    QCOMPARE(format->fontItalic(), property == u"italic"_s);
    QCOMPARE(format->fontUnderline(), property == u"underline"_s);
    QCOMPARE(format->fontStrikeOut(), property == u"strike"_s);
    // Colour rows compare the colour's name; the other rows accept no foreground at all or black.
    if (property.startsWith(u'#'))
        QCOMPARE(format->foreground().color().name(), property);
    else
        QVERIFY(!format->hasProperty(QTextFormat::ForegroundBrush) ||
                format->foreground().color() == Qt::black);
}

// A picture named in HTML is not read from wherever its address points; a nested list keeps
// its bullets and indents.
void TestImportRules::picturesAreNotLoaded()
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(u"resim.png"_s);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // A real picture is saved on disk, so a reader that followed the address would find it and
    // embed it.
    QVERIFY(image.save(picture));

    Import::DescriptionWriter writer;
    QStringList warnings;
    const QByteArray rtf = writer.rtf(
        {{Import::Markup::Html, u"<p>resim <img src=\"%1\">yok</p><ul><li>dış<ul><li>iç</li>"
                                "</ul></li></ul>"_s.arg(QUrl::fromLocalFile(picture).toString())}},
        u"yer"_s, warnings);
    // \pict is the RTF group that embeds a picture, so none may appear.
    QVERIFY(!rtf.contains("\\pict"));
    QTextDocument document;
    RichText::loadDescription(document, QString::fromLatin1(rtf), QFont());
    QCOMPARE(document.toPlainText().replace(QChar::LineSeparator, u'\n'),
             u"resim yok\n• dış\n• iç"_s);
    // The nested item must be indented further than the outer one, and the outer one indented at
    // all.
    QVERIFY(blockOf(document, u"iç"_s).leftMargin() > blockOf(document, u"dış"_s).leftMargin());
    QVERIFY(blockOf(document, u"dış"_s).leftMargin() > 0);
}

void TestImportRules::boundedNesting_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("maxDepth");
    QTest::addColumn<QString>("bounded");

    // same() adds a row whose HTML lies within the bound and must come back unchanged.
    const auto same = [](const char* name, const QString& html, int maxDepth) {
        QTest::newRow(name) << html << maxDepth << html;
    };
    same("under the bound", u"<b>a<i>b</i>c</b>"_s, 3);
    same("at the bound", u"<b>a<i>b<u>c</u>d</i>e</b>"_s, 3);
    // With a bound of 3, b, i and u are kept. The s and sub tags lie at depths 4 and 5 and are
    // dropped, while their text d, e and f stays.
    QTest::newRow("past the bound") << u"<b>a<i>b<u>c<s>d<sub>e</sub>f</s>g</u>h</i>i</b>j"_s << 3
                                    << u"<b>a<i>b<u>cdefg</u>h</i>i</b>j"_s;
    // A > or < inside a quoted attribute value does not end the tag. The span and font elements
    // lie past depth 1, so their tags are dropped together with their attributes.
    QTest::newRow("past the bound, attributes holding \">\" and \"<\"")
        << u"<b><span title=\"a>b\">x<font color='<red>'>y</font></span></b>"_s << 1
        << u"<b>xy</b>"_s;
    // Unclosed elements still count, so the fourth and fifth <b> lie past 3.
    QTest::newRow("never closed") << u"<b>a<b>b<b>c<b>d<b>e"_s << 3 << u"<b>a<b>b<b>cde"_s;
    same("end tags without their elements", u"</i>a<b>b</u>c</b>d</b></p>"_s, 1);
    // The first </b> also closes the i and u opened inside it, so the final </u> has no open
    // element and is kept, as unmatched end tags are. Each u lies at depth 3 and is dropped.
    QTest::newRow("an end tag closes the elements inside it")
        << u"<b><i><u>a</b><b><i><u>b</u></i></b></u>"_s << 2
        << u"<b><i>a</b><b><i>b</i></b></u>"_s;
    // Tag names match in any case, so </i> closes <I>.
    QTest::newRow("capitals") << u"<B><I>a</i></B>"_s << 1 << u"<B>a</B>"_s;
    same("paragraphs close each other", u"<p>a<p>b<p>c<p>d"_s, 1);
    same("a paragraph closes the inline elements in it", u"<p><b>a<p><i>b<p><u>c"_s, 2);
    // A p nested in a div nests one deeper, giving depths 1 to 6; with a bound of 3, div, p and
    // div remain.
    QTest::newRow("a paragraph in a block nests")
        << u"<div><p><div><p><div><p>x"_s << 3 << u"<div><p><div>x"_s;
    same("list items close the one before", u"<ul><li>a<li>b<li>c</ul>"_s, 2);
    // Here each li nests inside the b before it instead of closing the earlier li. Everything
    // after the third element is dropped, but the text b and c stays.
    QTest::newRow("list items inside inline elements nest")
        << u"<li><b>a<li><b>b<li><b>c"_s << 3 << u"<li><b>a<li>bc"_s;
    same("cells and rows close what lies between them and their table",
         u"<table><tr><td><b>a<td>b<tr><td><i>c<td>d</table>"_s, 4);
    same("terms and definitions", u"<dl><dt><b>a<dd><i>b<dt>c<dd>d</dl>"_s, 4);
    // Void and self-closing elements add no depth.
    same("elements that hold nothing", u"<b><br>a<img src=x><hr/>b<meta>c<i/><u />d</b>"_s, 1);
    same("comments and declarations", u"<!DOCTYPE html><!-- <b><i><u> --><b>a</b>"_s, 1);
    // Every token that a < opens counts as an element, so < i>, <5> and <?x> lie past 1 and are
    // dropped.
    QTest::newRow("whatever a \"<\" opens counts") << u"<b>< i>a<5>b<?x>c"_s << 1 << u"<b>abc"_s;
    QTest::newRow("a tag cut by the end") << u"<b>a<i"_s << 1 << u"<b>a"_s;

    QString deep;
    QString kept;
    // 200,000 bold elements, each followed by its number. The expected text keeps only the first
    // MaxHtmlDepth opening tags.
    for (int i = 0; i < 200000; ++i) {
        deep += u"<b>"_s + QString::number(i);
        if (i < Import::MaxHtmlDepth)
            kept += u"<b>"_s;
        kept += QString::number(i);
    }
    // Closings run from the innermost out, so only the last MaxHtmlDepth belong to kept elements.
    // Every other closing leaves just its full stop.
    for (int i = 0; i < 200000; ++i) {
        deep += u"</b>."_s;
        kept += i >= 200000 - Import::MaxHtmlDepth ? u"</b>."_s : u"."_s;
    }
    QTest::newRow("200,000 nested, the text whole") << deep << Import::MaxHtmlDepth << kept;
}

// Tags of elements nested past the bound are left out, as a text document's HTML reader would
// nest them; every character of text stays.
void TestImportRules::boundedNesting()
{
    QFETCH(QString, html);
    QFETCH(int, maxDepth);
    QFETCH(QString, bounded);
    QCOMPARE(Import::boundedNesting(html, maxDepth), bounded);
}

void TestImportRules::deepMarkupIsFlattened_data()
{
    QTest::addColumn<int>("markup");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("italic");
    const int html = int(Import::Markup::Html);
    const int pango = int(Import::Markup::Pango);
    const int bound = Import::MaxHtmlDepth;
    QTest::newRow("HTML, at the bound") << html << bound << true;
    QTest::newRow("HTML, past the bound") << html << bound + 1 << false;
    QTest::newRow("HTML, 20,000 deep") << html << 20000 << false;
    // Pango markup is wrapped in one element of its own.
    QTest::newRow("Pango, at the bound") << pango << bound - 1 << true;
    QTest::newRow("Pango, past the bound") << pango << bound << false;
    QTest::newRow("Pango, 20,000 deep") << pango << 20000 << false;
}

// A description of bold elements nested `depth` deep, the innermost italic: the text is whole
// and bold, and the italic stays only when it lies no deeper than the bound.
void TestImportRules::deepMarkupIsFlattened()
{
    QFETCH(int, markup);
    QFETCH(int, depth);
    QFETCH(bool, italic);
    // For depth 3 the text is <b>kalın <b>kalın <i>eğik</i> son</b> son</b>, which puts the i
    // element at depth 3.
    const QString text =
        u"<b>kalın "_s.repeated(depth - 1) + u"<i>eğik</i>"_s + u" son</b>"_s.repeated(depth - 1);
    Import::DescriptionWriter writer;
    QStringList warnings;
    writer.rtf({{Import::Markup(markup), text}}, u"yer"_s, warnings);
    // Flattening markup adds no warning.
    QCOMPARE(warnings, QStringList());
    // The writer's document is read directly after the rtf() call, with no round trip through RTF.
    const QTextDocument& document = writer.document();
    QCOMPARE(document.toPlainText(),
             u"kalın "_s.repeated(depth - 1) + u"eğik"_s + u" son"_s.repeated(depth - 1));
    const std::optional<QTextCharFormat> format = formatOf(document, u"eğik"_s);
    QVERIFY(format);
    // The outer bold elements lie within the bound, so eğik stays bold even when its italic tag is
    // dropped.
    QVERIFY(format->fontWeight() >= QFont::Bold);
    QCOMPARE(format->fontItalic(), italic);
}

void TestImportRules::longDescriptionIsWrittenWholeWithAWarning_data()
{
    QTest::addColumn<int>("markup");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("shown"); // the characters of the stored description
    QTest::addColumn<QString>("warning");

    const qsizetype bound = RichText::ShownBound().characters;
    // words(n) repeats "kelime " and cuts it to exactly n characters.
    const auto words = [](qsizetype length) {
        QString text;
        while (text.size() < length)
            text += u"kelime "_s;
        text.truncate(length);
        return text;
    };
    // Going by this warning text, the bound is 1,000,000 characters.
    const QString warning =
        u"yer: açıklama 1.000.000 karakterden uzun (%1 karakter); Kavrel yalnızca ilk "
        "1.000.000 karakterini gösterir"_s;
    const int plain = int(Import::Markup::PlainText);
    QTest::newRow("plain text at the bound") << plain << words(bound) << bound << QString();
    QTest::newRow("plain text just past the bound")
        << plain << words(bound + 1) << bound + 1 << warning.arg(u"1.000.001"_s);
    // Ten lines of 99,999 characters, each ending in a newline, then x: 10 × 100,000 + 1 =
    // 1,000,001, each break counting one.
    QTest::newRow("lines past the bound, each a paragraph")
        << plain << (words(99'999) + u'\n').repeated(10) + u'x' << bound + 1
        << warning.arg(u"1.000.001"_s);
    // The p tags add no characters, so bound + 2 characters of text remain.
    QTest::newRow("HTML past the bound")
        << int(Import::Markup::Html) << u"<p>"_s + words(bound + 2) + u"</p>"_s << bound + 2
        << warning.arg(u"1.000.002"_s);
}

// A description longer than the description pane shows is written whole, with a warning that
// names the place and its length.
void TestImportRules::longDescriptionIsWrittenWholeWithAWarning()
{
    QFETCH(int, markup);
    QFETCH(QString, text);
    QFETCH(qsizetype, shown);
    QFETCH(QString, warning);
    Import::DescriptionWriter writer;
    QStringList warnings;
    const QByteArray rtf = writer.rtf({{Import::Markup(markup), text}}, u"yer"_s, warnings);
    QCOMPARE(warnings, warning.isEmpty() ? QStringList() : QStringList{warning});
    // The stored description's plain text has every character, so nothing past the bound was cut.
    QCOMPARE(RichText::descriptionPlainText(QString::fromLatin1(rtf)).size(), shown);
}

void TestImportRules::looksLikeHtml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("html");
    // Known tags in any case make text HTML. Angle-bracket labels such as <n> and <prep>, and
    // loose comparison signs, do not.
    QTest::newRow("bold") << u"<b>kalın</b>"_s << true;
    QTest::newRow("line break") << u"bir<br/>iki"_s << true;
    QTest::newRow("capitals") << u"<P>paragraf</P>"_s << true;
    QTest::newRow("font with colour") << u"<font color=red>x</font>"_s << true;
    QTest::newRow("link") << u"<a href=\"x\">y</a>"_s << true;
    QTest::newRow("part of speech") << u"book /bʊk/ <n>"_s << false;
    QTest::newRow("preposition") << u"<prep> on"_s << false;
    QTest::newRow("abbreviation") << u"<abbr> TBMM"_s << false;
    QTest::newRow("comparison") << u"x < y > z"_s << false;
    QTest::newRow("plain") << u"düz metin"_s << false;
}

void TestImportRules::looksLikeHtml()
{
    QFETCH(QString, text);
    QFETCH(bool, html);
    QCOMPARE(Import::looksLikeHtml(text), html);
}

void TestImportRules::tabLineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("LF") << QByteArray("elma\tapple\narmut\tpear\nkiraz\tcherry\n");
    QTest::newRow("CRLF") << QByteArray("elma\tapple\r\narmut\tpear\r\nkiraz\tcherry\r\n");
    QTest::newRow("CR") << QByteArray("elma\tapple\rarmut\tpear\rkiraz\tcherry\r");
    QTest::newRow("CR, no end on the last line")
        << QByteArray("elma\tapple\rarmut\tpear\rkiraz\tcherry");
    QTest::newRow("mixed") << QByteArray("elma\tapple\rarmut\tpear\r\nkiraz\tcherry\n");
    // Blank lines, whatever ends them, give no entries.
    QTest::newRow("blank lines of every kind")
        << QByteArray("\r\n\relma\tapple\r\r\n\narmut\tpear\n\r\rkiraz\tcherry\r\n\r");
    // The UTF-8 byte order mark must not become part of the first headword.
    QTest::newRow("byte order mark, CR") << QByteArray("\xEF\xBB\xBF"
                                                       "elma\tapple\rarmut\tpear\rkiraz\tcherry");
}

// Lines end with LF, CRLF or a lone CR, mixed too: each line is an entry, and no line end stays
// in a description.
void TestImportRules::tabLineEnds()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"kaynak.txt"_s);
    QVERIFY(SourceFixtures::writeFile(path, bytes));
    const Import::Source source = Import::readTab(path);
    QStringList entries;
    for (const Import::SourceEntry& entry : source.entries) {
        // Each entry has one part, and its text keeps no line-end character.
        QCOMPARE(entry.parts.size(), 1);
        entries.append(entry.headword + u'=' + entry.parts.first().text);
    }
    QCOMPARE(entries, (QStringList{u"elma=apple"_s, u"armut=pear"_s, u"kiraz=cherry"_s}));
}

void TestImportRules::tabLineEndsNumberTheLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("LF") << QByteArray("a\tb\n\nc d\n") << u"satır 3: sekme yok"_s;
    QTest::newRow("CRLF") << QByteArray("a\tb\r\n\r\nc d\r\n") << u"satır 3: sekme yok"_s;
    QTest::newRow("CR") << QByteArray("a\tb\r\rc d\r") << u"satır 3: sekme yok"_s;
    QTest::newRow("CR then LF, one end each")
        << QByteArray("a\tb\n\rc d\n") << u"satır 3: sekme yok"_s;
    QTest::newRow("CR inside a line ends it")
        << QByteArray("a\tb\rc\xFF\td\n") << u"satır 2: geçersiz UTF-8 (bayt 1)"_s;
}

// A message names the line as a text editor counts it, whatever ends the lines.
void TestImportRules::tabLineEndsNumberTheLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"kaynak.txt"_s);
    QVERIFY(SourceFixtures::writeFile(path, bytes));
    try {
        Import::readTab(path);
        QFAIL("the source was read");
    } catch (const EngineError& error) {
        QVERIFY2(error.message().startsWith(path + u": "_s + message), qPrintable(error.message()));
    }
}

void TestImportRules::progressLine_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("line");
    // After zero seconds the rate shows as 0.
    QTest::newRow("start") << qint64(0) << qint64(100) << 0.0
                           << u"[..........] 0/100 girdi, 0 girdi/sn"_s;
    // The bar is 10 wide: 50 of 100 fills 5 places, and 50 entries in 2 s is 25 per second.
    QTest::newRow("half") << qint64(50) << qint64(100) << 2.0
                          << u"[#####.....] 50/100 girdi, 25 girdi/sn"_s;
    // 36589 / 1.25 = 29271.2, shown as 29271.
    QTest::newRow("done") << qint64(36589) << qint64(36589) << 1.25
                          << u"[##########] 36589/36589 girdi, 29271 girdi/sn"_s;
    // With a total of 0 the bar is full.
    QTest::newRow("nothing to do")
        << qint64(0) << qint64(0) << 0.5 << u"[##########] 0/0 girdi, 0 girdi/sn"_s;
}

void TestImportRules::progressLine()
{
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(double, seconds);
    QFETCH(QString, line);
    QCOMPARE(Import::progressLine(done, total, seconds, 10), line);
}

void TestImportRules::recogniseFormat_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("given");
    QTest::addColumn<int>("format"); // -1: no such source
    const int dictd = int(Import::Format::Dictd);
    const int starDict = int(Import::Format::StarDict);
    const int tab = int(Import::Format::Tab);
    const QStringList dictdFiles = {u"s.index"_s, u"s.dict.dz"_s};
    const QStringList starDictFiles = {u"s.ifo"_s, u"s.idx"_s, u"s.dict"_s};
    QTest::newRow("dictd index") << dictdFiles << u"s.index"_s << dictd;
    QTest::newRow("dictd data") << dictdFiles << u"s.dict.dz"_s << dictd;
    // A name with no extension finds the dictd pair beside it.
    QTest::newRow("dictd name") << dictdFiles << u"s"_s << dictd;
    QTest::newRow("StarDict .ifo") << starDictFiles << u"s.ifo"_s << starDict;
    QTest::newRow("StarDict .idx") << starDictFiles << u"s.idx"_s << starDict;
    QTest::newRow("StarDict .dict") << starDictFiles << u"s.dict"_s << starDict;
    QTest::newRow("StarDict name") << starDictFiles << u"s"_s << starDict;
    QTest::newRow("text file") << QStringList{u"s.txt"_s} << u"s.txt"_s << tab;
    // The given file does not exist, so recogniseFormat throws, which the row marks with -1.
    QTest::newRow("text file beside nothing") << dictdFiles << u"başka.tsv"_s << -1;
    // A .dict.dz file without its index is not taken as dictd, and the tab format is chosen.
    QTest::newRow("data without its index") << QStringList{u"s.dict.dz"_s} << u"s.dict.dz"_s << tab;
}

void TestImportRules::recogniseFormat()
{
    QFETCH(QStringList, files);
    QFETCH(QString, given);
    QFETCH(int, format);
    QTemporaryDir dir;
    // Only each file's existence matters, so every one holds the single byte x.
    for (const QString& file : files)
        QVERIFY(SourceFixtures::writeFile(dir.filePath(file), "x"));
    try {
        // If recogniseFormat throws, the row must expect -1, and the message must name the missing
        // path.
        QCOMPARE(int(Import::recogniseFormat(dir.filePath(given))), format);
    } catch (const EngineError& error) {
        QCOMPARE(format, -1);
        QCOMPARE(error.message(), dir.filePath(given) + u": dosya yok"_s);
    }
}

void TestImportRules::dictzipRoundTrip_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("chunkLength");
    // Sizes 0, 63, 64 and 65 place the data's end around a chunk length of 64.
    for (const int size : {0, 1, 63, 64, 65, 1000, 70000}) {
        for (const int chunkLength : {64, 1000, 58315})
            QTest::addRow("%d bytes, chunks of %d", size, chunkLength) << size << chunkLength;
    }
}

void TestImportRules::dictzipRoundTrip()
{
    QFETCH(int, size);
    QFETCH(int, chunkLength);
    QByteArray data;
    for (int i = 0; i < size; ++i)
        data += char("çiçek ağaç\n"[(i * 7 + i / 13) % 13]);
    QCOMPARE(Import::inflateGzip(SourceFixtures::dictzip(data, chunkLength), limitOf(size)), data);
}

void TestImportRules::gzipWithoutChunkTable()
{
    // Both members inflate, and 8 + 6 = 14 bytes is exactly the limit.
    QCOMPARE(Import::inflateGzip(gzipMembers("birinci ", "ikinci"), limitOf(14)), "birinci ikinci");
    // Chopping 4 bytes removes half of the second member's 8-byte trailer, which must be reported
    // as a cut file.
    const QByteArray cut = gzipMembers("birinci ", "ikinci").chopped(4);
    try {
        Import::inflateGzip(cut, limitOf(14));
        QFAIL("a file cut short was read");
    } catch (const Import::CompressedDataFault& fault) {
        QCOMPARE(fault.fault, u"dosya kesik"_s);
    }
}

// A chunk table that promises 32,000 chunks of 65,535 bytes over a few bytes of data is refused
// at its first chunk, naming where the lost data begins.
void TestImportRules::hostileChunkTable()
{
    QByteArray file = SourceFixtures::dictzip("kısa", 64);
    const int count = 32000;
    // The new extra subfield, each value low byte first: id RA, length 6 + 2 × 32,000 = 64,006,
    // version 1, chunk length 65,535 and a count of 32,000. Then come 32,000 compressed sizes of 1
    // byte each.
    QByteArray table = "RA";
    for (const int value : {6 + 2 * count, 1, 65535, count})
        table += char(value & 0xFF) + QByteArray(1, char(value >> 8));
    for (int i = 0; i < count; ++i)
        table += QByteArray::fromHex("0100");
    // With an extra field present, bytes 10 and 11 of the gzip header hold its length, low byte
    // first. oldExtra covers those 2 bytes plus the old field.
    const qsizetype oldExtra = 2 + qFromLittleEndian<quint16>(file.constData() + 10);
    // The first 10 header bytes stay. The new field of 64,010 bytes, still below 65,536, replaces
    // the old one, and the compressed data follows unchanged.
    QByteArray hostile = file.left(10) + char(table.size() & 0xFF) + char(table.size() >> 8) +
                         table + file.mid(10 + oldExtra);
    try {
        // The limit allows the whole promised size, so the refusal must come from the first chunk
        // failing, not from the limit.
        Import::inflateGzip(hostile, limitOf(qint64(count) * 65535));
        QFAIL("the hostile table was read");
    } catch (const Import::CompressedDataFault& fault) {
        QCOMPARE(fault.offset, 0);
        QCOMPARE(fault.fault, u"bozuk dictzip parçası 1"_s);
    }
}

// The chunk-by-chunk read of a real dictzip file gives what a stream read of the same file
// gives.
void TestImportRules::freeDictDictzipMatchesAStreamRead()
{
    QFile file(u"/usr/share/dictd/freedict-eng-tur.dict.dz"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray compressed = file.readAll();
    // The limit equals the size this file must inflate to.
    const QByteArray data = Import::inflateGzip(compressed, limitOf(4826548));
    QCOMPARE(data.size(), 4826548);
    // Dictd::gunzip reads the same bytes as one stream, and both reads must agree.
    QCOMPARE(data, Dictd::gunzip(compressed));
}

void TestImportRules::plainEntryAsTheDocument_data()
{
    QTest::addColumn<QStringList>("texts"); // one plain-text part each

    // Half the shown bound, written in dotless ı.
    const qsizetype half = RichText::ShownBound().characters / 2;
    const QString letters = u"ı"_s.repeated(half);
    QTest::newRow("no parts") << QStringList();
    QTest::newRow("empty part") << QStringList{QString()};
    QTest::newRow("blank part") << QStringList{u"  \n\t\n"_s};
    QTest::newRow("several parts") << QStringList{u"bir\niki"_s, u"üç"_s};
    QTest::newRow("empty part between") << QStringList{u"bir"_s, QString(), u"iki"_s};
    QTest::newRow("blank part first") << QStringList{u"\n\n"_s, u"iki"_s};
    QTest::newRow("blank part last") << QStringList{u"bir"_s, u" \n"_s};
    QTest::newRow("blank lines at the end") << QStringList{u"bir\n\n  \n\u00a0\n"_s};
    QTest::newRow("empty lines inside") << QStringList{u"bir\n\n\niki"_s};
    QTest::newRow("empty lines first") << QStringList{u"\n\nbir"_s};
    // Line ends of every kind, Unicode separators and the characters the next rows name must give
    // the same bytes and warnings on both paths.
    QTest::newRow("CR, LF, CR LF, LF CR") << QStringList{u"a\r\nb\rc\nd\n\re\r\n\r\n"_s};
    QTest::newRow("Unicode breaks") << QStringList{u"a\u2028b\u2029c"_s};
    QTest::newRow("frame marks") << QStringList{u"a\ufdd0b\ufdd1"_s, u"\ufdd0"_s};
    QTest::newRow("object replacement") << QStringList{u"a\ufffcb"_s, u"\ufffc"_s};
    QTest::newRow("lone surrogates")
        << QStringList{u"a"_s + QChar(0xD800) + u"b"_s + QChar(0xDC00)};
    QTest::newRow("tabs and spaces") << QStringList{u"\tgirinti  \n  son\t"_s, u"  "_s};
    QTest::newRow("Turkish letters") << QStringList{u"ğüşıöçİĞÜŞÖÇ\nâ î û"_s};
    QTest::newRow("outside the code page") << QStringList{u"€ ж ε 漢 😀 🇹🇷"_s};
    QTest::newRow("RTF specials") << QStringList{u"{\\} \\par {\\b x}"_s};
    QTest::newRow("control characters") << QStringList{u"a\x01 b\x1f\x7f\x0b\x0c c\n\x02"_s};
    // Each break counts one towards the bound on the shown text.
    QTest::newRow("at the bound") << QStringList{letters + u"\n"_s + letters.chopped(1)};
    // half + 1 break + half is one character past the bound, with CR LF counting as one break.
    QTest::newRow("past the bound") << QStringList{letters + u"\r\n"_s + letters};
    QTest::newRow("past the bound in parts") << QStringList{letters, letters};
}

// An entry of plain text written straight from its lines gives the bytes and warnings that the
// document gives.
void TestImportRules::plainEntryAsTheDocument()
{
    QFETCH(QStringList, texts);
    QList<Import::EntryPart> parts;
    for (const QString& text : texts)
        parts.append({Import::Markup::PlainText, text});
    Import::DescriptionWriter writer;
    QStringList warnings;
    // Both texts come from the same writer, and their bytes and warnings must agree.
    const QByteArray rtf = writer.rtf(parts, u"yer"_s, warnings);
    QStringList documentWarnings;
    QCOMPARE(rtf, writer.documentRtf(parts, u"yer"_s, documentWarnings));
    QCOMPARE(warnings, documentWarnings);
}

void TestImportRules::freeDictEntriesAsTheDocument_data()
{
    QTest::addColumn<QString>("index");
    QTest::newRow("Turkish-English") << u"/usr/share/dictd/freedict-tur-eng.index"_s;
    QTest::newRow("English-Turkish") << u"/usr/share/dictd/freedict-eng-tur.index"_s;
}

// Every entry of Debian's FreeDict dictionaries, all plain text, is written as the document
// writes it.
void TestImportRules::freeDictEntriesAsTheDocument()
{
    QFETCH(QString, index);
    // When the index is missing, the message names the setup script that installs both
    // dictionaries.
    QVERIFY2(QFileInfo::exists(index),
             "scripts/setup.sh installs dict-freedict-tur-eng and dict-freedict-eng-tur");
    const Import::Source source = Import::readSource(index, Import::Format::Dictd);
    // More than 1000 entries shows that a real dictionary was read.
    QVERIFY(source.entries.size() > 1000);
    Import::DescriptionWriter writer;
    for (const Import::SourceEntry& entry : source.entries) {
        // Each entry must be one plain-text part.
        QCOMPARE(entry.parts.size(), 1);
        QCOMPARE(entry.parts.first().markup, Import::Markup::PlainText);
        QStringList warnings;
        const QByteArray rtf = writer.rtf(entry.parts, entry.place, warnings);
        QStringList documentWarnings;
        const QByteArray documentRtf =
            writer.documentRtf(entry.parts, entry.place, documentWarnings);
        // On a mismatch, the failure names the entry's place and the first differing byte instead
        // of printing two whole RTF texts.
        if (rtf != documentRtf)
            QFAIL(qPrintable(entry.place + u": "_s + difference(rtf, documentRtf)));
        QCOMPARE(warnings, documentWarnings);
    }
}

// Creates a GUI application object, which the fonts and text documents of the description tests
// need.
QTEST_MAIN(TestImportRules)
#include "tst_importrules.moc"
