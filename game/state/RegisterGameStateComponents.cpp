#include "game/state/RegisterGameStateComponents.h"

namespace bt {

void RegisterGameStateComponents() {}

}  // namespace bt
