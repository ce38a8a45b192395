#include "game/shops/RegisterGameShopComponents.h"

namespace bt {

void RegisterGameShopComponents() {}

}  // namespace bt
