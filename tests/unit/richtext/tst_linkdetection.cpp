/*
 * Qt Test cases for the RichText link helpers: findLinks is checked on plain strings through
 * linkTexts, openableLink on single link strings, and markLinks on a QTextDocument built with
 * mixed formats. Each data function fills table rows that QtTest feeds one by one to the slot of
 * the same name without _data, where QFETCH reads the input and QTEST compares the result with the
 * named column. The document test builds its text in several insertText calls, so that a detected
 * link crosses format boundaries and sits beside an existing anchor.
 */
#include "richtext/DocumentLinks.h"
#include "richtext/LinkDetection.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace RichText;

namespace {

// Turns each LinkRange into the substring it covers, so rows can compare readable link texts
// rather than offsets; an empty list means no link was found.
QStringList linkTexts(const QString& text)
{
    QStringList links;
    // start and length are used as QString indices, so they count UTF-16 units.
    for (const LinkRange& range : findLinks(text))
        links.append(text.mid(range.start, range.length));
    return links;
}

} // namespace

class TestLinkDetection : public QObject {
    Q_OBJECT
private slots:
    void findLinks_data();
    void findLinks();
    void openableLink_data();
    void openableLink();
    void markLinksInADocument();
};

void TestLinkDetection::findLinks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("links");

    // Each row gives a text and the links expected in it, in order; the row name is what QtTest
    // prints on failure.
    QTest::newRow("web addresses")
        << u"bkz. http://a.com/x ve https://b.org?q=1&r=2 ile ftp://c.net/d"_qs
        << QStringList{u"http://a.com/x"_qs, u"https://b.org?q=1&r=2"_qs, u"ftp://c.net/d"_qs};
    QTest::newRow("www, mail and file")
        << u"www.tdk.gov.tr mailto:ali@ornek.com file:///C:/x.exe"_qs
        << QStringList{u"www.tdk.gov.tr"_qs, u"mailto:ali@ornek.com"_qs, u"file:///C:/x.exe"_qs};
    QTest::newRow("any case") << u"HTTP://A.COM WWW.B.COM"_qs
                              << QStringList{u"HTTP://A.COM"_qs, u"WWW.B.COM"_qs};
    // Trailing sentence punctuation, and a bracket pair wrapping the whole link, are expected to
    // stay outside the range.
    QTest::newRow("closing punctuation is not part of it")
        << u"Bkz. www.a.com. Ya da http://b.com/c, ya da (http://d.com/e)!"_qs
        << QStringList{u"www.a.com"_qs, u"http://b.com/c"_qs, u"http://d.com/e"_qs};
    // Unlike the row above, a bracket pair that opens inside the link is kept whole.
    QTest::newRow("brackets inside stay")
        << u"http://tr.wikipedia.org/wiki/Kavrel_(s\u00f6zl\u00fck)"_qs
        << QStringList{u"http://tr.wikipedia.org/wiki/Kavrel_(sözlük)"_qs};
    QTest::newRow("ends at quotes and angle brackets")
        << u"\"http://a.com/x\" <www.b.com>"_qs
        << QStringList{u"http://a.com/x"_qs, u"www.b.com"_qs};
    QTest::newRow("Turkish letters in the path")
        << u"http://a.com/çiçek?ğ=ı"_qs << QStringList{u"http://a.com/çiçek?ğ=ı"_qs};
    QTest::newRow("not inside a word") << u"xhttp://a.com awww.b.com"_qs << QStringList{};
    // A prefix with nothing after it is not a link.
    QTest::newRow("prefix alone") << u"http:// www. mailto:"_qs << QStringList{};
    // U+2028 is Unicode's line separator, and the link must stop before it.
    QTest::newRow("ends at a line separator")
        << u"www.a.com\u2028sonra"_qs << QStringList{u"www.a.com"_qs};
}

void TestLinkDetection::findLinks()
{
    QFETCH(QString, text);
    QTEST(linkTexts(text), "links");
}

