// The three control modes and the enter/exit button, in the real city with the
// real vehicle kit.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/kits/vehicle/CarController.h"
#include "engine/kits/vehicle/ChaseCamera.h"
#include "engine/kits/vehicle/SkidMarks.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/RawImage.h"
#include "game/cameras/CameraOrbit.h"
#include "game/city/SeekSteer.h"
#include "game/missions/CompleteMissions.h"
#include "game/player/CarEnterExit.h"
#include "game/player/GUIControls.h"
#include "game/vehicles/CarScript.h"
#include "game/vehicles/HelicopterControls.h"
#include "game/vehicles/RotateWheels.h"
#include "game/weapons/GunScript.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace bt::test {
namespace {

// Plays the enter/exit button in the loaded city and checks what each press leaves behind: the
// static mode flags, which objects are active, parents, tags and component switches. A typical
// test parks or picks a car, places the player with StandAt, which runs frames so the area is
// noticed, and then taps the button. The expected flags and control sets sit in one constant per
// mode, which ExpectMode compares with the live state. The player has to be standing in an area
// before the press, because the areas decide what the button acts on. CityFixture loads the city
// before each test, and a test that needs a second clean start calls LoadCity again.
struct Mode {
  const char* name;
  bool playerOnly, playerControlling, vehicleControlling, flying;
  // Which control set is shown.
  bool onFootControls, carControls, helicopterControls;
};
constexpr Mode kOnFoot{"on foot", true, true, false, false, true, false, false};
constexpr Mode kDriving{"driving", false, false, true, false, false, true, false};
// Flying keeps the vehicleControlling flag of driving, so the flying flag and the control set
// shown are what tell the two modes apart.
constexpr Mode kFlying{"flying", false, false, true, true, false, false, true};

// An open spot in the plaza, away from the player's start and the marker.
constexpr Vec3 kPlazaSpot{-18, 0.1f, -90};

// The component the city gave the object, or one added for the test.
template <class T>
T& On(Object& o) {
  if (T* c = o.GetComponent<T>()) return *c;
  // Added only when the lookup finds none, so the object keeps one component of the type and later
  // GetComponent calls reach this same instance.
  return *o.AddComponent<T>();
}

class ModeSwitch : public CityFixture {
 protected:
  // Compares both the static flags and the objects on screen, so a flag that flips without its
  // control set, or the reverse, is caught. The checks are EXPECTs, so one wrong value doesn't
  // hide the others, and the trace adds the mode's name to each failure.
  void ExpectMode(const Mode& m) {
    SCOPED_TRACE(m.name);
    EXPECT_EQ(GUIControls::PlayerOnly, m.playerOnly);
    EXPECT_EQ(GUIControls::PlayerControlling, m.playerControlling);
    EXPECT_EQ(GUIControls::VehicleControlling, m.vehicleControlling);
    EXPECT_EQ(GUIControls::FlyingHelicopter, m.flying);
    // The walking player's object is active only on foot; in a vehicle it is switched off while it
    // hangs on that vehicle as a child.
    EXPECT_EQ(Find("PlayerTransform").ActiveSelf(), m.playerOnly);
    EXPECT_EQ(Find("PlayerControls").ActiveSelf(), m.onFootControls);
    EXPECT_EQ(Find("Canvas").ActiveSelf(), m.carControls);
    EXPECT_EQ(Find("HelicopterControls").ActiveSelf(), m.helicopterControls);
  }

