#pragma once

namespace bt {

// Registers the vehicles classes' fields for scene files and their shared members
// for scripts and the console.
void RegisterGameVehicleComponents();

}  // namespace bt
