#include "richtext/ReadableColour.h"
#include "tests/support/DarkPalette.h"
#include "widgets/SuggestionButton.h"

#include <QtTest>

namespace {

// The pixel that stands out most from the background: the middle of a letter's stroke, drawn in
// the text's own colour.
QColor strongestInk(const QImage& picture, const QColor& background)
{
    QColor strongest = background;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (RichText::contrastRatio(pixel, background) >
                RichText::contrastRatio(strongest, background))
                strongest = pixel;
        }
    }
    return strongest;
}

} // namespace

class TestSuggestionButton : public QObject {
    Q_OBJECT
private slots:
    void wordReadsInTheLinkColour_data();
    void wordReadsInTheLinkColour();
};

void TestSuggestionButton::wordReadsInTheLinkColour_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("ownLinkColour");
    QPalette light;
    light.setColor(QPalette::Button, QColor(0xef, 0xef, 0xef));
    light.setColor(QPalette::Link, QColor(0, 0, 0xff));
    QTest::newRow("light") << light << true;
    QTest::newRow("dark") << darkPalette() << false;
}

// The word is drawn in the palette's link colour where that reads on the button's background,
// else in the nearest colour that does.
void TestSuggestionButton::wordReadsInTheLinkColour()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, ownLinkColour);
    QWidget bar;
    bar.setPalette(palette);
    auto* button = new SuggestionButton(QStringLiteral("kitaplık"), &bar);
    button->resize(button->sizeHint());
    bar.resize(200, 40);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QColor background = palette.color(QPalette::Button);
    const QColor ink = strongestInk(button->grab().toImage(), background);
    QVERIFY2(RichText::contrastRatio(ink, background) >= RichText::ReadableContrast,
             qPrintable(ink.name()));
    QCOMPARE(ink == palette.color(QPalette::Link), ownLinkColour);
}

QTEST_MAIN(TestSuggestionButton)
#include "tst_suggestionbutton.moc"
