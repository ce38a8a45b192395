#pragma once

namespace bt {

// Registers the menu classes' fields for scene files and their shared members
// for scripts and the console.
void RegisterGameMenuComponents();

}  // namespace bt
