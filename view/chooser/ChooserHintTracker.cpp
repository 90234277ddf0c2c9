/*
 * Counts consecutive checks on the same node, and remembers in m_expired the node whose hint ran
 * out, so that its hint stays hidden until a check reports another node.
 */
#include "view/chooser/ChooserHintTracker.h"

int ChooserHintTracker::check(int node, bool cutOff)
{
    if (node < 0) {
        reset();
        return m_shown;
    }
    if (node == m_shown) {
        if (++m_checks >= kChecksShown) {
            m_expired = node;
            m_shown = -1;
        }
        return m_shown;
    }
    if (node != m_expired)
        m_expired = -1;
    m_shown = cutOff && node != m_expired ? node : -1;
    m_checks = m_shown >= 0 ? 1 : 0;
    return m_shown;
}

void ChooserHintTracker::reset()
{
    m_shown = -1;
    m_checks = 0;
    m_expired = -1;
}
