#include "game/city/RegisterGameCityComponents.h"

#include "engine/core/ComponentType.h"
#include "game/city/CarSpawnScript.h"
#include "game/city/CharacterWalkAnimation.h"
#include "game/city/SeekSteer.h"

namespace bt {

void RegisterGameCityComponents() {
  ComponentRegistry& reg = ComponentRegistry::Instance();

  reg.Register<CarSpawnScript>();
  BT_STATIC(CarSpawnScript, Player);
  BT_STATIC(CarSpawnScript, SpawnCar);
  BT_STATIC(CarSpawnScript, TotalCars);

  reg.Register<SeekSteer>({BT_FIELD(SeekSteer, Drive)});

  reg.Register<CharacterWalkAnimation>();
  BT_STATIC(CharacterWalkAnimation, PedestrianHit);
}

}  // namespace bt
