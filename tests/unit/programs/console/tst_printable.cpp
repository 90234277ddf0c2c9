/*
 * Table-driven test of Console::printable: each row pairs raw text with its expected printed form.
 * The rows cover C0 controls, ESC sequences, C1 controls, characters just outside the C1 range,
 * and a surrogate pair on either side of an ESC.
 */
#include "programs/console/Printable.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestPrintable : public QObject {
    Q_OBJECT

private slots:
    void printable_data();
    void printable();
};

void TestPrintable::printable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("printed");
    QTest::newRow("plain Turkish") << u"çiçek ağacı İğdır"_s << u"çiçek ağacı İğdır"_s;
    // Only ESC and BEL turn into spaces; the "]0;" payload stays visible as text.
    QTest::newRow("window title: OSC ... BEL") << u"kuş\x1b]0;başlık\x07"_s << u"kuş ]0;başlık "_s;
    QTest::newRow("window title: OSC ... ST") << u"a\x1b]2;b\x1b\\c"_s << u"a ]2;b \\c"_s;
    QTest::newRow("clear screen") << u"zil\x1b[2J"_s << u"zil [2J"_s;
    QTest::newRow("C1 control sequence introducer") << u"a\u009b2Jb"_s << u"a 2Jb"_s;
    QTest::newRow("carriage return") << u"elma\rarmut"_s << u"elma armut"_s;
    // CRLF becomes two spaces, one for each control.
    QTest::newRow("line feed, tab, CRLF") << u"a\nb\tc\r\nd"_s << u"a b c  d"_s;
    QTest::newRow("zero, backspace, DEL") << u"a\0b\bc\x7f"_s << u"a b c "_s;
    QTest::newRow("next line (C1)") << u"a\u0085b"_s << u"a b"_s;
    // U+00A0 and U+00E7 lie just above the C1 range and '~' just below DEL, so all three stay.
    QTest::newRow("letters beside the C1 range") << u"\u00a0\u00e7\u007e"_s << u"\u00a0\u00e7~"_s;
    // Each emoji is a surrogate pair and must survive intact.
    QTest::newRow("emoji kept whole") << u"😀\x1b😀"_s << u"😀 😀"_s;
}

// Control characters, and only they, print as spaces, one for each: the text keeps its length.
void TestPrintable::printable()
{
    QFETCH(QString, text);
    QFETCH(QString, printed);
    QCOMPARE(Console::printable(text), printed);
}

QTEST_MAIN(TestPrintable)
#include "tst_printable.moc"
