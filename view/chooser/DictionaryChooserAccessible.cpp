/*
 * Presents the dictionary chooser to Qt accessibility as a read-only combo box whose value and
 * text are its caption. The factory builds one interface per DictionaryChooser widget. Expanded or
 * collapsed follows whether the popup is open. The text interface takes the selection and caret
 * from ChooserState and measures characters with the field's font, starting at the caption's left
 * edge from ChooserGeometry. The show-menu action opens or closes the popup through ChooserState,
 * and every text setter does nothing.
 */
#include "view/chooser/DictionaryChooserAccessible.h"

#include "view/chooser/ChooserGeometry.h"
#include "view/chooser/ChooserState.h"
#include "view/chooser/DictionaryChooser.h"
#include "widgets/LineMetrics.h"

#include <QStyle>

namespace {

// Left edge of the caption's text inside the field.
int captionLeft(const DictionaryChooser* chooser)
{
    // The extent comes from the chooser's style, the value that captionRect takes with the field's
    // size.
    const int extent = chooser->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, chooser);
    return ChooserGeometry::captionRect(chooser->size(), extent).left();
}

} // namespace

DictionaryChooserAccessible::DictionaryChooserAccessible(DictionaryChooser* chooser)
    : QAccessibleWidget(chooser, QAccessible::ComboBox)
{
}

QAccessibleInterface* DictionaryChooserAccessible::factory(const QString& className,
                                                           QObject* object)
{
    // The isWidgetType test guards the static_cast below; returning nullptr leaves any other class
    // to the remaining factories.
    if (className == QLatin1String("DictionaryChooser") && object && object->isWidgetType())
        return new DictionaryChooserAccessible(static_cast<DictionaryChooser*>(object));
    return nullptr;
}

DictionaryChooser* DictionaryChooserAccessible::chooser() const
{
    return static_cast<DictionaryChooser*>(widget());
}

QString DictionaryChooserAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return chooser()->caption();
    return QAccessibleWidget::text(t);
}

QAccessible::State DictionaryChooserAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.hasPopup = true;
    state.expandable = true;
    state.expanded = chooser()->isDroppedDown();
    // Collapsed is always the opposite of expanded, so a reader never sees both or neither.
    state.collapsed = !state.expanded;
    state.readOnly = true;
    return state;
}

void* DictionaryChooserAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Answering for the text interface lets readers query the caption's characters, caret and
    // selection.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QStringList DictionaryChooserAccessible::actionNames() const
{
    return QAccessibleWidget::actionNames() << showMenuAction();
}

void DictionaryChooserAccessible::doAction(const QString& actionName)
{
    if (actionName != showMenuAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // An open popup is closed with accept true; a closed one is opened.
    chooser()->setFocus(Qt::OtherFocusReason);
    if (chooser()->isDroppedDown())
        chooser()->state()->close(true);
    else
        chooser()->state()->open();
}

void DictionaryChooserAccessible::selection(int selectionIndex, int* startOffset,
                                            int* endOffset) const
{
    const ChooserState* state = chooser()->state();
    // Only selection 0 can exist; any other index, or no selection, reports the empty range 0 to
    // 0.
    const bool any = selectionIndex == 0 && selectionCount() > 0;
    *startOffset = any ? state->selectionStart() : 0;
    *endOffset = any ? state->selectionEnd() : 0;
}

int DictionaryChooserAccessible::selectionCount() const
{
    const ChooserState* state = chooser()->state();
    // A start of 2 and an end of 5 count as one selection; equal ends count as none.
    return state->selectionEnd() > state->selectionStart() ? 1 : 0;
}

// The caption is chosen, never edited: the selection and the caret follow the keys only.
void DictionaryChooserAccessible::addSelection(int, int) {}

void DictionaryChooserAccessible::removeSelection(int) {}

void DictionaryChooserAccessible::setSelection(int, int, int) {}

int DictionaryChooserAccessible::cursorPosition() const
{
    return chooser()->state()->caretPosition();
}

void DictionaryChooserAccessible::setCursorPosition(int) {}

QString DictionaryChooserAccessible::text(int startOffset, int endOffset) const
{
    const QString caption = chooser()->caption();
    // For a three-character caption, (1, 10) gives the last two characters because mid stops at
    // the end, while a start of 4 gives an empty string.
    if (startOffset < 0 || endOffset < startOffset || startOffset > caption.size())
        return {};
    return caption.mid(startOffset, endOffset - startOffset);
}

int DictionaryChooserAccessible::characterCount() const
{
    return int(chooser()->caption().size());
}

QRect DictionaryChooserAccessible::characterRect(int offset) const
{
    const QString caption = chooser()->caption();
    // An offset equal to the size, the caret after the last character, has no rectangle.
    if (offset < 0 || offset >= caption.size())
        return {};
    const QFontMetrics metrics = chooser()->fontMetrics();
    // The left edge is the caption's start plus the advance of all earlier characters: offset 2
    // adds the width of the first two.
    const int left = captionLeft(chooser()) + metrics.horizontalAdvance(caption.left(offset));
    const QRect local(left, ChooserGeometry::innerRect(chooser()->size()).top() + 1,
                      metrics.horizontalAdvance(caption.at(offset)),
                      LineMetrics::of(chooser()->font()).height());
    // The rectangle is returned in screen coordinates, the caption's size unchanged.
    return {chooser()->mapToGlobal(local.topLeft()), local.size()};
}

int DictionaryChooserAccessible::offsetAtPoint(const QPoint& point) const
{
    const QString caption = chooser()->caption();
    const int x = chooser()->mapFromGlobal(point).x() - captionLeft(chooser());
    const QFontMetrics metrics = chooser()->fontMetrics();
    for (int offset = 0; offset < caption.size(); ++offset) {
        // Returns the first offset whose prefix through it is wider than x: with prefix widths 5,
        // 10 and 15, x = 7 gives offset 1. A point left of the caption gives -1 here, and one past
        // its end gives -1 below.
        if (x < metrics.horizontalAdvance(caption.left(offset + 1)))
            return x < 0 ? -1 : offset;
    }
    return -1;
}

void DictionaryChooserAccessible::scrollToSubstring(int, int) {}

QString DictionaryChooserAccessible::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
