/*
 * Maps zoom requests onto a fixed ladder of percentages. Keys and the wheel turn into a Step,
 * applied moves one rung from the current size, and valid snaps a stored size onto the ladder.
 */
#include "view/description/ZoomSteps.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace Zoom {

namespace {

// Must stay ascending, because applied's binary searches rely on it.
constexpr std::array Steps{Smallest, 67,  80,  90,  Normal, 110,    125,
                           150,      175, 200, 250, 300,    Largest};

} // namespace

int applied(Step step, int percent)
{
    switch (step) {
    case Step::In: {
        // From 125, In gives 150; from a size between rungs, such as 112, it gives 125.
        const auto next = std::upper_bound(Steps.begin(), Steps.end(), percent);
        return next == Steps.end() ? Steps.back() : *next;
    }
    case Step::Out: {
        const auto next = std::lower_bound(Steps.begin(), Steps.end(), percent);
        // From 125, Out gives 110, and from 112 it also gives 110.
        return next == Steps.begin() ? Steps.front() : *(next - 1);
    }
    case Step::Reset:
        return Normal;
    }
    return Normal;
}

int valid(int percent)
{
    if (percent < Smallest || percent > Largest)
        return Normal;
    // Picks the nearest rung; a tie goes to the smaller one, so 85 gives 80.
    return *std::min_element(Steps.begin(), Steps.end(), [percent](int a, int b) {
        return std::abs(a - percent) < std::abs(b - percent);
    });
}

std::optional<Step> stepForKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Shift is left out: a plus sign on many keyboards is typed with it.
    const Qt::KeyboardModifiers held = modifiers & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    // Control must be the only other modifier held, so Ctrl+Alt+Plus does nothing.
    if (held != Qt::ControlModifier)
        return std::nullopt;
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return Step::In;
    case Qt::Key_Minus:
        return Step::Out;
    case Qt::Key_0:
        return Step::Reset;
    default:
        return std::nullopt;
    }
}

std::optional<Step> stepForWheel(int angleDeltaY, Qt::KeyboardModifiers modifiers)
{
    if ((modifiers & ~Qt::KeypadModifier) != Qt::ControlModifier || angleDeltaY == 0)
        return std::nullopt;
    return angleDeltaY > 0 ? Step::In : Step::Out;
}

} // namespace Zoom
