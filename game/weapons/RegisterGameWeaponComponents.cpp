#include "game/weapons/RegisterGameWeaponComponents.h"

namespace bt {

void RegisterGameWeaponComponents() {}

}  // namespace bt
