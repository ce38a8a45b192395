// Mission pickups and finish triggers: which visitor counts where, and what
// each place reports.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/missions/CompleteMissions.h"
#include "game/missions/ObjectPickup.h"
#include "game/player/GUIControls.h"
#include "tests/game/missions/MissionsWorld.h"

namespace bt::test {
namespace {

using M = CompleteMissions;
using P = ObjectPickup;

// A trigger with its ObjectPickup, and whoever comes through it.
struct Place {
  TestGame& game;
  ObjectPickup* pickup = nullptr;

  Place(TestGame& g, const std::string& name) : game(g) {
    // Keeps a scene that already exists, so several places can share one, as the three package
    // points do.
    if (!game.Rt().CurrentScene()) game.NewScene();
    Object& o = game.CreateObject(name);
    game.Add<BoxCollider>(o).isTrigger = true;
    pickup = &game.Add<ObjectPickup>(o);
    // The group is an object of its own, so hiding FinishPoint leaves the trigger and its script
    // active.
    pickup->FinishPoint = &game.CreateObject(name + "Group");
  }
  // An object of that name, tag and layer walks or drives into the trigger.
  void Enter(const std::string& name, const std::string& tag,
             const std::string& layer = "Default") {
    Object& visitor = game.CreateObject(name);
    visitor.SetTag(tag);
    visitor.SetLayer(Layers::Index(layer));
    // Calls the handler directly, with no physics and no frame in between. The flags can be read
    // right afterwards, before any per-frame code acts on them or clears them.
    pickup->OnTriggerEnter(game.Add<BoxCollider>(visitor));
  }
};

// Tells whether a finish is raised and checks on each call that the two flags agree, so a trigger
// that sets just one of them fails even in the rows that expect none.
bool FinishRaised() {
  EXPECT_EQ(P::EnteredFinish, P::CanStartCompletionCountdown) << "the two flags go together";
  return P::EnteredFinish && P::CanStartCompletionCountdown;
}

struct FinishCase {
  // The object's name is part of the case: with mission 6, the same tag and the same driving
  // flags, FinishPoint refuses what Mission6Pointred accepts.
  const char* place;
  int mission;
  bool running;
  const char* tag;
  bool drivingMission1Car;
  bool drivingMission6Car;
  bool raised;
};

class FinishTrigger : public GameFixture, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishTrigger, RaisesBothFinishFlagsOnlyForItsMissionAndVisitor) {
  const FinishCase c = GetParam();
  Place place(*this, c.place);
  M::CurrentMissionInt = c.mission;
  M::MissionsCompleting = c.running;
  GUIControls::DrivingMission1Car = c.drivingMission1Car;
  GUIControls::DrivingMission6Car = c.drivingMission6Car;
  place.Enter("Visitor", c.tag);
  EXPECT_EQ(FinishRaised(), c.raised);
}

// Rows two and three each take one condition away from the first: the right car, then the running
// mission. Mission 7 accepts the player on foot or in a player car, but not traffic. The last row
// sets both driving flags, so it is the mission number that refuses it.
INSTANTIATE_TEST_SUITE_P(
    Missions, FinishTrigger,
    ::testing::Values(FinishCase{"FinishPoint", 1, true, "MissionCar", true, false, true},
                      FinishCase{"FinishPoint", 1, true, "MissionCar", false, false,
                                 false},  // not in the mission-1 car
                      FinishCase{"FinishPoint", 1, false, "MissionCar", true, false,
                                 false},  // a mission car counts while one runs
                      FinishCase{"FinishPoint", 7, true, "Player", false, false, true},
                      FinishCase{"FinishPoint", 7, true, "PlayerCar", false, false, true},
                      FinishCase{"FinishPoint", 9, true, "MissionCar", false, false, true},
                      FinishCase{"FinishPoint", 6, true, "MissionCar", false, true,
                                 false},  // mission 6 ends elsewhere
                      FinishCase{"FinishPoint", 7, true, "AICars", false, false, false},  // traffic
                      FinishCase{"Mission6Pointred", 6, true, "MissionCar", false, true, true},
                      FinishCase{"Mission6Pointred", 6, true, "MissionCar", false, false, false},
                      FinishCase{"Mission6Pointred", 1, true, "MissionCar", true, true, false}));

TEST_F(GameFixture, BoxIsPickedUpWhenItsTriggerIsLiveWhateverTheMission) {
  Place place(*this, "Mission7PickUpPoint");
  Object& box = CreateObject("Mission7Box");
  place.pickup->Mission7Box = &box;
  // The place is its own pickup point, so hiding that object also switches the trigger off.
  place.pickup->Mission7PickUpPoint = &place.pickup->GetObject();
  // Raised beforehand because the pickup has to withdraw a pending completion; starting from
  // false, the check below would prove nothing.
  P::CanStartCompletionCountdown = true;
  // Mission 3 is current and none has been started, yet the box counts: the handler goes by the
  // trigger being live, not by the mission number.
  M::CurrentMissionInt = 3;
  place.Enter("PlayerTransform", "Player");
  EXPECT_TRUE(P::PickedUpBox);
  EXPECT_TRUE(P::StartPickupCountdown);
  EXPECT_FALSE(P::CanStartCompletionCountdown);
  EXPECT_FALSE(box.ActiveSelf());
  EXPECT_FALSE(place.pickup->GetObject().ActiveSelf());
}

TEST_F(GameFixture, BombIsPickedUpOnFootOrInAPlayerCar) {
  for (const char* tag : {"Player", "PlayerCar"}) {
    NewScene();
    // The flag is static and outlives the scene; without the reset the second pass would find it
    // true from the first.
    P::PickedUpBomb = false;
    Place place(*this, "Mission5PickUpPoint");
    Object& satchel = CreateObject("Mission5Satchel");
    place.pickup->Mission5Bomb = &satchel;
    place.pickup->Mission5PickUpPoint = &place.pickup->GetObject();
    place.Enter("Visitor", tag);
    EXPECT_TRUE(P::PickedUpBomb) << tag;
    EXPECT_TRUE(P::StartPickupCountdown) << tag;
    EXPECT_FALSE(satchel.ActiveSelf()) << tag;
    EXPECT_FALSE(place.pickup->GetObject().ActiveSelf()) << tag;
  }
}

struct PackageCase {
  const char* layer;
  const char* tag;
  bool running;
  bool counts;
};

class Package : public GameFixture, public ::testing::WithParamInterface<PackageCase> {};

TEST_P(Package, CountsOnlyForTheHelicopterWhileAMissionRuns) {
  const PackageCase c = GetParam();
  M::CurrentMissionInt = 8;
  M::MissionsCompleting = c.running;
  struct Point {
    const char* place;
    // A pointer to the member and one to the static flag let a single loop cover the three
    // packages, each place with its own box field and its own flag.
    Ref<Object> ObjectPickup::*boxField;
    const bool* pickedUp;
  };
  const Point points[] = {{"PickUpPoint1", &ObjectPickup::Mission8Box1, &P::PickedUpBox1},
                          {"PickUpPoint2", &ObjectPickup::Mission8Box2, &P::PickedUpBox2},
                          {"PickUpPoint3", &ObjectPickup::Mission8Box3, &P::PickedUpBox3}};
  for (const Point& p : points) {
    Place place(*this, p.place);
    Object& box = CreateObject("Package");
    place.pickup->*p.boxField = &box;
    place.Enter("Cube", c.tag, c.layer);
    EXPECT_EQ(*p.pickedUp, c.counts) << p.place;
    EXPECT_EQ(box.ActiveSelf(), !c.counts) << p.place;
  }
}

// The layer decides, not the tag: an Untagged visitor on the Helicopter layer counts, while Player
// and PlayerCar on the Default layer don't. Even the helicopter needs a running mission.
INSTANTIATE_TEST_SUITE_P(Missions, Package,
                         ::testing::Values(PackageCase{"Helicopter", "Untagged", true, true},
                                           PackageCase{"Helicopter", "Untagged", false, false},
                                           PackageCase{"Default", "Player", true, false},
                                           PackageCase{"Default", "PlayerCar", true, false}));

struct DeliveryCase {
  int mission;
  bool running;
  bool counts;
};

class Delivery : public GameFixture, public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(Delivery, CountsOnlyInMissionEight) {
  const DeliveryCase c = GetParam();
  Place place(*this, "Mission10FinishPoint");
  M::CurrentMissionInt = c.mission;
  M::MissionsCompleting = c.running;
  place.Enter("Cube", "Untagged", "Helicopter");
  EXPECT_EQ(P::EnteredM10FinishPoint, c.counts);
  // The delivery asks for the completion countdown itself, so a refused delivery must leave this
  // request down as well.
  EXPECT_EQ(P::CanStartCompletionCountdown, c.counts);
  EXPECT_FALSE(P::EnteredFinish)
      << "mission 8 is closed by the delivery itself, not by the finish advance";
}

// Whether or not the packages were picked up; a delivery left over from an
// earlier run of the city would otherwise pay in missions 9 and 10.
INSTANTIATE_TEST_SUITE_P(Missions, Delivery,
                         ::testing::Values(DeliveryCase{8, true, true},
                                           DeliveryCase{8, false, false},
                                           DeliveryCase{9, true, false},
                                           DeliveryCase{10, true, false}));

TEST_F(GameFixture, PoliceCarThroughPickupTriggersInMissionTwoPaysNothing) {
  MissionsWorld w(*this);
  w.Start();
  w.StartMission(2);
  // Waits past the four seconds of the goal text, so any message found at the end would have to
  // come from a completion.
  Seconds(4.1f);
  GUIControls::TotalCoins = 0;
  Collider& police = Add<BoxCollider>(w.Obj("CopCar"));
  w.Obj("CopCar").SetTag("MissionCar");
  for (const char* path :
       {"Mission1FinishPoint/FinishPoint", "Mission6Pointred", "Mission10PickupPoint1"}) {
    Add<ObjectPickup>(w.Obj(path)).OnTriggerEnter(police);
    EXPECT_FALSE(P::EnteredFinish) << path;
    EXPECT_FALSE(P::CanStartCompletionCountdown) << path;
  }
  // Gives CompleteMissions a second of frames to act on anything the triggers left behind, so the
  // checks cover what is paid and shown as well as the flags.
  Seconds(1);
  EXPECT_EQ(GUIControls::TotalCoins, 0);
  EXPECT_EQ(w.Message(), "");
  EXPECT_EQ(M::CurrentMissionInt, 2);
  EXPECT_TRUE(M::MissionsCompleting);
}

TEST_F(GameFixture, FinishPointIsHiddenEachFrameWhileNoMissionRuns) {
  NewScene();
  Place place(*this, "FinishPoint");
  Object& group = *place.pickup->FinishPoint;
  M::MissionsCompleting = true;
  // With a mission running the group has to stay visible over the frames; once none runs, a single
  // frame is enough to hide it.
  Frames(2);
  EXPECT_TRUE(group.ActiveSelf());
  M::MissionsCompleting = false;
  Frames(1);
  EXPECT_FALSE(group.ActiveSelf());
}

// A mission left to run out while its pickup still lies there: the thing to
// pick up goes out of view with its trigger, and both come back, live, when the
// mission is started again.
struct LeftPickup {
  int mission;
  const char* trigger;
  const char* item;
};
class FailedMission : public GameFixture, public ::testing::WithParamInterface<LeftPickup> {};

TEST_P(FailedMission, HidesThePickupWithItsTriggerAndShowsBothAgain) {
  const LeftPickup& c = GetParam();
  // The store is filled before the scene loads, so the city starts at this mission without the
  // first-play hint. The test uses the FreeRoam scene and moves the player, instead of calling the
  // handlers by hand.
  Store().SetInt("ShownMissionsTextInt", 1);
  Store().SetInt("CurrentMissionInt", c.mission);
  LoadScene("FreeRoam");
  Object& player = Find("PlayerTransform");
  const Vec3 away = player.Position();
  player.SetPosition(Find("MissionPoint").Position());
  Frames(3);
  ASSERT_TRUE(M::MissionsCompleting);
  // Takes the player out of the marker, so that coming back later counts as a new entry.
  player.SetPosition(away);
  Frames(2);
  Object& trigger = Find(c.trigger);
  Object& item = Find(c.item);
  EXPECT_TRUE(trigger.ActiveSelf() && item.ActiveSelf()) << "shown at the start";
  // Short enough to run out within the five frames that follow.
  Get<CompleteMissions>("MissionPoint").MissionTime = 0.05f;
  Frames(5);
  ASSERT_FALSE(M::MissionsCompleting) << "failed";
  EXPECT_FALSE(trigger.ActiveSelf());
  EXPECT_FALSE(item.ActiveSelf()) << "not left in view without its trigger";
  // Waits until the three-second failure message is over before the second attempt.
  Seconds(3.5f);
  player.SetPosition(Find("MissionPoint").Position());
  Frames(3);
  ASSERT_TRUE(M::MissionsCompleting) << "started again";
  EXPECT_TRUE(trigger.ActiveSelf() && item.ActiveSelf());
  // Being visible is not enough: the trigger also has to report the player again after it was
  // hidden.
  player.SetPosition(trigger.Position());
  Frames(3);
  EXPECT_TRUE(c.mission == 7 ? P::PickedUpBox : P::PickedUpBomb) << "picked up";
  EXPECT_FALSE(item.ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Missions, FailedMission,
    ::testing::Values(LeftPickup{7, "Mission7PickUpPoint", "Mission7Box"},
                      LeftPickup{10, "Mission5PickUpPoint", "Mission5Satchel"}),
    [](const auto& info) { return "Mission" + std::to_string(info.param.mission); });

// The engine's own report: a mission car's body collider entering the finish.
TEST_F(GameFixture, MissionCarDrivenIntoTheFinishRaisesItThroughThePhysics) {
  NewScene();
  Place place(*this, "FinishPoint");
  // With sizes as full edge lengths, the trigger reaches from 47.5 to 52.5 along z. The car's
  // shell is 4.5 long, so at the origin it ends at 2.25, far outside, and at z 50 it spans 47.75
  // to 52.25, wholly inside.
  place.pickup->GetObject().SetPosition({0, 2, 50});
  place.pickup->GetObject().GetComponent<BoxCollider>()->size = {10, 4, 5};
  Object& car = CreateObject("Mission1Car");
  car.SetTag("MissionCar");
  auto& body = Add<RigidBody>(car);
  // A kinematic body isn't moved by gravity or contacts, so the car stays where SetPosition puts
  // it.
  body.isKinematic = true;
  Object& shell = CreateObject("CarCollider", &car);
  // The collider sits on this child, and the trigger is handed the collider, so the child carries
  // the tag as well as the car.
  shell.SetTag("MissionCar");
  Add<BoxCollider>(shell).size = {2, 1.5f, 4.5f};
  shell.SetLocalPosition({0, 0.75f, 0});
  M::CurrentMissionInt = 1;
  M::MissionsCompleting = true;
  GUIControls::DrivingMission1Car = true;
  // Frames away from the finish come first, to show that the flags are raised by the move and not
  // by the setup.
  Frames(3);
  EXPECT_FALSE(FinishRaised());
  car.SetPosition({0, 0, 50});
  Frames(3);
  EXPECT_TRUE(FinishRaised());
}

}  // namespace
}  // namespace bt::test
