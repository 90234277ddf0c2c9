#pragma once

class DescriptionPane;

// Keeps the text sizes of the description pane and of its viewer window between starts, each
// under a key of its own: the small pane and the large window are read at different sizes.
namespace ZoomSettings {

// Gives the pane and its viewer their stored sizes, and stores each size the user chooses.
void keep(DescriptionPane& pane);

// Stores the size that the viewer window handed back to the pane.
void storeViewerZoom(const DescriptionPane& pane);

} // namespace ZoomSettings
