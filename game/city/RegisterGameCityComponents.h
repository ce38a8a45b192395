#pragma once

namespace bt {

// Registers the city classes' fields for scene files and their shared members
// for scripts and the console.
void RegisterGameCityComponents();

}  // namespace bt
