#include "game/vehicles/RegisterGameVehicleComponents.h"

#include "engine/core/ComponentType.h"
#include "game/vehicles/CarScript.h"
#include "game/vehicles/HelicopterControls.h"
#include "game/vehicles/RotateWheels.h"

namespace bt {

void RegisterGameVehicleComponents() {
  ComponentRegistry& reg = ComponentRegistry::Instance();

  reg.Register<CarScript>({BT_FIELD(CarScript, CarTotals)});
  BT_STATIC(CarScript, Player);

  reg.Register<HelicopterControls>();
  BT_STATIC(HelicopterControls, rotor_Velocity);
  BT_STATIC(HelicopterControls, FiredMissles);
  BT_STATIC(HelicopterControls, ControlBools);

  reg.Register<RotateWheels>();
}

}  // namespace bt
