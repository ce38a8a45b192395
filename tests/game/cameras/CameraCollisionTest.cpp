// The game's cameras in a world that gets in their way: the player's orbit
// camera, the car's chase camera and both helicopter cameras each come in before
// a wall between what they look at and where they stand, keep their line, and
// go back to their own pose once it is gone.

#include <functional>

#include "engine/kits/camera/CameraClearance.h"
#include "engine/kits/vehicle/ChaseCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/cameras/CameraOrbit.h"
#include "game/cameras/HelicopterCamera.h"
#include "game/cameras/HelicopterCameraNew.h"
#include "tests/game/cameras/CameraWorld.h"

namespace bt::test {
namespace {

struct Collision : CameraWorld {
  // What the camera follows, with a solid body of its own round what it looks at.
  Object& Followed(const std::string& name, Vec3 at, Vec3 size) {
    Object& o = MakeVehicle(name, at);
    o.GetComponent<RigidBody>()->isKinematic = true;
    Add<BoxCollider>(o).size = size;
    return o;
  }
  Object& Helicopter() { return Followed("Helicopter", {0, 20, 0}, {2, 2, 6}); }
  Object& Wall(Vec3 at, float side) {
    Object& o = CreateObject("Wall");
    o.SetPosition(at);
    Add<BoxCollider>(o).size = {side, side, side};
    return o;
  }
};

struct Rig {
  const char* name;
  // Builds the rig on `camera` following a new object; returns what it looks at.
  std::function<Object&(Collision&, Object& camera)> build;
  Vec3 lookOffset;  // the look point above what it follows
};

const Rig kRigs[] = {
    {"player's orbit camera",
     [](Collision& w, Object& camera) -> Object& {
       Object& player = w.Followed("PlayerTransform", {0, 0, 0}, {0.7f, 1.8f, 0.7f});
       Object& torso = w.CreateObject("Torso", &player);
       torso.SetLocalPosition({0, 1.17f, 0});
       w.Add<CameraOrbit>(camera).Target = &torso;
       return torso;
     },
     {}},
    {"car's chase camera",
     [](Collision& w, Object& camera) -> Object& {
       Object& car = w.Followed("Car", {0, 0.5f, 0}, {2, 1.5f, 4.4f});
       w.Add<ChaseCamera>(camera).target = &car;
       return car;
     },
     {0, 1, 0}},
    {"helicopter's chase camera",
     [](Collision& w, Object& camera) -> Object& {
       Object& heli = w.Helicopter();
       w.Add<HelicopterCameraNew>(camera).Helicopter = &heli;
       return heli;
     },
     {0, 0.75f, 0}},
    {"helicopter's chase-and-orbit camera",
     [](Collision& w, Object& camera) -> Object& {
       Object& heli = w.Helicopter();
       w.Add<HelicopterCamera>(camera).playerCar = &heli;
       return heli;
     },
     {0, 0.75f, 0}},
};

TEST_F(Collision, EveryRigComesInBeforeAWallKeepsItsLineAndGoesBackOut) {
  for (const Rig& rig : kRigs) {
    SCOPED_TRACE(rig.name);
    NewScene();
    feeder = &Add<DragFeeder>(CreateObject("Finger"));
    Object& camera = MakeCamera("Camera", {3, 22, -8});
    camera.GetComponent<Camera>()->nearClip = 0.3f;
    Object& followed = rig.build(*this, camera);
    Seconds(6);  // settled behind what it follows
    const Vec3 look = followed.Position() + rig.lookOffset;
    const Vec3 open = camera.Position();
    Frames(1);
    ASSERT_NEAR(Distance(camera.Position(), open), 0, 1e-4f) << "settled";
    const Vec3 along = (open - look).Normalized();
    const float full = Distance(open, look);

    // A wall astride the line, half-way out.
    const float side = full / 3;
    Object& wall = Wall(look + along * (full / 2), side);
    const RigidBody* own = followed.GetComponentInParent<RigidBody>();
    for (int frame = 0; frame < 60; ++frame) {
      Frames(1);
      SCOPED_TRACE(frame);
      const Vec3 off = camera.Position() - look;
      EXPECT_LT(off.Length(), full / 2 - side / 2) << "on this side of the wall";
      EXPECT_NEAR(Distance(off, along * Dot(off, along)), 0, 1e-3f) << "on its line";
      EXPECT_EQ(CameraClearance::NearPlaneBlocker(*camera.GetComponent<Camera>(), {own}), nullptr);
    }

    wall.SetActive(false);
    Frames(1);
    EXPECT_LT(Distance(camera.Position(), look), full - 0.1f) << "eases out";
    Seconds(3);
    EXPECT_NEAR(Distance(camera.Position(), open), 0, 1e-4f) << "back at its own pose";
  }
}

}  // namespace
}  // namespace bt::test
