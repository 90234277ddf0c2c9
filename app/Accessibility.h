#pragma once

// Tells Qt how screen readers see the controls that the program draws itself and its main
// window; called once, at start-up, before any window is made.
void installAccessibleFactories();
