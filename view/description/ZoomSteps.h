#pragma once

#include <QtCore/qnamespace.h>

#include <optional>

// The text sizes of the description pane and the viewer, in percent, and the keys and wheel
// turns that change them: Ctrl++ (also Ctrl+= and the keypad's plus) and Ctrl with the wheel
// turned away from the user enlarge, Ctrl+- and the wheel turned back shrink, Ctrl+0 goes back
// to the normal size.
namespace Zoom {

constexpr int Normal = 100;
constexpr int Smallest = 50;
constexpr int Largest = 400;

enum class Step { In, Out, Reset };

// The size after a step from the given one; a size between steps goes to the next step in the
// step's direction, and the ends stay where they are.
int applied(Step step, int percent);

// A stored size made one of the steps: the nearest, or the normal size for a size out of range.
int valid(int percent);

std::optional<Step> stepForKey(int key, Qt::KeyboardModifiers modifiers);
// A turn of the wheel by angleDeltaY eighths of a degree, away from the user when positive.
std::optional<Step> stepForWheel(int angleDeltaY, Qt::KeyboardModifiers modifiers);

} // namespace Zoom
