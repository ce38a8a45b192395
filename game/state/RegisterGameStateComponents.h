#pragma once

namespace bt {

// Registers the state classes' fields for scene files and their shared members
// for scripts and the console.
void RegisterGameStateComponents();

}  // namespace bt
