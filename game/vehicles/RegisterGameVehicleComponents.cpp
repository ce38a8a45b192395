#include "game/vehicles/RegisterGameVehicleComponents.h"

namespace bt {

void RegisterGameVehicleComponents() {}

}  // namespace bt
