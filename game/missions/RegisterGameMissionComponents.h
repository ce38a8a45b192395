#pragma once

namespace bt {

// Registers the missions classes' fields for scene files and their shared members
// for scripts and the console.
void RegisterGameMissionComponents();

}  // namespace bt
