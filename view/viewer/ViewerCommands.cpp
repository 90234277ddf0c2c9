/*
 * Decides each viewer command's enabled state from a ViewerTextState and maps key combinations to
 * commands through a fixed table of twelve keys. The window's run and eventFilter use these two
 * functions.
 */
#include "view/viewer/ViewerCommands.h"

#include <array>
#include <utility>

bool viewerCommandEnabled(ViewerCommand command, const ViewerTextState& state)
{
    switch (command) {
    case ViewerCommand::Undo:
        return state.canUndo;
    case ViewerCommand::Redo:
        return state.canRedo;
    case ViewerCommand::Copy:
        return state.textSelected;
    case ViewerCommand::SelectAll:
    case ViewerCommand::Find:
        return state.textNotEmpty;
    case ViewerCommand::FindNext:
        // Find Next needs a find text that has already been used in this window.
        return state.findTextUsed;
    // The text is read-only: nothing can change it.
    case ViewerCommand::Cut:
    case ViewerCommand::Paste:
    case ViewerCommand::Clear:
    case ViewerCommand::Replace:
        return false;
    case ViewerCommand::Print:
    case ViewerCommand::Close:
    case ViewerCommand::SaveAndExit:
        return true;
    }
    // Reached only for a value outside the enumeration, which is then disabled.
    return false;
}

std::optional<ViewerCommand> viewerCommandForKey(QKeyCombination key)
{
    // The array size must match the number of entries.
    static const std::array<std::pair<QKeyCombination, ViewerCommand>, 12> keys{{
        {QKeyCombination(Qt::Key_Escape), ViewerCommand::Close},
        {QKeyCombination(Qt::CTRL | Qt::Key_S), ViewerCommand::SaveAndExit},
        {QKeyCombination(Qt::CTRL | Qt::Key_P), ViewerCommand::Print},
        {QKeyCombination(Qt::CTRL | Qt::Key_Z), ViewerCommand::Undo},
        {QKeyCombination(Qt::CTRL | Qt::Key_Y), ViewerCommand::Redo},
        {QKeyCombination(Qt::CTRL | Qt::Key_X), ViewerCommand::Cut},
        {QKeyCombination(Qt::CTRL | Qt::Key_C), ViewerCommand::Copy},
        {QKeyCombination(Qt::CTRL | Qt::Key_V), ViewerCommand::Paste},
        {QKeyCombination(Qt::CTRL | Qt::Key_A), ViewerCommand::SelectAll},
        {QKeyCombination(Qt::CTRL | Qt::Key_F), ViewerCommand::Find},
        {QKeyCombination(Qt::Key_F3), ViewerCommand::FindNext},
        {QKeyCombination(Qt::CTRL | Qt::Key_H), ViewerCommand::Replace},
    }};
    // Only the keypad modifier is dropped, so keypad keys match their main-keyboard keys; every
    // other modifier must match exactly, so Ctrl+Shift+C matches nothing.
    const QKeyCombination plain(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key());
    for (const auto& [combination, command] : keys) {
        // Each combination appears once, so the first match is the only one.
        if (combination == plain)
            return command;
    }
    return std::nullopt;
}
