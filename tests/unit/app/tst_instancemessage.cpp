/*
 * Tests how InstanceMessage turns a StartRequest into a frame of bytes and back: a 4-byte
 * big-endian payload length, then the payload. roundTrip checks that decode gives back what encode
 * made, and layoutIsFixed compares encode with bytes built by hand. frameSize tells from partly
 * received bytes how long the whole frame will be, and the remaining slots check that decode
 * refuses broken frames. The helpers build frames by hand, so the expected bytes do not come from
 * encode itself.
 */
#include "app/InstanceMessage.h"
#include "search/WordSearch.h"

#include <QtEndian>
#include <QtTest>

using namespace Qt::StringLiterals;

// Needed so StartRequest can be a column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(StartRequest)

namespace {

// The four bytes of value, most significant first, as the frame header holds its length.
QByteArray bigEndian32(quint32 value)
{
    const quint32 stored = qToBigEndian(value);
    return QByteArray(reinterpret_cast<const char*>(&stored), sizeof stored);
}

// A 16-bit big-endian length followed by the bytes themselves, as captions and words are stored.
QByteArray text16(const QByteArray& bytes)
{
    const quint16 stored = qToBigEndian(static_cast<quint16>(bytes.size()));
    return QByteArray(reinterpret_cast<const char*>(&stored), sizeof stored) + bytes;
}

// A frame around a payload written by hand.
QByteArray frame(const QByteArray& payload)
{
    return bigEndian32(quint32(payload.size())) + payload;
}

} // namespace

// The request a later start sends to the running program, as bytes on the socket.
class TestInstanceMessage : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void layoutIsFixed();
    void frameSize_data();
    void frameSize();
    void malformedIsRefused_data();
    void malformedIsRefused();
    void everyCutFrameIsRefused();
};

void TestInstanceMessage::roundTrip_data()
{
    QTest::addColumn<StartRequest>("request");
    using A = StartRequest::Action;
    QTest::newRow("show") << StartRequest{};
    QTest::newRow("search") << StartRequest{A::Search, QString(), u"kitap"_s};
    QTest::newRow("clear") << StartRequest{A::Clear, QString(), QString()};
    QTest::newRow("dictionary and Turkish word")
        << StartRequest{A::Search, u"İngilizce - Türkçe"_s, u"ığdır şişe"_s};
    QTest::newRow("longest word of four-byte characters")
        << StartRequest{A::Search, u"Türkçe - İngilizce"_s,
                        QString(u"\U0001F600"_s).repeated(WordSearch::MaxWordLength / 2)};
}

void TestInstanceMessage::roundTrip()
{
    QFETCH(StartRequest, request);
    const QByteArray bytes = InstanceMessage::encode(request);
    QVERIFY(bytes.size() <= InstanceMessage::HeaderSize + InstanceMessage::MaxPayloadSize);
    // For a complete frame, frameSize gives its exact length.
    QCOMPARE(InstanceMessage::frameSize(bytes), bytes.size());
    const std::optional<StartRequest> decoded = InstanceMessage::decode(bytes);
    QVERIFY(decoded);
    QVERIFY(*decoded == request);
}

// What another build of the program reads: the bytes of a request, one by one.
void TestInstanceMessage::layoutIsFixed()
{
    const QByteArray bytes =
        InstanceMessage::encode({StartRequest::Action::Search, u"Lazca - Türkçe"_s, u"şu"_s});
    // The payload is two bytes, version then action as the rows of malformedIsRefused_data show,
    // followed by the caption and the word, each as text16 of its UTF-8.
    const QByteArray payload =
        QByteArray("\x01\x01", 2) + text16("Lazca - T\xc3\xbcrk\xc3\xa7\x65") + text16("\xc5\x9fu");
    QCOMPARE(bytes, frame(payload));
}

