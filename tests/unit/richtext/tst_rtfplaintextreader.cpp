/*
 * Checks that an RtfPlainTextReader used for many documents in a row gives each one the same
 * acceptance and text as the one-shot appendRtfPlainText, in both raw-byte readings. Each test
 * builds a list of documents and passes it to compareInTurn with one long-lived reader. Some tests
 * then check the header bytes the reader kept from the last document. The documents come from
 * hand-written rows, the shared fixtures, the corpus files and the English-Turkish dictd sample,
 * with other documents mixed in so that a kept header must be dropped and built again.
 */
#include "programs/dictd/Dictd.h"
#include "programs/sampledb/Headwords.h"
#include "programs/sampledb/RtfWriter.h"
#include "richtext/RtfPlainText.h"
#include "tests/support/OutsideData.h"
#include "tests/unit/richtext/RtfCorpus.h"
#include "tests/unit/richtext/RtfFixtures.h"

#include <QDir>
#include <QtTest>

using namespace RichText;
using RawBytes = RtfReader::RawBytes;

// A reader that reads documents in turn must tell what a fresh reader tells of each document,
// whatever came before it.

namespace {

// Every test loops over this array, so each case is checked twice: once with raw bytes read as the
// code page and once as UTF-8.
constexpr RawBytes BothReadings[] = {RawBytes::CodePage, RawBytes::Utf8};

// Copies the viewed bytes into a QByteArray, so that kept headers can be compared with QTEST and
// QCOMPARE.
QByteArray bytes(std::string_view view)
{
    return QByteArray(view.data(), qsizetype(view.size()));
}

const char* nameOf(RawBytes rawBytes)
{
    return rawBytes == RawBytes::Utf8 ? "UTF-8" : "code page";
}

// Reads the documents in turn with one reader, each also with a fresh one, and compares.
void compareInTurn(RtfPlainTextReader& reader, const QList<QByteArray>& documents,
                   RawBytes rawBytes)
{
    for (qsizetype i = 0; i < documents.size(); ++i) {
        const std::string_view data = RtfFixtures::view(documents[i]);
        // Both results start from the same text, so the check also covers that append adds to what
        // is already there rather than replacing it.
        std::u16string fresh = u"before ";
        std::u16string inTurn = fresh;
        // The one-shot function stands for a fresh reader: it has seen nothing before this
        // document.
        const bool freshAccepted = appendRtfPlainText(data, rawBytes, fresh);
        const bool accepted = reader.append(data, rawBytes, inTurn);
        if (accepted == freshAccepted && inTurn == fresh)
            continue; // the message below is made only for a difference: there are many documents
        // Only the first 200 bytes of the document go into the message, which keeps it readable
        // for long corpus files.
        const QByteArray where = "document " + QByteArray::number(i) + " read as " +
                                 nameOf(rawBytes) + ": " + documents[i].left(200);
        // A failed QVERIFY2 returns from this helper only, so the calling test still goes on to
        // its own checks.
        QVERIFY2(accepted == freshAccepted, where.constData());
        QVERIFY2(inTurn == fresh, where.constData());
    }
}

// The English-Turkish descriptions of the sample database, as its builder writes them.
QList<QByteArray> sampleDescriptions()
{
    // The sample is read from the system's dictd folder; sampleDescriptionsInTurn checks that the
    // data is there before calling this.
    const QString folder = QStringLiteral("/usr/share/dictd");
    const QString base = QDir(folder).filePath(QStringLiteral("freedict-eng-tur"));
    QList<QByteArray> descriptions;
    for (const Dictd::Entry& entry :
         Dictd::read(base + QStringLiteral(".index"), base + QStringLiteral(".dict.dz"))) {
        const Dictd::Definition definition =
            Dictd::parseDefinition(entry.headword, entry.definition);
        // The headword is mended as the sample's builder does, and the RTF is stored as UTF-8,
        // which is why these documents are read only with RawBytes::Utf8.
        descriptions.append(Rtf::document(SampleDb::mendHeadword(definition.headword).text,
                                          definition.lines, definition.pronunciation)
                                .toUtf8());
    }
    return descriptions;
}

// The header the sample documents share, as the last check of sampleDescriptionsInTurn expects;
// several rows of documentsInTurn put their bodies after it.
const QByteArray Header = "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset162 "
                          "Tahoma;}}{\\colortbl;\\red0\\green0\\blue128;}";

} // namespace

