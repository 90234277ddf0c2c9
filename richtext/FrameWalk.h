#pragma once

#include <QTextFrame>
#include <QTextTable>

namespace RichText {

// Walks the direct children of a frame in order: tables, other frames and paragraphs. The empty
// paragraph that holds a table's place in front of it is left out, as the RTF reader makes it
// again. onBlock learns whether the paragraph is the frame's last child.
template <typename OnTable, typename OnFrame, typename OnBlock>
void walkFrame(const QTextFrame& frame, OnTable onTable, OnFrame onFrame, OnBlock onBlock)
{
    for (auto it = frame.begin(); !it.atEnd();) {
        if (const QTextFrame* child = it.currentFrame()) {
            if (const auto* table = qobject_cast<const QTextTable*>(child))
                onTable(*table);
            else
                onFrame(*child);
            ++it;
            continue;
        }
        const QTextBlock block = it.currentBlock();
        ++it;
        const bool last = it.atEnd();
        if (!last && it.currentFrame() != nullptr && block.length() <= 1)
            continue;
        onBlock(block, last);
    }
}

} // namespace RichText
