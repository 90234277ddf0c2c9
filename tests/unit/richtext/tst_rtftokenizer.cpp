/*
 * Checks the RTF tokenizer by turning its token stream into readable strings and comparing them
 * with expected lists. `describe` gives one line per token kind, and `tokens` pulls tokens until
 * `End`. The slots check ordinary tokens, splitting of long text runs, raw reading of `\bin` data
 * and skipping a group.
 */
#include "richtext/RtfTokenizer.h"

#include <QtTest>

using namespace RichText;

namespace {

QString describe(const RtfToken& token)
{
    // The token's text is a view into the input, copied here as Latin-1 so each byte stays one
    // character.
    const QString text = QString::fromLatin1(token.text.data(), qsizetype(token.text.size()));
    switch (token.kind) {
    case RtfToken::Kind::End:
        return u"end"_qs;
    case RtfToken::Kind::GroupOpen:
        return u"{"_qs;
    case RtfToken::Kind::GroupClose:
        return u"}"_qs;
    case RtfToken::Kind::Word:
        // A control word with a parameter prints as "\name=value", one without as "\name", so an
        // explicit zero stays distinguishable.
        return token.hasParameter ? u"\\%1=%2"_qs.arg(text).arg(token.parameter) : u"\\"_qs + text;
    case RtfToken::Kind::Symbol:
        return u"symbol "_qs + QLatin1Char(token.symbol);
    case RtfToken::Kind::Hex:
        return u"hex %1"_qs.arg(token.byte, 2, 16, QLatin1Char('0'));
    case RtfToken::Kind::Text:
        return u"text "_qs + text;
    case RtfToken::Kind::Tab:
        return u"tab"_qs;
    }
    // Reached only if the kind holds a value outside the enumerators.
    return {};
}

QStringList tokens(const QByteArray& data)
{
    RtfTokenizer tokenizer({data.constData(), std::size_t(data.size())});
    QStringList out;
    // `End` is never added to the list, so empty input gives an empty list.
    for (;;) {
        const RtfToken token = tokenizer.next();
        if (token.kind == RtfToken::Kind::End)
            return out;
        out.append(describe(token));
    }
}

} // namespace

class TestRtfTokenizer : public QObject {
    Q_OBJECT
private slots:
    void tokens_data();
    void tokens();
    void longTextRuns_data();
    void longTextRuns();
    void binaryData();
    void skipGroup();
};

void TestRtfTokenizer::tokens_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("group, word, text")
        << QByteArray("{\\rtf1 abc}") << QStringList{"{", "\\rtf=1", "text abc", "}"};
    // One space after a parameter is eaten as its delimiter. The second of the two spaces remains
    // as text, giving " x".
    QTest::newRow("parameters and their space")
        << QByteArray("\\b0\\i-5  x\\par") << QStringList{"\\b=0", "\\i=-5", "text  x", "\\par"};
    // Only two hex digits complete an escape. "zz" and a single "4" leave a bare apostrophe symbol
    // followed by ordinary text.
    QTest::newRow("hex escapes") << QByteArray("\\'e7\\'E7\\'zz\\'4")
                                 << QStringList{"hex e7",  "hex e7",   "symbol '",
                                                "text zz", "symbol '", "text 4"};
    // Raw CR and LF produce no token and split the text, a raw tab becomes a tab token, and the
    // byte 0x01 produces nothing.
    QTest::newRow("raw line ends and tabs")
        << QByteArray("a\r\nb\tc\x01") << QStringList{"text a", "text b", "tab", "text c"};
    QTest::newRow("symbols") << QByteArray("\\\\\\{\\}\\~\\*\\-5")
                             << QStringList{"symbol \\", "symbol {", "symbol }", "symbol ~",
                                            "symbol *",  "symbol -", "text 5"};
    QTest::newRow("backslash before a line end")
        << QByteArray("\\\nx") << QStringList{"symbol \n", "text x"};
    // Parameters beyond the 32-bit range clamp to the largest and smallest int rather than
    // wrapping.
    QTest::newRow("numbers beyond 32 bits") << QByteArray("\\fs99999999999 \\u-99999999999")
                                            << QStringList{"\\fs=2147483647", "\\u=-2147483648"};
    QTest::newRow("a zero byte ends the data") << QByteArray("a\0b", 3) << QStringList{"text a"};
    QTest::newRow("backslash at the end") << QByteArray("a\\") << QStringList{"text a"};
    // A 36-letter control word is kept whole, not cut at some length.
    QTest::newRow("long word") << QByteArray("\\abcdefghijklmnopqrstuvwxyzabcdefghij1")
                               << QStringList{"\\abcdefghijklmnopqrstuvwxyzabcdefghij=1"};
}

