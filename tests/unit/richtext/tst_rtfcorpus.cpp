/*
 * Runs the readers over a folder of real-world RTF files located through RtfCorpus, skipping every
 * test when that folder is absent. Each file must load in the right format, give the same text
 * through loadDescription with no bound as through descriptionPlainText, and keep its text through
 * writeRtf and readRtf. Where a reference text file with a .lo.txt name exists, the loaded text is
 * compared with it after simplified(), and files listed in KnownDifferences are expected to fail
 * for the reason given.
 */
#include "richtext/Description.h"
#include "richtext/DocumentText.h"
#include "richtext/RtfDocumentBuilder.h"
#include "richtext/RtfDocumentWriter.h"
#include "tests/unit/richtext/RtfCorpus.h"

#include <QFile>
#include <QFont>
#include <QTextDocument>
#include <QVariant>
#include <QtTest>

using namespace RichText;

namespace {

using RtfCorpus::contents;

// Where the text differs from LibreOffice's, and why.
const QHash<QString, const char*> KnownDifferences = {
    {u"pandoc/list_simple.rtf"_qs,
     "the sub-item's \\listtext marker is U+2043 as TextEdit wrote it; LibreOffice draws U+25E6 "
     "from the list table"},
    {u"pandoc/table_nested_malformed_itap.rtf"_qs,
     "LibreOffice gives no text for this malformed nested table; the reader shows its cells"},
    {u"rtfjs/sample.rtf"_qs,
     "hidden text (\\v) is not shown, nor the footnote number (\\chftn) of a footnote that is "
     "left out; LibreOffice's text keeps both"},
    {u"rtfpipe/Issue34.rtf"_qs,
     "three names lie inside {\\*\\nesttableprops}, an ignorable destination that holds row "
     "properties in well-formed RTF; LibreOffice reads them"},
    {u"rtfpipe/Test01.rtf"_qs,
     "Symbol font letters are Greek (U+03B1...) here and private-use (U+F061...) in LibreOffice; "
     "\\upr shows only its \\ud text here, both versions in LibreOffice"},
    {u"tika/testRTFInvalidUnicode.rtf"_qs,
     "unpaired surrogates become U+FFFD here and \"?\" in LibreOffice"},
    {u"tika/testRTFListLibreOffice.rtf"_qs,
     "the \\listtext bullet is byte 0x96 in a font of character set 128 (Shift-JIS), where it is "
     "no character (U+FFFD); LibreOffice takes the bullet from its list table"},
    {u"tika/testRTFListMicrosoftWord.rtf"_qs,
     "the \\listtext bullets are byte 0x96 in OpenSymbol of character set 0, an en dash in code "
     "page 1252; LibreOffice takes the bullet from its list table"},
    {u"tika/testRTFVarious.rtf"_qs,
     "the footnote number (\\chftn) of a footnote that is left out is not shown; LibreOffice "
     "gives it"},
};

} // namespace

class TestRtfCorpus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyFileLoads_data();
    void everyFileLoads();
    void textMatchesLibreOffice_data();
    void textMatchesLibreOffice();
    void extractionEqualsDocumentText_data();
    void extractionEqualsDocumentText();
    void roundTripKeepsText_data();
    void roundTripKeepsText();

private:
    void addFiles();
};

void TestRtfCorpus::initTestCase()
{
    // QSKIP in initTestCase skips the whole test case, with missing() as the message.
    if (RtfCorpus::folder().isEmpty())
        QSKIP(RtfCorpus::missing().constData());
    // A folder with fewer than 60 files fails here instead of passing on a handful of rows.
    QVERIFY(RtfCorpus::files().size() >= 60);
}

void TestRtfCorpus::addFiles()
{
    // Shared by three data functions: one row per corpus file, named after its path.
    QTest::addColumn<QString>("file");
    for (const QString& file : RtfCorpus::files())
        QTest::newRow(qPrintable(file)) << file;
}

void TestRtfCorpus::everyFileLoads_data()
{
    addFiles();
}

// Files that begin as RTF load as RTF, malformed ones included; the rest as plain text.
void TestRtfCorpus::everyFileLoads()
{
    QFETCH(QString, file);
    const QByteArray bytes = contents(file);
    QTextDocument document;
    const DescriptionFormat format = loadDescription(document, bytes, QFont(u"Tahoma"_qs));
    // The expected format follows only from the first five bytes.
    QCOMPARE(format,
             bytes.startsWith("{\\rtf") ? DescriptionFormat::Rtf : DescriptionFormat::PlainText);
}

void TestRtfCorpus::textMatchesLibreOffice_data()
{
    QTest::addColumn<QString>("file");
    for (const QString& file : RtfCorpus::files()) {
        // chopped(4) drops the .rtf extension; a file with no reference text gets no row.
        if (QFile::exists(RtfCorpus::folder() + u'/' + file.chopped(4) + u".lo.txt"_qs))
            QTest::newRow(qPrintable(file)) << file;
    }
}

// The oracle is LibreOffice's text of each file; white space is normalised on both sides.
void TestRtfCorpus::textMatchesLibreOffice()
{
    QFETCH(QString, file);
    QTextDocument document;
    loadDescription(document, contents(file), QFont(u"Tahoma"_qs));
    QString expected = QString::fromUtf8(contents(file.chopped(4) + u".lo.txt"_qs));
    // A leading byte order mark would otherwise become a character of the expected text.
    if (expected.startsWith(QChar::ByteOrderMark))
        expected.remove(0, 1);
    // Continue lets the test go on after the expected failure, and a file that unexpectedly
    // matches is reported as an unexpected pass.
    if (const char* reason = KnownDifferences.value(file))
        QEXPECT_FAIL("", reason, Continue);
    // simplified() trims both ends and collapses each run of white space to one space, on both
    // sides.
    QCOMPARE(documentPlainText(document).simplified(), expected.simplified());
}

void TestRtfCorpus::extractionEqualsDocumentText_data()
{
    addFiles();
}

void TestRtfCorpus::extractionEqualsDocumentText()
{
    QFETCH(QString, file);
    const QByteArray bytes = contents(file);
    QTextDocument document;
    // With ShownBound::none() passed, the loaded document must give exactly the text that
    // descriptionPlainText takes from the raw bytes.
    loadDescription(document, bytes, QFont(u"Tahoma"_qs), ShownBound::none());
    QCOMPARE(descriptionPlainText(bytes), documentPlainText(document));
}

void TestRtfCorpus::roundTripKeepsText_data()
{
    addFiles();
}

void TestRtfCorpus::roundTripKeepsText()
{
    QFETCH(QString, file);
    QTextDocument document;
    loadDescription(document, contents(file), QFont(u"Tahoma"_qs));
    // The document is written back to RTF and read into a fresh one; readRtf must accept it, and
    // the plain text must match the first load.
    const QByteArray rtf = writeRtf(document);
    QTextDocument again;
    QVERIFY(readRtf(again, {rtf.constData(), static_cast<std::size_t>(rtf.size())}));
    QCOMPARE(documentPlainText(again), documentPlainText(document));
}

QTEST_MAIN(TestRtfCorpus)
#include "tst_rtfcorpus.moc"
