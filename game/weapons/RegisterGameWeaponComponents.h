#pragma once

namespace bt {

// Registers the weapons classes' fields for scene files and their shared members
// for scripts and the console.
void RegisterGameWeaponComponents();

}  // namespace bt
