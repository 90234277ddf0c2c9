#pragma once

#include <QKeyCombination>

#include <optional>

// The commands of the read-only viewer window, when each is enabled, and which key runs it.
// The window sees every key before its text area and runs the command of a key here, after
// refreshing the enabled states; a disabled command's key does nothing.

enum class ViewerCommand {
    Print,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    Clear,
    SelectAll,
    Find,
    FindNext,
    Replace,
    // Closing: Esc asks with Cancel, the save-and-exit key with OK; every close counts as OK.
    Close,
    SaveAndExit,
};

// What the enabled states depend on.
struct ViewerTextState {
    // More than one paragraph, or one paragraph that is not empty.
    bool textNotEmpty = false;
    bool textSelected = false;
    bool canUndo = false;
    bool canRedo = false;
    // A find text has been used in this window.
    bool findTextUsed = false;
};

// Whether a command is enabled in the read-only window.
bool viewerCommandEnabled(ViewerCommand command, const ViewerTextState& state);

// The command that a key runs in the window; none for keys that the text area handles.
std::optional<ViewerCommand> viewerCommandForKey(QKeyCombination key);
