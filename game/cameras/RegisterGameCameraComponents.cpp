#include "game/cameras/RegisterGameCameraComponents.h"

#include "engine/core/ComponentType.h"
#include "game/cameras/CameraOrbit.h"
#include "game/cameras/HelicopterCamera.h"
#include "game/cameras/HelicopterCameraNew.h"

namespace bt {

void RegisterGameCameraComponents() {
  ComponentRegistry& reg = ComponentRegistry::Instance();

  reg.Register<CameraOrbit>({BT_FIELD(CameraOrbit, Distance)});
  BT_STATIC(CameraOrbit, x);
  BT_STATIC(CameraOrbit, y);

  reg.Register<HelicopterCamera>();
  BT_STATIC(HelicopterCamera, x);
  BT_STATIC(HelicopterCamera, y);

  reg.Register<HelicopterCameraNew>(
      {BT_FIELD(HelicopterCameraNew, distance), BT_FIELD(HelicopterCameraNew, height)});
}

}  // namespace bt