class TestRtfPlainTextReader : public QObject {
    Q_OBJECT
private slots:
    void documentsInTurn_data();
    void documentsInTurn();
    void fixturesAndCorpusInTurn_data();
    void fixturesAndCorpusInTurn();
    void sampleDescriptionsInTurn();
};

void TestRtfPlainTextReader::documentsInTurn_data()
{
    // Each row is a list of documents read in order by one reader.
    QTest::addColumn<QList<QByteArray>>("documents");
    // What the reader keeps after the last document, to go on from in the next.
    QTest::addColumn<QByteArray>("kept");

    // Differs from Header only in the \fcharset of font 0 (204 instead of 162), so \'fd must
    // decode by whichever header the current document has.
    const QByteArray cyrillic =
        "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 "
        "Tahoma;}}{\\colortbl;\\red0\\green0\\blue128;}";
    // The bodies include none at all, an unclosed document, a cut \' escape and a body with its
    // own font table; after all of them the reader must still keep Header.
    QTest::newRow("one header, bodies of every kind")
        << QList<QByteArray>{Header + "\\f0\\fs20 \\cf1\\b kit\\b0 ap\\par\n1. \\'fe\\'fd\\par\n}",
                             Header + "\\viewkind4\\uc1\\pard\\f0 \\u287?\\u305?da\\par}",
                             Header + "}",
                             Header,
                             Header + "\\'",
                             Header + "{\\fonttbl{\\f0\\fcharset204 X;}}\\f0 \\'fd}",
                             Header + "\\f0 \\'fd}"}
        << Header;
    QTest::newRow("a header that differs by one byte decodes in its own code page")
        << QList<QByteArray>{Header + "\\f0 \\'fd\\par}", cyrillic + "\\f0 \\'fd\\par}",
                             Header + "\\f0 \\'fd\\par}", cyrillic + "\\f0 \\'fd\\par}"}
        << cyrillic;
    // The kept bytes run through whichever table comes last, here the font table after the colour
    // table, since \'e1 and \'e2 need its \fcharset.
    QTest::newRow("a font table after the colour table is kept with it")
        << QList<QByteArray>{"{\\rtf1{\\colortbl;\\red1;}{\\fonttbl{\\f0\\fcharset161 G;}}\\'e1}",
                             "{\\rtf1{\\colortbl;\\red1;}{\\fonttbl{\\f0\\fcharset161 G;}}\\'e2}"}
        << QByteArray("{\\rtf1{\\colortbl;\\red1;}{\\fonttbl{\\f0\\fcharset161 G;}}");
    // The third document adds a second font table after the shared start; the fourth must decode
    // \'e0 without it, and its kept bytes end after the one font table it has.
    QTest::newRow("a header that the next document continues")
        << QList<QByteArray>{"{\\rtf1{\\fonttbl{\\f0 A;}}x}", "{\\rtf1{\\fonttbl{\\f0 A;}}}",
                             "{\\rtf1{\\fonttbl{\\f0 A;}}{\\fonttbl{\\f0\\fcharset204 B;}}\\'e0}",
                             "{\\rtf1{\\fonttbl{\\f0 A;}}\\'e0}"}
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 A;}}");
    // The expected kept bytes end after the hidden escaped brace, before the \v0 that shows text
    // again.
    QTest::newRow("skipped groups and hidden text before the first shown")
        << QList<QByteArray>{Header + "{\\*\\generator Msftedit;}\\v\\}\\v0 a}",
                             Header + "{\\*\\generator Msftedit;}\\v\\}\\v0 b}"}
        << QByteArray(Header + "{\\*\\generator Msftedit;}\\v\\}");
    // Once text is shown, a font table that comes later is not part of the header, so the kept
    // bytes are empty.
    QTest::newRow("text shown before a table is not kept")
        << QList<QByteArray>{"{\\rtf1 a{\\fonttbl{\\f0\\fcharset204 B;}}\\'e0}",
                             "{\\rtf1 a{\\fonttbl{\\f0\\fcharset204 B;}}\\'e0}"}
        << QByteArray();
    QTest::newRow("a field result before anything is not kept")
        << QList<QByteArray>{"{\\rtf1{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt }}b}",
                             "{\\rtf1{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt }}c}"}
        << QByteArray();
    // Every document ends on a \' byte in this double-byte font; no such byte may carry over and
    // pair with the first byte of the next document.
    QTest::newRow("a double-byte font leaves no byte behind")
        << QList<QByteArray>{"{\\rtf1{\\fonttbl{\\f0\\fcharset128 M\\'82;}}\\f0\\'82}",
                             "{\\rtf1{\\fonttbl{\\f0\\fcharset128 M\\'82;}}\\f0\\'a0}",
                             "{\\rtf1{\\fonttbl{\\f0\\fcharset128 M;}}\\f0\\'82}",
                             "{\\rtf1{\\fonttbl{\\f0\\fcharset128 M;}}\\f0\\'a0 a}",
                             "{\\rtf1{\\fonttbl{\\f0\\fcharset128 M;}}\\f0\\'82\\'a0\\'82}"}
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset128 M;}}");
    // \bin3 takes the three braces after it as data, so they close no group; the fourth brace ends
    // the skipped group.
    QTest::newRow("binary data and an ANSI group with its Unicode one in the header")
        << QList<QByteArray>{"{\\rtf1{\\*\\x\\bin3 }}}}{\\upr{a}{\\*\\ud\\fs20}}\\u305?z}",
                             "{\\rtf1{\\*\\x\\bin3 }}}}{\\upr{a}{\\*\\ud\\fs20}}\\u305?y}",
                             "{\\rtf1{\\*\\x\\bin3 }}}}{\\upr{a}{\\*\\ud\\fs20}}}"}
        << QByteArray("{\\rtf1{\\*\\x\\bin3 }}}}{\\upr{a}{\\*\\ud\\fs20}}");
    QTest::newRow("a document that is all ANSI and Unicode groups")
        << QList<QByteArray>{"{\\rtf1\\upr{\\*\\ud{\\fonttbl{\\f0\\fcharset204 B;}}}\\'e0}",
                             "{\\rtf1\\upr{\\*\\ud{\\fonttbl{\\f0\\fcharset204 B;}}}{a}\\'e1}"}
        << QByteArray("{\\rtf1\\upr{\\*\\ud{\\fonttbl{\\f0\\fcharset204 B;}}}");
    // MaxHeaderKeeps skipped groups after the opening; the first two documents add one more, and
    // the kept bytes stop at the limit.
    const QByteArray groups =
        "{\\rtf1" + QByteArray("{\\*\\x}").repeated(RtfReader::MaxHeaderKeeps);
    QTest::newRow("many groups before the first shown: as many as are kept")
        << QList<QByteArray>{groups + "{\\*\\x}a}", groups + "{\\*\\x}b}", groups + "c}"} << groups;
    // mid(6) drops the leading "{\rtf1", so each document has one short skipped group and then a
    // group longer than MaxHeaderBytes; only the short group is kept.
    const QByteArray longHeader =
        "{\\rtf1{\\*\\x " + QByteArray(RtfReader::MaxHeaderBytes, 'a') + "}";
    QTest::newRow("a header too long to keep")
        << QList<QByteArray>{"{\\rtf1{\\*\\x}" + longHeader.mid(6) + "a}",
                             "{\\rtf1{\\*\\x}" + longHeader.mid(6) + "b}"}
        << QByteArray("{\\rtf1{\\*\\x}");
    // Between the Header documents come "kitap", which is not RTF, and a body nested 300 groups
    // deep; each Header document must still read as it would alone.
    QTest::newRow("refused and plain documents between")
        << QList<QByteArray>{Header + "a}", "kitap", Header + "b}",
                             Header + QByteArray(300, '{') + "c" + QByteArray(300, '}'),
                             Header + "d}"}
        << Header;
    QTest::newRow("a hidden Unicode character and the fallback length in the header")
        << QList<QByteArray>{"{\\rtf1\\uc3{\\v\\u305 abc}{\\fonttbl{\\f0 A;}}abc}",
                             "{\\rtf1\\uc3{\\v\\u305 abc}{\\fonttbl{\\f0 A;}}\\u305 abcd}"}
        << QByteArray("{\\rtf1\\uc3{\\v\\u305 abc}{\\fonttbl{\\f0 A;}}");
}

