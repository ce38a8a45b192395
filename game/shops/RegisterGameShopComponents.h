#pragma once

namespace bt {

// Registers the shops classes' fields for scene files and their shared members
// for scripts and the console.
void RegisterGameShopComponents();

}  // namespace bt
