#pragma once

#include <string>

#include "engine/kits/vehicle/CarController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/city/SeekSteer.h"
#include "game/vehicles/CarScript.h"
#include "game/vehicles/RotateWheels.h"
#include "tests/game/GameFixture.h"

namespace bt::test {

// A car as the city has them: body (here without gravity, so a test sets its
// speed), controller, the body box "CarCollider", the "Bomb" effect, a look;
// unless parked ("Cars"), a driver that stays off and a wheel spinner.
inline Object& BuildTestCar(TestGame& game, const std::string& name, Vec3 at) {
  Object& car = game.CreateObject(name);
  car.SetPosition(at);
  car.SetTag("AICars");
  game.Add<RigidBody>(car).useGravity = false;
  game.Add<CarController>(car).engineClip = {"EngineHum"};
  Object& shell = game.CreateObject("CarCollider", &car);
  shell.SetTag("AICars");
  game.Add<BoxCollider>(shell).size = {2, 1, 4};
  game.CreateObject("Bomb", &car).SetActive(false);
  game.Add<MeshRenderer>(game.CreateObject("Body", &car)).material = "CarBlue";
  if (name != "Cars") {
    game.Add<SeekSteer>(car).SetEnabled(false);
    Object& wheels = game.CreateObject("Wheels", &car);
    auto& spinner = game.Add<RotateWheels>(wheels);
    spinner.Wheel1 = &game.CreateObject("Wheel1", &wheels);
  }
  game.Add<CarScript>(car).ExplosionMaterial = "Burnt";
  return car;
}

}  // namespace bt::test
