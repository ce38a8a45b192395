#pragma once

namespace bt {

// Registers the cameras classes' fields for scene files and their shared members
// for scripts and the console.
void RegisterGameCameraComponents();

}  // namespace bt
