#include "game/missions/RegisterGameMissionComponents.h"

namespace bt {

void RegisterGameMissionComponents() {}

}  // namespace bt
