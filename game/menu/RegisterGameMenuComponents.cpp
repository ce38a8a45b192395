#include "game/menu/RegisterGameMenuComponents.h"

namespace bt {

void RegisterGameMenuComponents() {}

}  // namespace bt
