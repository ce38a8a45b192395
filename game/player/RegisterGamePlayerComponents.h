#pragma once

namespace bt {

// Registers the player classes' fields for scene files and their shared members
// for scripts and the console.
void RegisterGamePlayerComponents();

}  // namespace bt
