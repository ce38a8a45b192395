#include "game/cameras/RegisterGameCameraComponents.h"

namespace bt {

void RegisterGameCameraComponents() {}

}  // namespace bt
