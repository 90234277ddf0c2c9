/*
 * Builds first pages of Jet files in memory and checks how JetHeader classifies them. looksLikeJet
 * on the bytes and isJetFile on a written file must agree. problem must return nothing for a
 * readable Jet 4.0 header, and otherwise a message holding the expected reason. Plain holds the
 * header values before scrambling, file turns them into page bytes, and write saves them in a
 * temporary directory.
 */
#include "legacy/JetHeader.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cstring>

// First pages made by hand: the part that Jet scrambles is written as the scrambled form of its
// plain bytes, with the RC4 key stream of Jet's fixed key taken as a constant.
class TestJetHeader : public QObject {
    Q_OBJECT
private slots:
    void recognisesJetByItsFirstBytes_data();
    void recognisesJetByItsFirstBytes();
    void tellsWhyAFileCannotBeRead_data();
    void tellsWhyAFileCannotBeRead();
};

namespace {

// The key stream that scrambles bytes 0x18 to 0x97 of the first page.
const QByteArray keyStream =
    QByteArray::fromHex("b56f03626108c255eba96772433f009c7a9f90ff809a31c579baed30bcdfcc9d"
                        "63d9e4c37b42fb8abc4e86fbec375d449cfac65e28e613b68a6054947b36f572"
                        "dfb177f41343cfafb1333461795b92b57c2a05f17c99011b98fd124f4a946c3e"
                        "60265f95f8d089248567c61f2744d2eecf65edff07c746a178160cede92d62d4");

// Header values before scrambling, defaulting to a Jet 4.0 header of three pages with no key,
// password or date.
struct Plain {
    QByteArray magic = QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20);
    quint32 version = 1;
    quint32 databaseKey = 0;
    QByteArray password;
    double created = 0;
    qint64 length = 3 * 4096;
};

// Lays out the magic and version in clear, fills the 128 scrambled bytes at offsets measured from
// 0x18, then XORs them with the key stream. The database key sits at 0x3e, the creation date at
// 0x72, and 40 password bytes from 0x42.
QByteArray file(const Plain& plain)
{
    QByteArray page(4096, '\0');
    page.replace(0, plain.magic.size(), plain.magic);
    qToLittleEndian(plain.version, page.data() + 0x14);
    QByteArray scrambled(128, '\0');
    qToLittleEndian(plain.databaseKey, scrambled.data() + 0x3e - 0x18);
    std::memcpy(scrambled.data() + 0x72 - 0x18, &plain.created, sizeof plain.created);
    // An empty password leaves the mask of the creation date's whole days.
    quint8 mask[4];
    // The mask is the date's whole days as four little-endian bytes. A date of 0 gives a zero
    // mask, and the password bytes are then stored unchanged.
    qToLittleEndian(qint32(plain.created), mask);
    for (int i = 0; i < 40; ++i) {
        const quint8 letter = i < plain.password.size() ? quint8(plain.password[i]) : 0;
        scrambled[0x42 - 0x18 + i] = char(letter ^ mask[i % 4]);
    }
    for (int i = 0; i < 128; ++i)
        page[0x18 + i] = char(scrambled[i] ^ keyStream[i]);
    // Pages after the first are filled with 0x01 up to the length. qMax keeps the fill size from
    // going negative, and truncate shortens lengths under one page.
    QByteArray bytes = page + QByteArray(qMax<qint64>(0, plain.length - 4096), '\x01');
    bytes.truncate(plain.length);
    return bytes;
}

QString write(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("Kavrel.mdb"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    return path;
}

} // namespace

void TestJetHeader::recognisesJetByItsFirstBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("jet");
    QTest::newRow("jet") << file({}) << true;
    Plain ace;
    ace.magic = QByteArray("\x00\x01\x00\x00Standard ACE DB\x00", 20);
    // The newer magic still counts as Jet here; problem refuses it later as a newer format.
    QTest::newRow("ace") << file(ace) << true;
    QTest::newRow("sqlite") << QByteArray("SQLite format 3\0", 16) + QByteArray(100, '\0') << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("magic cut") << QByteArray("\x00\x01\x00\x00Standard Jet", 16) << false;
    Plain otherPage;
    otherPage.magic = QByteArray("\x01\x01\x00\x00Standard Jet DB\x00", 20);
    // A first byte of 1 rather than 0 is not taken as Jet, even with the right magic text.
    QTest::newRow("not page 0") << file(otherPage) << false;
}

void TestJetHeader::recognisesJetByItsFirstBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, jet);
    QCOMPARE(JetHeader::looksLikeJet(bytes), jet);
    QTemporaryDir dir;
    QCOMPARE(JetHeader::isJetFile(write(dir, bytes)), jet);
}

void TestJetHeader::tellsWhyAFileCannotBeRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");
    QTest::newRow("jet 4.0") << file({}) << QString();
    Plain created;
    created.created = 38000.75; // 2004
    QTest::newRow("jet 4.0 with a creation date") << file(created) << QString();
    Plain jet3;
    jet3.version = 0;
    QTest::newRow("jet 3") << file(jet3) << u"eski bir biçimde (Jet 3"_qs;
    Plain newer;
    newer.version = 2;
    QTest::newRow("access 2007") << file(newer) << u"daha yeni bir Access biçiminde"_qs;
    Plain ace;
    ace.magic = QByteArray("\x00\x01\x00\x00Standard ACE DB\x00", 20);
    QTest::newRow("ace") << file(ace) << u"daha yeni bir Access biçiminde"_qs;
    Plain cut;
    cut.length = 2 * 4096 + 1000;
    // 2 × 4096 + 1000 gives 9192 bytes, a third page cut partway, and the message states that
    // size.
    QTest::newRow("cut in a page") << file(cut) << u"Dosya kesik: 9192 bayt"_qs;
    Plain onePage;
    onePage.length = 4096;
    QTest::newRow("only the first page") << file(onePage) << u"Dosya kesik"_qs;
    // 300 bytes stop inside the first page, while 22 bytes stop inside the version field at 0x14
    // and earn a different message.
    QTest::newRow("first page cut") << file({}).left(300) << u"Dosya kesik"_qs;
    QTest::newRow("header cut") << file({}).left(22) << u"ilk sayfası bile tam değil"_qs;
    Plain encrypted;
    encrypted.databaseKey = 0x1234abcd;
    QTest::newRow("encrypted") << file(encrypted) << u"şifrelenmiş"_qs;
    Plain password;
    // The password is stored as two bytes per character, with the high bytes zero.
    password.password = QByteArray("k\0i\0t\0a\0p\0", 10);
    QTest::newRow("password") << file(password) << u"parolayla korunuyor"_qs;
    // The same password with a date, so its bytes are masked before scrambling and must still be
    // detected.
    password.created = 38000.75;
    QTest::newRow("password, masked by the date") << file(password) << u"parolayla korunuyor"_qs;
    QTest::newRow("sqlite") << QByteArray("SQLite format 3\0", 16) + QByteArray(4096, '\0')
                            << u"Access (Jet) veritabanı değil"_qs;
}

void TestJetHeader::tellsWhyAFileCannotBeRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString found = JetHeader::problem(write(dir, bytes));
    // An empty expectation means the header must be accepted, so the result must be exactly empty
    // rather than merely contain it.
    if (problem.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(problem), qPrintable(found));
}

QTEST_GUILESS_MAIN(TestJetHeader)
#include "tst_jetheader.moc"
