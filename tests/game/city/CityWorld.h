#pragma once

// Small worlds for the city tests, built in code the way the city builds its
// traffic and pedestrians: no ground, and bodies without gravity, so only what
// the components do moves anything.

#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/kits/vehicle/CarController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/RawImage.h"
#include "game/city/CharacterWalkAnimation.h"
#include "game/city/SeekSteer.h"
#include "game/vehicles/CarScript.h"
#include "game/vehicles/RotateWheels.h"
#include "tests/game/GameFixture.h"

namespace bt::test {

class CityWorld : public GameFixture {
 protected:
  CityWorld() { NewScene(); }

  // A route: an object whose children are the waypoints, each with a raw image.
  Object& MakeRoute(const std::string& name, const std::vector<Vec3>& points) {
    Object& route = CreateObject(name);
    for (size_t i = 0; i < points.size(); ++i) {
      Object& wp = CreateObject("Waypoint" + std::to_string(i), &route);
      wp.SetPosition(points[i]);
      Add<RawImage>(wp);
    }
    return route;
  }

  // A traffic car as the spawner makes them: body, controller, body box
  // "CarCollider", an entry area reaching ahead, the "Bomb", the wheels'
  // spinner, its CarScript and its driver on `route` from waypoint `first`.
  Object& MakeCar(Vec3 at, float heading, Object* route, int first = 0) {
    Object& car = CreateObject("Car(Clone)");
    car.SetTag("AICars");
    car.SetPositionAndRotation(at, Quat::Euler(0, heading, 0));
    auto& body = Add<RigidBody>(car);
    body.mass = 1200;
    body.useGravity = false;
    Add<CarController>(car).SetEnabled(false);
    Object& shell = CreateObject("CarCollider", &car);
    shell.SetTag("AICars");
    Add<BoxCollider>(shell).size = {2, 1, 4.5f};
    Object& area = CreateObject("EnterArea", &car);
    area.SetLocalPosition({0, 0, 2.3f});
    auto& trigger = Add<BoxCollider>(area);
    trigger.isTrigger = true;
    trigger.size = {3.6f, 2, 4.6f};
    CreateObject("Bomb", &car).SetActive(false);
    Object& wheels = CreateObject("Wheels", &car);
    Add<RotateWheels>(wheels).Wheel1 = &CreateObject("Wheel1", &wheels);
    Add<CarScript>(car);
    auto& driver = Add<SeekSteer>(car);
    driver.WaypointsObject = route;
    driver.StartWaypoint = first;
    return car;
  }

  // Something in a car's way: a static collider with a tag.
  Object& MakeBlocker(const std::string& tag, Vec3 at) {
    Object& o = CreateObject(tag);
    o.SetTag(tag);
    o.SetPosition(at);
    Add<CapsuleCollider>(o);
    return o;
  }

  // A pedestrian: body with frozen rotation, capsule, walk clip, walker.
  Object& MakeWalker(Vec3 at, float heading, float speed = 1.2f) {
    Object& walker = CreateObject("Audience");
    walker.SetPositionAndRotation(at, Quat::Euler(0, heading, 0));
    auto& body = Add<RigidBody>(walker);
    body.mass = 70;
    body.useGravity = false;
    body.freezeRotation = true;
    auto& capsule = Add<CapsuleCollider>(walker);
    capsule.radius = 0.3f;
    capsule.height = 1.75f;
    capsule.center = {0, 0.875f, 0};
    Add<ClipPlayer>(walker).clips = {"Animation"};
    Add<CharacterWalkAnimation>(walker).MovingForce = speed;
    return walker;
  }

  static SeekSteer& Driver(Object& car) { return *car.GetComponent<SeekSteer>(); }
  static CarScript& Script(Object& car) { return *car.GetComponent<CarScript>(); }
  static RigidBody& Body(Object& o) { return *o.GetComponent<RigidBody>(); }
  static CharacterWalkAnimation& Walk(Object& o) {
    return *o.GetComponent<CharacterWalkAnimation>();
  }
};

}  // namespace bt::test