void TestRtfPlainTextReader::documentsInTurn()
{
    QFETCH(QList<QByteArray>, documents);
    // A new reader for each reading, so bytes kept in the code-page pass cannot reach the UTF-8
    // pass.
    for (const RawBytes rawBytes : BothReadings) {
        RtfPlainTextReader reader;
        compareInTurn(reader, documents, rawBytes);
        // keptHeader is asked for the same reading the documents were read with.
        QTEST(bytes(reader.keptHeader(rawBytes)), "kept");
    }
}

void TestRtfPlainTextReader::fixturesAndCorpusInTurn_data()
{
    QTest::addColumn<int>("reading");
    // The reading is stored as an int and cast back to RawBytes in the test slot.
    for (const RawBytes rawBytes : BothReadings)
        QTest::newRow(nameOf(rawBytes)) << int(rawBytes);
}

void TestRtfPlainTextReader::fixturesAndCorpusInTurn()
{
    QFETCH(int, reading);
    QList<QByteArray> documents;
    for (const RtfFixtures::Fixture& fixture : RtfFixtures::all())
        documents << fixture.rtf << RtfFixtures::document("x}") << fixture.rtf;
    for (const QString& file : RtfCorpus::files()) {
        const QByteArray rtf = RtfCorpus::contents(file);
        // Each file again, and cut at every tenth of its length after the first reading.
        documents << rtf << rtf;
        // For a 1000-byte file the cuts are 100, 200, … 900 bytes long, each ending partway
        // through the document.
        for (int tenth = 1; tenth < 10; ++tenth)
            documents << rtf.left(rtf.size() * tenth / 10);
    }
    // One reader reads the whole list, so every fixture and file follows whatever came before it.
    RtfPlainTextReader reader;
    compareInTurn(reader, documents, RawBytes(reading));
}

void TestRtfPlainTextReader::sampleDescriptionsInTurn()
{
    // Without the installed data the test stops here with the FreeDictMissing message.
    QVERIFY2(OutsideData::hasFreeDict(QStringLiteral("/usr/share/dictd")),
             OutsideData::FreeDictMissing);
    QList<QByteArray> documents = sampleDescriptions();
    // The count guards against a sample that was found but read only in part.
    QVERIFY(documents.size() > 30000);
    // Now and then a document with another header, after which the sample's comes back.
    for (qsizetype i = 997; i < documents.size(); i += 1000)
        documents.insert(i, RtfFixtures::named("symbol font"));
    RtfPlainTextReader reader;
    compareInTurn(reader, documents, RawBytes::Utf8);
    // After the last sample document the kept header is the sample's Header again, not the one
    // from the symbol font fixture.
    QCOMPARE(bytes(reader.keptHeader(RawBytes::Utf8)), Header);
}

QTEST_GUILESS_MAIN(TestRtfPlainTextReader)
#include "tst_rtfplaintextreader.moc"
