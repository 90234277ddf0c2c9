#pragma once

// Decides, at each periodic check, which row's cut-off caption the hint shows. A hint shows while
// the pointer rests on a row whose caption is cut off, and closes when the pointer leaves the tree
// or at the last check of its life; it shows again only after the pointer has moved to another row.
class ChooserHintTracker {
public:
    static constexpr int kIntervalMs = 250;
    static constexpr int kChecksShown = 16;

    // One check: the node under the pointer (-1 when the pointer is not over a row of the tree)
    // and whether its caption is cut off. Returns the node whose hint shows, or -1 for none.
    int check(int node, bool cutOff);
    void reset();

    int shown() const { return m_shown; }

private:
    int m_shown = -1;
    int m_checks = 0;
    int m_expired = -1;
};