void TestLinkDetection::openableLink_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("url"); // empty: must not be opened

    QTest::newRow("http") << u"http://www.tdk.gov.tr/"_qs << u"http://www.tdk.gov.tr/"_qs;
    QTest::newRow("https") << u"https://a.com/x?y=1"_qs << u"https://a.com/x?y=1"_qs;
    QTest::newRow("ftp") << u"ftp://ftp.a.com/f.zip"_qs << u"ftp://ftp.a.com/f.zip"_qs;
    // The result is expected to hold the scheme and host in lower case.
    QTest::newRow("upper-case scheme") << u"HTTP://A.COM/"_qs << u"http://a.com/"_qs;
    QTest::newRow("www as http") << u"www.tdk.gov.tr"_qs << u"http://www.tdk.gov.tr"_qs;
    QTest::newRow("mailto") << u"mailto:ali@ornek.com"_qs << u"mailto:ali@ornek.com"_qs;
    // Local files, program paths, share paths, scripts and in-page bookmarks are all expected to
    // give an empty url.
    QTest::newRow("file link") << u"file:///C:/Windows/notepad.exe"_qs << QString();
    QTest::newRow("program path") << u"C:\\Windows\\System32\\cmd.exe"_qs << QString();
    QTest::newRow("unc path") << u"\\\\sunucu\\pay\\x.exe"_qs << QString();
    QTest::newRow("javascript") << u"javascript:alert(1)"_qs << QString();
    QTest::newRow("bookmark") << u"#bolum2"_qs << QString();
    // A scheme that needs a host but has none, a mailto with no address and an embedded control
    // character also give an empty url.
    QTest::newRow("http without a host") << u"http:///etc/passwd"_qs << QString();
    QTest::newRow("empty mailto") << u"mailto:"_qs << QString();
    QTest::newRow("control character") << u"http://a.com/\nx"_qs << QString();
    // The mailto rows expect the subject and body fields kept, and every other field shown here
    // dropped, whatever its case or percent-encoding.
    QTest::newRow("mailto: a file to attach")
        << u"mailto:ali@ornek.com?attach=/etc/passwd"_qs << u"mailto:ali@ornek.com"_qs;
    QTest::newRow("mailto: subject and body kept")
        << u"mailto:ali@ornek.com?subject=Merhaba&body=Selam%26dostum"_qs
        << u"mailto:ali@ornek.com?subject=Merhaba&body=Selam%26dostum"_qs;
    QTest::newRow("mailto: field names in any case")
        << u"mailto:ali@ornek.com?SUBJECT=a&Attach=/etc/passwd&Body=b"_qs
        << u"mailto:ali@ornek.com?SUBJECT=a&Body=b"_qs;
    QTest::newRow("mailto: other header fields")
        << u"mailto:ali@ornek.com?cc=a@b.com&bcc=c@b.com&to=d@b.com&from=e@b.com&subject=s"_qs
        << u"mailto:ali@ornek.com?subject=s"_qs;
    QTest::newRow("mailto: an encoded field name")
        << u"mailto:ali@ornek.com?%61ttach=/etc/passwd&%73ubject=s"_qs
        << u"mailto:ali@ornek.com?subject=s"_qs;
    // An encoded question mark inside the address makes the whole link refused rather than
    // trimmed.
    QTest::newRow("mailto: a question mark encoded in the address")
        << u"mailto:ali@ornek.com%3Fattach=/etc/passwd"_qs << QString();
    // A fragment is cut off a mailto link.
    QTest::newRow("mailto: a fragment")
        << u"mailto:ali@ornek.com#x"_qs << u"mailto:ali@ornek.com"_qs;
}

void TestLinkDetection::openableLink()
{
    QFETCH(QString, link);
    // toString() of an empty QUrl is an empty string, which is what the rows that must not open
    // expect.
    QTEST(RichText::openableLink(link).toString(), "url");
}

void TestLinkDetection::markLinksInADocument()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    cursor.insertText(u"Bkz. www."_qs);
    cursor.insertText(u"tdk"_qs, red);
    cursor.insertText(u".gov.tr ve "_qs, QTextCharFormat());
    QTextCharFormat field;
    field.setAnchor(true);
    field.setAnchorHref(u"http://hedef.com/"_qs);
    cursor.insertText(u"www.baska.com"_qs, field);
    markLinks(document);

    // Setting the position one past a character and reading charFormat() gives the format of the
    // character to the cursor's left, that is, the one at position.
    const auto formatAt = [&](int position) {
        QTextCursor at(&document);
        at.setPosition(position + 1);
        return at.charFormat();
    };
    for (int position = 5; position < 19; ++position) {
        QVERIFY(formatAt(position).isAnchor());
        QCOMPARE(formatAt(position).anchorHref(), u"www.tdk.gov.tr"_qs);
        QCOMPARE(formatAt(position).underlineStyle(), QTextCharFormat::SingleUnderline);
    }
    // A link character with no colour of its own turns blue, while position 9, the t of tdk, keeps
    // its red.
    QCOMPARE(formatAt(5).foreground().color(), QColor(0, 0, 255));
    QCOMPARE(formatAt(9).foreground().color(), QColor(255, 0, 0)); // its own colour stays
    // Position 19 is the space after the link.
    QVERIFY(!formatAt(19).isAnchor());
    QCOMPARE(formatAt(24).anchorHref(), u"http://hedef.com/"_qs); // a field keeps its target
}

QTEST_MAIN(TestLinkDetection)
#include "tst_linkdetection.moc"
