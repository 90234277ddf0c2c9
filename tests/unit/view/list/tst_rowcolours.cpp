#include "richtext/ReadableColour.h"
#include "tests/support/DarkPalette.h"
#include "view/list/RowColours.h"

#include <QtTest>

#include <utility>

class TestRowColours : public QObject {
    Q_OBJECT
private slots:
    void rowColours_data();
    void rowColours();
};

void TestRowColours::rowColours_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("focused");
    QPalette light;
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    light.setColor(QPalette::WindowText, Qt::black);
    light.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    light.setColor(QPalette::HighlightedText, Qt::white);
    // A dark palette whose light colour is white, as some themes leave it.
    QPalette whiteLight = darkPalette();
    whiteLight.setColor(QPalette::Light, Qt::white);
    // A highlight too light for white text.
    QPalette paleHighlight = light;
    paleHighlight.setColor(QPalette::Highlight, QColor(0xa0, 0xd0, 0xff));
    // A highlight that white text reads on.
    QPalette deepHighlight = light;
    deepHighlight.setColor(QPalette::Highlight, QColor(0x00, 0x56, 0x9c));
    const std::pair<const char*, QPalette> palettes[] = {{"light", light},
                                                         {"deep highlight", deepHighlight},
                                                         {"dark", darkPalette()},
                                                         {"dark, white light", whiteLight},
                                                         {"pale highlight", paleHighlight}};
    for (const auto& [name, palette] : palettes) {
        QTest::addRow("%s, other row", name) << palette << false << true;
        QTest::addRow("%s, current row", name) << palette << true << false;
        QTest::addRow("%s, current row with the focus", name) << palette << true << true;
    }
}

// Texts read on their background, lines show on the rows without glaring, and only the current
// row of a focused list has the focus mark, which shows on the highlight.
void TestRowColours::rowColours()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, selected);
    QFETCH(bool, focused);
    const RowColours colours = ::rowColours(palette, selected, focused);
    const QColor base = palette.color(QPalette::Base);
    QCOMPARE(colours.fill.has_value(), selected);
    const QColor background = selected ? *colours.fill : base;
    QCOMPARE(colours.headword,
             palette.color(selected ? QPalette::HighlightedText : QPalette::WindowText));
    QVERIFY(RichText::contrastRatio(colours.headword, background) >= RichText::ReadableContrast);
    // A highlight that its text reads on stays as the palette gives it.
    const QColor highlight = palette.color(QPalette::Highlight);
    if (selected && RichText::contrastRatio(colours.headword, highlight) >= 4.5)
        QCOMPARE(*colours.fill, highlight);
    if (!selected)
        QVERIFY(RichText::contrastRatio(colours.dictionary, base) >= RichText::ReadableContrast);
    const double below = RichText::contrastRatio(colours.lineBelow, base);
    QVERIFY2(below > 1.1 && below < 1.6, qPrintable(QString::number(below)));
    if (base == Qt::white)
        QCOMPARE(colours.lineBelow, QColor(230, 230, 230));
    if (colours.lineAbove)
        QVERIFY(RichText::contrastRatio(*colours.lineAbove, base) < 2.5);
    QCOMPARE(colours.focusMark.has_value(), selected && focused);
    if (colours.focusMark)
        QVERIFY(RichText::contrastRatio(*colours.focusMark, background) >= RichText::MarkContrast);
}

QTEST_MAIN(TestRowColours)
#include "tst_rowcolours.moc"
