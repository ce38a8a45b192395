#include "game/city/RegisterGameCityComponents.h"

namespace bt {

void RegisterGameCityComponents() {}

}  // namespace bt
