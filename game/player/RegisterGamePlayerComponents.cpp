#include "game/player/RegisterGamePlayerComponents.h"

namespace bt {

void RegisterGamePlayerComponents() {}

}  // namespace bt