  // Parks a car on the plaza with its driver's door free, and gives it the game
  // components the switch touches (the city's cars get theirs from their own
  // subsystems).
  Object& ParkInPlaza(Object& car) {
    car.SetPositionAndRotation(kPlazaSpot, Quat::Identity());
    // Added before the frames below, so the script has already run in the scene when a test walks
    // the player up.
    On<CarScript>(car);
    Frames(3);
    return car;
  }
  Object& TrafficCar() {
    Object& car = CurrentScene().Copy(Find("TrafficSedan/Car"), kPlazaSpot, Quat::Identity());
    // Set before the car is used, so that a test can see whether getting out turns it off.
    On<SeekSteer>(car).Drive = true;
    On<RotateWheels>(*car.FindChild("Wheels"));
    return ParkInPlaza(car);
  }
  // Looks the door up among the car's own children instead of by scene path, so it also works for
  // a copied car.
  void StandAtDoor(Object& car) { StandAt(car.FindChild("CarExitPosition")->Position()); }
};

// All the switches run in one scene, on foot to car, back, to helicopter and back, so anything a
// leave fails to restore shows up in the mode that follows.
TEST_F(ModeSwitch, TheButtonMovesBetweenTheThreeModes) {
  ExpectMode(kOnFoot);
  EXPECT_TRUE(Find("PlayerCamera").GetComponent<Camera>()->Enabled());
  EXPECT_FALSE(Find("PlayerArea").ActiveSelf());

  StandAt("Mission1Car/CarExitPosition");
  PressEnterExit();
  ExpectMode(kDriving);
  EXPECT_EQ(Find("PlayerTransform").Parent(), &Find("Mission1Car"));
  EXPECT_TRUE(Find("PlayerArea").ActiveSelf()) << "rides on the car";
  EXPECT_EQ(Find("PlayerPos").Parent(), &Find("Mission1Car"));

  PressEnterExit();
  ExpectMode(kOnFoot);
  // PlayerArea is looked at one frame after the press, unlike the mode flags, which must be right
  // as soon as the button's handler has run.
  Frames(1);
  EXPECT_FALSE(Find("PlayerArea").ActiveSelf());

  UnlockHelicopter();
  StandAt(Find("Helicopter").Position() + Vec3{0, 0.1f, 3});
  // Asserted, because without the area the press would board nothing and every check after it
  // would fail for the wrong reason.
  ASSERT_TRUE(CarEnterExit::HelicopterAreaEntered);
  PressEnterExit();
  ExpectMode(kFlying);
  EXPECT_EQ(Find("PlayerTransform").Parent(), &Find("Helicopter"));
  // The helicopter has its own camera and listener. Both pairs are checked, so that one picture
  // and one set of ears are in use at a time.
  EXPECT_TRUE(Get<Camera>("HelicopterCamera").Enabled());
  EXPECT_FALSE(Get<Camera>("PlayerCamera").Enabled());
  EXPECT_TRUE(Get<AudioListener>("HelicopterCamera").Enabled());
  EXPECT_FALSE(Get<AudioListener>("PlayerCamera").Enabled());

  PressEnterExit();
  ExpectMode(kOnFoot);
  EXPECT_FALSE(Find("HelicopterCamera").ActiveSelf());
  EXPECT_TRUE(Get<Camera>("PlayerCamera").Enabled());
  EXPECT_TRUE(Get<AudioListener>("PlayerCamera").Enabled());
  EXPECT_EQ(Find("PlayerTransform").Position(), Find("HelicopterExitPosition").Position());
}

TEST_F(ModeSwitch, GettingInHandsTheCarItsControllerCameraWheelsAndSound) {
  Object& car = Find("Mission1Car");
  Object& camera = Find("PlayerCamera");
  // Fetched before the press, so the same component can be checked after it has been switched off.
  auto& orbit = On<CameraOrbit>(camera);
  StandAt("Mission1Car/CarExitPosition");
  EXPECT_EQ(camera.GetComponent<ChaseCamera>()->target.Get(), &car) << "set on walking up";
  PressEnterExit();

  EXPECT_TRUE(car.GetComponent<CarController>()->Enabled());
  EXPECT_FALSE(orbit.Enabled());
  EXPECT_TRUE(camera.GetComponent<ChaseCamera>()->Enabled());
  EXPECT_FALSE(car.GetComponent<RigidBody>()->isKinematic);
  // This box and the wheel colliders take turns: the box is off and the wheels on while driving,
  // and the other way round once the car is left.
  EXPECT_FALSE(Get<BoxCollider>("Mission1Car/Wheel Colliders").Enabled());
  for (WheelCollider* wheel : car.GetComponentsInChildren<WheelCollider>()) {
    EXPECT_TRUE(wheel->Enabled());
    EXPECT_TRUE(wheel->GetObject().GetComponent<SkidMarks>()->Enabled());
  }
  // The traffic engine hum goes off; the car's first sound, the driven car's own
  // engine on the car object, comes on.
  EXPECT_FALSE(Get<AudioSource>("Mission1Car/CarEngineAudio").Enabled());
  EXPECT_TRUE(car.GetComponent<AudioSource>()->Enabled());

  // Driving moves the car on its own wheels.
  const Vec3 start = car.Position();
  // The axis is held for the two seconds and then set back to 0, so the input doesn't outlast the
  // measurement. More than 5 m in 2 s asks for an average above 2.5 m/s in a straight line, enough
  // to tell driving from settling on the springs.
  SetAxis("Vertical", 1);
  Seconds(2);
  SetAxis("Vertical", 0);
  EXPECT_GT(Distance(car.Position(), start), 5.0f);
}

TEST_F(ModeSwitch, GettingOutPutsThePlayerUprightAtTheDoorAndParksTheCar) {
  Object& car = ParkInPlaza(Find("AI/Cars"));
  Object& camera = Find("PlayerCamera");
  auto& orbit = On<CameraOrbit>(camera);
  // The emitter is on an object of its own, not on the car, so the check after the leave covers
  // emitters elsewhere in the scene.
  auto& smoke = Add<ParticleEmitter>(CreateObject("Smoke"));
  StandAtDoor(car);
  PressEnterExit();
  // One wheel's skid marks went off while driving: that wheel keeps its settings.
  // (The controller is stopped first, so nothing else writes the wheels.)
  car.GetComponent<CarController>()->SetEnabled(false);
  auto wheels = car.GetComponentsInChildren<WheelCollider>();
  // Guards the index used below: wheel 2 must exist before its settings are singled out.
  ASSERT_EQ(wheels.size(), 4u);
  const size_t kept = 2;
  wheels[kept]->GetObject().GetComponent<SkidMarks>()->SetEnabled(false);
  for (WheelCollider* w : wheels) {
    // Neither value equals what a leave writes (angle 0, torque 100), so a wheel that was reset
    // and one that was skipped can be told apart.
    w->steerAngle = 12;
    w->brakeTorque = 7;
  }
  // The car is turned so that the player's unturned rotation after the leave can't be a copy of
  // the car's. It also moves the door, which is why the door position is read again after the
  // press.
  car.SetRotation(Quat::Euler(0, 30, 0));
  Get<AudioSource>("AI/Cars/skidSound").volume = 0.7f;
  // The emitter has to be running now, or finding it stopped later would prove nothing.
  ASSERT_TRUE(smoke.emit);

  PressEnterExit();
  Object& player = Find("PlayerTransform");
  EXPECT_EQ(player.Parent(), nullptr);
  // Compared exactly: with the door free, the player is put on the marker itself and not on a
  // searched spot near it.
  EXPECT_EQ(player.Position(), car.FindChild("CarExitPosition")->Position());
  EXPECT_LT(Angle(player.Rotation(), Quat::Identity()), 1e-3f) << "upright, facing world forward";
  EXPECT_EQ(Find("PlayerArea").Parent(), &player);
  EXPECT_EQ(Find("PlayerArea").Position(), player.Position());
  EXPECT_EQ(Find("PlayerPos").Parent(), &player);
  EXPECT_EQ(Find("PlayerPos").LocalPosition(), Vec3::Zero());

  EXPECT_FALSE(car.GetComponent<CarController>()->Enabled());
  EXPECT_TRUE(car.GetComponent<CarScript>()->DroveCar);
  EXPECT_TRUE(orbit.Enabled());
  EXPECT_FALSE(camera.GetComponent<ChaseCamera>()->Enabled());
  const RigidBody& body = *car.GetComponent<RigidBody>();
  // A left car stays under physics and can still be moved; the two drag values are what damp it.
  EXPECT_FALSE(body.isKinematic);
  EXPECT_EQ(body.drag, 1);
  EXPECT_EQ(body.angularDrag, 1);
  EXPECT_FALSE(smoke.emit) << "every emitting particle emitter stops";
  EXPECT_EQ(Get<AudioSource>("AI/Cars/skidSound").volume, 0);
  EXPECT_TRUE(Get<BoxCollider>("AI/Cars/Wheel Colliders").Enabled());
  for (size_t i = 0; i < wheels.size(); ++i) {
    SCOPED_TRACE(wheels[i]->GetObject().Name());
    EXPECT_FALSE(wheels[i]->Enabled());
    EXPECT_FALSE(wheels[i]->GetObject().GetComponent<SkidMarks>()->Enabled());
    // Wheel 2, whose skid marks were already off, keeps angle 12 and torque 7; the other three go
    // to 0 and 100. Its collider is switched off like the rest, so only the two settings are
    // skipped.
    EXPECT_EQ(wheels[i]->steerAngle, i == kept ? 12 : 0);
    EXPECT_EQ(wheels[i]->brakeTorque, i == kept ? 7 : 100);
  }
  EXPECT_FALSE(Get<AudioSource>("AI/Cars/CarEngineAudio").Enabled());
  EXPECT_FALSE(car.GetComponent<AudioSource>()->Enabled()) << "the driver's engine";
}

// Whether the player's capsule (0.35 m round, 1.8 m tall, feet at `feet`)
// reaches into the box collider.
bool CapsuleInBox(const BoxCollider& box, Vec3 feet) {
  // Tests points on the capsule's axis against the box grown by the capsule's radius. The grown
  // box has square corners, so a capsule just off an edge may count as inside: the test errs
  // towards reporting contact.
  const Object& o = box.GetObject();
  const Vec3 scale = o.Scale();
  const Vec3 half = box.size * 0.5f;
  // The axis runs between the centres of the two round ends, from 0.35 to 1.8 - 0.35 = 1.45 above
  // the feet.
  for (float h = 0.35f; h <= 1.45f; h += 0.1f) {
    // Moving the point into the box's own space takes care of the box's rotation, so three plain
    // axis comparisons are enough.
    const Vec3 p = o.InverseTransformPoint(feet + Vec3::Up() * h) - box.center;
    // The radius is a world length while p and half are in local units, so it is divided by the
    // scale: at scale 2, 0.35 m becomes 0.175. The comparison is strict, so merely touching a face
    // is not inside.
    if (std::abs(p.x) < half.x + 0.35f / scale.x && std::abs(p.y) < half.y + 0.35f / scale.y &&
        std::abs(p.z) < half.z + 0.35f / scale.z)
      return true;
  }
  return false;
}

// The driver's door spot blocked: the player gets out on the nearest free spot
// beside the car, never into the car's body or the thing in the way.
struct BlockedDoor {
  // Also used as the test's name suffix, so it may hold only characters that GoogleTest accepts in
  // a name, without spaces.
  const char* name;
  // A plain function pointer, so the lambdas can't capture and get all they need as arguments.
  // Being outside the class, they can call only the fixture's public members.
  void (*block)(ModeSwitch& test, Object& car);
};
// GoogleTest finds this by argument type and prints the case's name in failures instead of raw
// bytes. It must stay in the same namespace as BlockedDoor.
void PrintTo(const BlockedDoor& c, std::ostream* os) {
  *os << c.name;
}
class LeavingABlockedDoor : public ModeSwitch, public ::testing::WithParamInterface<BlockedDoor> {};

TEST_P(LeavingABlockedDoor, PutsThePlayerOnAFreeSpotBesideTheCar) {
  Object& car = ParkInPlaza(Find("AI/Cars"));
  StandAtDoor(car);
  PressEnterExit();
  ASSERT_TRUE(GUIControls::VehicleControlling);
  // The door is blocked only once the player is in the car, so the obstacle can't affect walking
  // up or getting in.
  GetParam().block(*this, car);
  // Read for the failure message alone; the checks below judge where the player really ended up.
  const Vec3 door = car.FindChild("CarExitPosition")->Position();
  PressEnterExit();
  ASSERT_TRUE(GUIControls::PlayerControlling);
  const Vec3 feet = Find("PlayerTransform").Position();
  std::vector<BoxCollider*> solids;
  // Gathers the solid boxes of the whole scene, the car's own and the obstacle's included.
  // Triggers are left out because the player may stand in them, and so are boxes that are switched
  // off.
  for (BoxCollider* box : CurrentScene().FindComponents<BoxCollider>())
    if (!box->isTrigger && box->IsActiveAndEnabled()) solids.push_back(box);
  for (BoxCollider* box : solids) {
    EXPECT_FALSE(CapsuleInBox(*box, feet))
        << "the player at (" << feet.x << ", " << feet.y << ", " << feet.z << ") is inside "
        << box->GetObject().Path() << " (the door spot was (" << door.x << ", " << door.y << ", "
        << door.z << "))";
  }
  // Only the distance over the ground counts here: 4 m to the side and 2 m back gives about 4.47
  // and passes. Height has its own check below.
  const Vec3 off = feet - car.Position();
  EXPECT_LT(std::hypot(off.x, off.z), 4.5f) << "beside the car";
  EXPECT_GT(feet.y, kPlazaSpot.y - 0.2f) << "not under the ground";
}

INSTANTIATE_TEST_SUITE_P(
    ModeSwitch, LeavingABlockedDoor,
    ::testing::Values(
        BlockedDoor{
            "AWallAtTheDoor",
            [](ModeSwitch& t, Object& car) {
              Object& wall = t.CreateObject("Wall");
              // Raised by half its height of 3, so the wall stands on the door spot's level
              // instead of being half sunk. It is 0.6 thick across the car and reaches 4 m ahead
              // of and behind the door, so a short step along that side is still blocked.
              wall.SetPosition(car.FindChild("CarExitPosition")->Position() + Vec3{0, 1.5f, 0});
              t.Add<BoxCollider>(wall).size = {0.6f, 3, 8};
              t.Frames(2);
            }},
        BlockedDoor{"ACarParkedAtTheDoor",
                    [](ModeSwitch& t, Object& car) {
                      const Vec3 door = car.FindChild("CarExitPosition")->Position();
                      // The copy's origin is 0.6 to the side of the door spot, which puts its body
                      // over the place where the player would step out.
                      t.CurrentScene().Copy(t.Find("TrafficSedan/Car"), door + Vec3{-0.6f, 0, 0},
                                            Quat::Identity());
                      t.Frames(2);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// Traffic, parked and mission cars, both ways: tags and the traffic driver.
TEST_F(ModeSwitch, TagsTellWhoseCarItIs) {
  struct Case {
    const char* what;
    std::string tagWhileDriven, tagAfter;
    bool driveAfter;  // SeekSteer.Drive, true before getting in
  };
  // The parked and the traffic car swap tags alike but differ in Drive: the traffic car's is
  // cleared, the parked car's survives. The mission car keeps its own tag and its Drive
  // throughout.
  const Case cases[] = {
      {"traffic car", "PlayerCar", "AICars", false},
      {"parked car", "PlayerCar", "AICars", true},
      {"mission car", "MissionCar", "MissionCar", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case parks at the same plaza spot, so the previous case's car has to go first.
    // Reloading also ends the life of its objects, so no pointer is kept from one round to the
    // next.
    LoadCity();
    Object* car = nullptr;
    // Building a std::string makes this compare the text; two const char pointers would compare
    // addresses.
    if (c.what == std::string("traffic car")) {
      car = &TrafficCar();
    } else {
      car = &ParkInPlaza(Find(c.what == std::string("parked car") ? "AI/Cars" : "Mission1Car"));
      On<SeekSteer>(*car).Drive = true;
    }
    // The tag is carried by the car and by its collider child, and both must change together.
    Object& collider = *car->FindChild("CarCollider");
    StandAtDoor(*car);
    PressEnterExit();
    // If getting in had failed, the next press would be another attempt to enter and not the leave
    // that is checked below.
    ASSERT_FALSE(GUIControls::PlayerOnly);
    EXPECT_EQ(car->Tag(), c.tagWhileDriven);
    EXPECT_EQ(collider.Tag(), c.tagWhileDriven);
    PressEnterExit();
    ASSERT_TRUE(GUIControls::PlayerOnly);
    EXPECT_EQ(car->Tag(), c.tagAfter);
    EXPECT_EQ(collider.Tag(), c.tagAfter);
    EXPECT_EQ(car->GetComponent<SeekSteer>()->Drive, c.driveAfter);
  }
}

TEST_F(ModeSwitch, WalkingUpToATrafficCarStopsItsWheelsButNotAParkedCars) {
  Object& traffic = TrafficCar();
  RotateWheels& spinning = *traffic.FindChild("Wheels")->GetComponent<RotateWheels>();
  StandAtDoor(traffic);
  EXPECT_FALSE(spinning.Enabled());
  // About 15.8 m from the plaza spot, so the player has clearly left the car's area.
  StandAt(Vec3{-33, 0.1f, -85});
  EXPECT_FALSE(spinning.Enabled()) << "until the car restarts it";

  LoadCity();
  Object& parked = ParkInPlaza(Find("AI/Cars"));
  // Attached and running before the player walks up, so finding it still on shows that the
  // approach left it alone.
  RotateWheels& look = On<RotateWheels>(*parked.FindChild("Wheels"));
  StandAtDoor(parked);
  EXPECT_TRUE(look.Enabled());
}

TEST_F(ModeSwitch, OnePressInACarAreaAndTheHelicopterAreaEntersBothInTurn) {
  UnlockHelicopter();
  // A car parked by the pad, its driver's door inside the helicopter area.
  Object& heli = Find("Helicopter");
  Object& car = ParkInPlaza(Find("AI/Cars"));
  // Parked in the plaza first to get its components, then moved 6 m from the helicopter along z.
  // The frames after it let physics catch up with the move.
  car.SetPositionAndRotation(heli.Position() + Vec3{0, 0.04f, 6}, Quat::Identity());
  Frames(2);
  StandAt(heli.Position() + Vec3{-2, 0.1f, 3.4f});
  ASSERT_TRUE(CarEnterExit::HelicopterAreaEntered);
  // Together with the line above, this makes sure that both areas are claimed before the single
  // press.
  ASSERT_EQ(GUIControls::CurrentPlayer.Get(), &car);

  PressEnterExit();
  ExpectMode(kFlying);
  EXPECT_EQ(Find("PlayerTransform").Parent(), &heli) << "the car first, then the helicopter";
  // Boarding the helicopter doesn't undo the car's entry, so the car's controller is still on
  // while flying.
  EXPECT_TRUE(car.GetComponent<CarController>()->Enabled());
  EXPECT_EQ(car.Tag(), "PlayerCar");

  // Getting out runs the car's leave first, then the helicopter's.
  PressEnterExit();
  ExpectMode(kOnFoot);
  EXPECT_TRUE(car.GetComponent<CarScript>()->DroveCar);
  EXPECT_EQ(car.Tag(), "AICars");
  // Both leaves place the player; the helicopter's runs last, so its exit spot is the final one.
  EXPECT_EQ(Find("PlayerTransform").Position(), Find("HelicopterExitPosition").Position());
}

TEST_F(ModeSwitch, TheHelicopterIsBoardedOnlyOnceMissionSevenIsDone) {
  StandAt("HelicopterPad/Helicopter1/HelicopterArea");
  ASSERT_TRUE(CarEnterExit::HelicopterAreaEntered);
  EXPECT_TRUE(Get<RawImage>("SwitchCarNewX").Enabled()) << "the button is offered";
  // The highest mission number that is still refused; 8, used further down, is the first that is
  // let in.
  CompleteMissions::CurrentMissionInt = 7;
  PressEnterExit();
  ExpectMode(kOnFoot);
  EXPECT_TRUE(CarEnterExit::StartHelicopterText) << "the locked message is raised";

  UnlockHelicopter(8);
  auto& flight = On<HelicopterControls>(Find("Helicopter"));
  // Switched off beforehand, so that finding it on after boarding is the switch's own doing.
  flight.SetEnabled(false);
  StandAt(Find("Helicopter").Position() + Vec3{0, 0.1f, 3});
  PressEnterExit();
  ExpectMode(kFlying);
  EXPECT_TRUE(flight.Enabled());
  EXPECT_TRUE(Get<AudioSource>("Helicopter").Enabled());
  EXPECT_TRUE(CarEnterExit::ShowEnterExitButton);
  PressEnterExit();
  EXPECT_FALSE(flight.Enabled());
  EXPECT_FALSE(Get<AudioSource>("Helicopter").Enabled());
}

TEST_F(ModeSwitch, ThePauseHoldsTheCarButNotTheHelicopter) {
  StandAt("Mission1Car/CarExitPosition");
  // Only the flag is set and the time scale is left alone, so frames still run and the tap still
  // reaches the button.
  GUIControls::GamePaused = true;
  PressEnterExit();
  ExpectMode(kOnFoot);

  UnlockHelicopter();
  StandAt(Find("Helicopter").Position() + Vec3{0, 0.1f, 3});
  GUIControls::GamePaused = true;
  PressEnterExit();
  ExpectMode(kFlying);
}

TEST_F(ModeSwitch, AnExplodedCarCanNeitherBeClaimedNorEntered) {
  Object& car = ParkInPlaza(Find("AI/Cars"));
  // Set before the player arrives, so this covers the claim; the second half covers the press.
  car.GetComponent<CarScript>()->DidExplode = true;
  StandAtDoor(car);
  EXPECT_FALSE(CarEnterExit::ShowEnterExitButton);
  EXPECT_EQ(GUIControls::CurrentPlayer.Get(), nullptr);

  // Blown up after the player walked up to it: the button does nothing for it.
  StandAt(Vec3{-33, 0.1f, -85});
  car.GetComponent<CarScript>()->DidExplode = false;
  StandAtDoor(car);
  // The car must be claimed while still whole, so that the refusal after the next line can come
  // only from the press.
  ASSERT_EQ(GUIControls::CurrentPlayer.Get(), &car);
  car.GetComponent<CarScript>()->DidExplode = true;
  PressEnterExit();
  ExpectMode(kOnFoot);
  EXPECT_FALSE(car.GetComponent<CarController>()->Enabled());
}

// A wreck or a left car can be removed while the player stands beside it.
TEST_F(ModeSwitch, ARemovedCarIsNoCurrentCar) {
  Object& car = ParkInPlaza(Find("AI/Cars"));
  StandAtDoor(car);
  ASSERT_TRUE(CarEnterExit::ShowEnterExitButton);
  ASSERT_TRUE(GUIControls::CurrentPlayer);
  // The reference is dead after this line, so the checks below go through CurrentPlayer, which
  // must turn empty by itself.
  CurrentScene().Remove(car);
  Frames(2);
  EXPECT_FALSE(GUIControls::CurrentPlayer);
  EXPECT_FALSE(CarEnterExit::ShowEnterExitButton);
  EXPECT_FALSE(Get<RawImage>("SwitchCarNewX").Enabled()) << "the button hides";
  // Pressed anyway (the console, a key): nothing happens.
  Get<GUIControls>("HUD").OnSwitchCarClick();
  Frames(1);
  ExpectMode(kOnFoot);
}

// A car the scene left without a part the switch needs is not switched at all.
TEST_F(ModeSwitch, ACarLackingAPartIsRefusedWithAMessage) {
  Object& car = ParkInPlaza(Find("AI/Cars"));
  StandAtDoor(car);
  // Removed after the walk-up, so the car is already claimed and the missing part has to be
  // noticed by the press.
  CurrentScene().Remove(*car.FindChild("CarEngineAudio"));
  PressEnterExit();
  ExpectMode(kOnFoot);
  // The refusal must come before anything is changed: the player isn't attached and the controller
  // stays off.
  EXPECT_EQ(Find("PlayerTransform").Parent(), nullptr);
  EXPECT_FALSE(car.GetComponent<CarController>()->Enabled());
  EXPECT_EQ(LogCount("car \"AI/Cars\" lacks a child \"CarEngineAudio\" with an audio source"), 1);
}

TEST_F(ModeSwitch, LeavingAVehiclePutsTheWeaponShownBackInHand) {
  HoldGunsStill();
  StandAt("Mission1Car/CarExitPosition");
  PressEnterExit();
  // Cleared while the player is driving, so a true value afterwards must have been written by the
  // leave.
  GunScript::StartPistol = false;
  PressEnterExit();
  EXPECT_TRUE(GunScript::StartPistol) << "the pistol is shown after the scene start";
  EXPECT_FALSE(GunScript::StartAK);
  EXPECT_FALSE(GunScript::StartM4);
}

}  // namespace
}  // namespace bt::test