void TestInstanceMessage::frameSize_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<qsizetype>("size");
    // frameSize is 0 while fewer than four bytes have arrived, and otherwise 4 plus the length in
    // the header, even before the payload is all there: 4 + 8 = 12.
    QTest::newRow("nothing yet") << QByteArray() << qsizetype(0);
    QTest::newRow("part of the header") << QByteArray(3, '\0') << qsizetype(0);
    QTest::newRow("empty payload") << bigEndian32(0) << qsizetype(4);
    QTest::newRow("header with part of the payload") << bigEndian32(8) + "ab" << qsizetype(12);
    QTest::newRow("largest payload") << bigEndian32(InstanceMessage::MaxPayloadSize)
                                     << qsizetype(4 + InstanceMessage::MaxPayloadSize);
    // Any length above MaxPayloadSize gives -1.
    QTest::newRow("one byte too large")
        << bigEndian32(InstanceMessage::MaxPayloadSize + 1) << qsizetype(-1);
    QTest::newRow("huge") << bigEndian32(0xffffffffu) << qsizetype(-1);
    // Its first four bytes, read as a length, come far above MaxPayloadSize.
    QTest::newRow("text, not a header") << QByteArray("GET / HTTP/1.0\r\n") << qsizetype(-1);
}

void TestInstanceMessage::frameSize()
{
    QFETCH(QByteArray, received);
    QFETCH(qsizetype, size);
    QCOMPARE(InstanceMessage::frameSize(received), size);
}

void TestInstanceMessage::malformedIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The two bytes that open a search payload; noCaption is a caption of length 0.
    const QByteArray search("\x01\x01", 2);
    const QByteArray noCaption = text16({});
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("empty payload") << frame({});
    QTest::newRow("version only") << frame("\x01");
    // A different first byte (the version) or an unknown second byte (the action) is refused.
    QTest::newRow("other version") << frame(QByteArray("\x02\x01", 2) + noCaption + text16("a"));
    QTest::newRow("version zero") << frame(QByteArray("\x00\x01", 2) + noCaption + text16("a"));
    QTest::newRow("unknown action") << frame(QByteArray("\x01\x03", 2) + noCaption + text16("a"));
    QTest::newRow("word missing") << frame(search + noCaption);
    // left(3) keeps the length of 2 but only one byte of text, so the stated length runs past the
    // end.
    QTest::newRow("word length past the end") << frame(search + noCaption + text16("ab").left(3));
    QTest::newRow("byte after the word") << frame(search + noCaption + text16("a") + "x");
    // decode takes exactly one whole frame: its size must equal the header's length plus four.
    QTest::newRow("frame longer than its header says")
        << InstanceMessage::encode({StartRequest::Action::Search, QString(), u"a"_s}) + "x";
    QTest::newRow("frame shorter than its header says")
        << InstanceMessage::encode({StartRequest::Action::Search, QString(), u"a"_s}).chopped(1);
    QTest::newRow("word not UTF-8") << frame(search + noCaption + text16("\xff\xfe"));
    QTest::newRow("word with a lone surrogate")
        << frame(search + noCaption + text16("\xed\xa0\x80"));
    QTest::newRow("caption not UTF-8") << frame(search + text16("T\xfcrk") + text16("a"));
    // A caption must name a known dictionary.
    QTest::newRow("caption of no dictionary") << frame(search + text16("Klingonca") + text16("a"));
    QTest::newRow("word with a control character") << frame(search + noCaption + text16("ki\ntap"));
    // The word must already be cleaned as requestFor cleans it, and no longer than MaxWordLength.
    QTest::newRow("word with blanks around it") << frame(search + noCaption + text16(" kitap"));
    QTest::newRow("word past the word box's limit")
        << frame(search + noCaption + text16(QByteArray(WordSearch::MaxWordLength + 1, 'a')));
    QTest::newRow("oversized frame")
        << frame(search + noCaption + text16(QByteArray(InstanceMessage::MaxPayloadSize, 'a')));
}

void TestInstanceMessage::malformedIsRefused()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!InstanceMessage::decode(bytes));
}

// A frame that is cut anywhere, its header then saying how long it was, is refused whole.
void TestInstanceMessage::everyCutFrameIsRefused()
{
    const QByteArray whole =
        InstanceMessage::encode({StartRequest::Action::Search, u"İngilizce - Türkçe"_s, u"book"_s});
    // Every length from an empty payload up to one byte short of the whole; each is framed with
    // its true length, so the header is consistent while the content stops early.
    for (qsizetype cut = InstanceMessage::HeaderSize; cut < whole.size(); ++cut) {
        const QByteArray payload =
            whole.mid(InstanceMessage::HeaderSize, cut - InstanceMessage::HeaderSize);
        QVERIFY2(!InstanceMessage::decode(frame(payload)), qPrintable(QString::number(cut)));
    }
}

QTEST_GUILESS_MAIN(TestInstanceMessage)
#include "tst_instancemessage.moc"