void TestRtfTokenizer::tokens()
{
    QFETCH(QByteArray, data);
    QTEST(::tokens(data), "expected");
}

void TestRtfTokenizer::longTextRuns_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<qsizetype>>("runs");

    // `MaxTextRun` is the tokenizer's own limit, so the rows follow it if it changes.
    const qsizetype max = RtfTokenizer::MaxTextRun;
    QTest::newRow("at the limit") << QByteArray(max, 'a') << QList<qsizetype>{max};
    QTest::newRow("just past the limit") << QByteArray(max + 1, 'a') << QList<qsizetype>{max, 1};
    QTest::newRow("three parts") << QByteArray(2 * max + 5, 'a') << QList<qsizetype>{max, max, 5};
    // Byte max-1 is the lead byte 0xC3. Splitting at max would cut the character, so the first run
    // ends before it and the last three bytes form the second run.
    QTest::newRow("a two-byte character at the limit") << QByteArray(max - 1, 'a') + "\xc3\xa7"
                                                                                     "b"
                                                       << QList<qsizetype>{max - 1, 3};
    QTest::newRow("a four-byte character at the limit")
        << QByteArray(max - 2, 'a') + "\xf0\x9f\x98\x80" << QList<qsizetype>{max - 2, 4};
    // Continuation bytes with no lead byte move the split back at most three bytes: max-3, then
    // the remaining 13.
    QTest::newRow("continuation bytes alone")
        << QByteArray(max + 10, '\x80') << QList<qsizetype>{max - 3, 13};
    // The brace ends the first run at 10 bytes, so the following run of exactly max bytes stays
    // whole.
    QTest::newRow("markup ends a run first")
        << QByteArray(10, 'a') + "}" + QByteArray(max, 'a') << QList<qsizetype>{10, max};
}

// A long run of text comes in parts of at most MaxTextRun bytes, none beginning inside a UTF-8
// character, together the whole run.
void TestRtfTokenizer::longTextRuns()
{
    QFETCH(QByteArray, data);
    RtfTokenizer tokenizer({data.constData(), std::size_t(data.size())});
    QList<qsizetype> runs;
    // Non-text tokens are skipped; only the lengths of text tokens are collected.
    for (RtfToken token = tokenizer.next(); token.kind != RtfToken::Kind::End;
         token = tokenizer.next()) {
        if (token.kind == RtfToken::Kind::Text)
            runs.append(qsizetype(token.text.size()));
    }
    QTEST(runs, "runs");
}

void TestRtfTokenizer::binaryData()
{
    const QByteArray data("\\bin3 {}\\x\\bin99 ab");
    RtfTokenizer tokenizer({data.constData(), std::size_t(data.size())});
    // After the `\bin3` word and its delimiter space, `takeBinary` hands back the next three raw
    // bytes. The braces and backslash inside are never tokenized.
    QCOMPARE(describe(tokenizer.next()), u"\\bin=3"_qs);
    QCOMPARE(tokenizer.takeBinary(3), std::string_view("{}\\"));
    QCOMPARE(describe(tokenizer.next()), u"text x"_qs);
    QCOMPARE(describe(tokenizer.next()), u"\\bin=99"_qs);
    // Asking for more bytes than remain gives what is left, here "ab", and the stream then ends.
    QCOMPARE(tokenizer.takeBinary(99), std::string_view("ab"));
    QCOMPARE(tokenizer.next().kind, RtfToken::Kind::End);
}

void TestRtfTokenizer::skipGroup()
{
    // The escaped brace doesn't count, `\bin2` hides "}}", the next brace closes the inner group
    // and the one after "c" closes the current group, so "d" comes next.
    const QByteArray data("a{b\\}\\bin2 }}}c}d");
    RtfTokenizer tokenizer({data.constData(), std::size_t(data.size())});
    QVERIFY(tokenizer.skipGroup());
    QCOMPARE(describe(tokenizer.next()), u"text d"_qs);

    const QByteArray open("a{b");
    RtfTokenizer unterminated({open.constData(), std::size_t(open.size())});
    // With no closing brace `skipGroup` reports false and has consumed the rest of the input.
    QVERIFY(!unterminated.skipGroup());
    QCOMPARE(unterminated.next().kind, RtfToken::Kind::End);
}

// The tokenizer needs no Qt application object, so the test runs without one.
QTEST_APPLESS_MAIN(TestRtfTokenizer)
#include "tst_rtftokenizer.moc"
