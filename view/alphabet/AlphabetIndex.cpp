/*
 * Computes the alphabet bar's layout and hit testing. layout fits as many buttons as the height
 * holds and gives the first one the number caption. It spreads the alphabet over the rest by
 * rounding running targets, with the last button taking what remains. An empty alphabet leaves
 * only the number button.
 */
#include "view/alphabet/AlphabetIndex.h"

#include <algorithm>
#include <cmath>

namespace AlphabetIndex {

std::vector<Button> layout(const Settings& settings, QSize barSize)
{
    const int half = settings.borderWidth / 2;
    const int pitch = settings.buttonSize + settings.buttonGap;
    if (pitch <= 0)
        return {};
    // Height 200, border 4, size 16 and gap 4 give (200 - 2) / 20 = 9 buttons.
    int count = (barSize.height() - half) / pitch;
    if (count < 1)
        return {};

    const auto letterCount = int(settings.alphabet.size());
    // The number button carries no letters, so 26 letters over 9 buttons give 26 / 8 = 3.25 each.
    double perButton = double(letterCount) / (count > 1 ? count - 1 : count);
    // Fewer letters than letter buttons: one button for each letter.
    if (perButton < 1) {
        count = letterCount + 1;
        perButton = 1;
    }

    std::vector<Button> buttons;
    buttons.reserve(size_t(count));
    int start = 1;
    for (int i = 0; i < count; ++i) {
        Button button;
        button.rect = QRect(half, half + i * pitch, barSize.width() - settings.borderWidth,
                            settings.buttonSize);
        button.index = i + 1;
        if (i == 0) {
            button.caption = NumberCaption.toString();
        } else {
            // With 3.25 per button, i = 1 and start 1 give round(2.25) + 1 = 3 letters. Then i = 2
            // and start 4 give round(2.5) + 1 = 3, as 2.5 rounds to 2.
            const int length = i < count - 1 ? std::max(roundHalfEven(perButton * i - start) + 1, 1)
                                             : letterCount - start + 1;
            button.letters = settings.alphabet.mid(start - 1, length);
            button.caption = button.letters;
            start += length;
        }
        buttons.push_back(button);
    }
    return buttons;
}

int roundHalfEven(double value)
{
    const double below = std::floor(value);
    const double fraction = value - below;
    const auto lower = int(below);
    if (fraction < 0.5)
        return lower;
    if (fraction > 0.5)
        return lower + 1;
    // A tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -0.5 gives 0, since -1 % 2
    // is -1.
    return lower % 2 == 0 ? lower : lower + 1;
}

int buttonAt(const std::vector<Button>& buttons, QPoint point)
{
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].rect.contains(point))
            return int(i);
    }
    return -1;
}

QRect captionRect(const QRect& button, int inset, int textWidth, int lineHeight)
{
    const QRect area = button.adjusted(inset, inset, -inset, -inset);
    return {area.left() + (area.width() - textWidth) / 2,
            area.top() + (area.height() - lineHeight) / 2, textWidth, lineHeight};
}

QStringList digitKeys()
{
    QStringList keys;
    for (char digit = '0'; digit <= '9'; ++digit)
        keys.append(QString(QLatin1Char(digit)));
    return keys;
}

} // namespace AlphabetIndex
