// The gun store's and the garage's entrances, one table of the twins, on the
// real city scene.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Label.h"
#include "game/shops/GarageScript.h"
#include "game/shops/GunStoreScript.h"
#include "game/shops/StoreEntrance.h"
#include "tests/game/GameFixture.h"

namespace bt {
namespace {

using test::GameFixture;

// One row per door: scene object names to look up, and pointers to the shop script's static
// members, so one test body can check either shop.
struct Twin {
  const char* name;
  const char* entrance;  // the door's trigger, carrying the entrance
  const char* contents;
  const char* enterPoint;
  const char* text;
  const char* message;
  Vec3* enterPointV3;
  bool* entered;
  bool* showText;
  float* textTime;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const Twin& c, std::ostream* os) {
  *os << c.name;
}
const Twin kTwins[] = {
    {"GunStore", "WeaponShopEnter", "GunObjects", "GunStoreEnterPoint", "GunStoreText",
     "Get out of the car to enter the gun store.", &GunStoreScript::GunStoreEnterPointV3,
     &GunStoreScript::EnteredGunStore, &GunStoreScript::ShowGunStoreText,
     &GunStoreScript::GunStoreTextTime},
    {"Garage", "GarageEnter", "GarageCars", "GarageEnterPoint", "GarageText",
     "Get out of the car to enter the garage.", &GarageScript::GarageEnterPointV3,
     &GarageScript::EnteredGarage, &GarageScript::ShowGarageText, &GarageScript::GarageTextTime},
};

class EntranceTest : public GameFixture, public testing::WithParamInterface<Twin> {
 protected:
  void SetUp() override { LoadScene("FreeRoam"); }
  // Something with the tag walks or drives into the door.
  void Arrive(const std::string& tag) {
    // The trigger handler is called directly, without physics or a frame step, so checks right
    // after Arrive see what the call itself did.
    Collider* collider = nullptr;
    if (tag == "Player") {
      collider = Find("PlayerTransform").GetComponent<Collider>();
    } else {
      Object& car = CreateObject("CarCollider");
      car.SetTag(tag);
      car.SetPosition({0, 500, 0});  // out of everyone's way
      collider = &Add<BoxCollider>(car);
    }
    Find(GetParam().entrance).GetComponent<StoreEntrance>()->OnTriggerEnter(*collider);
  }
  Vec3 Player() { return Find("PlayerTransform").Position(); }
  Label& Text() { return Get<Label>(GetParam().text); }
};

TEST_P(EntranceTest, SceneStartTakesTheEnterPointAndPutsTheContentsAway) {
  const Twin& t = GetParam();
  EXPECT_EQ(*t.enterPointV3, Find(t.enterPoint).Position());
  EXPECT_FALSE(Find(t.contents).ActiveSelf());
  // A scene load does not clear this flag (see EnteredFlagOutlivesARestartButTheContentsGoAway),
  // so the check relies on it being clear beforehand.
  EXPECT_FALSE(*t.entered);
}

TEST_P(EntranceTest, WalkingInMovesThePlayerInsideAndSwitchesTheContentsOn) {
  const Twin& t = GetParam();
  Arrive("Player");
  EXPECT_TRUE(*t.entered);
  EXPECT_TRUE(Find(t.contents).ActiveSelf());
  EXPECT_EQ(Player(), *t.enterPointV3);
  // Again while inside, the contents on already: the same move.
  Find("PlayerTransform").SetPosition(*t.enterPointV3 + Vec3{3, 0, 0});
  // The 3 unit offset makes the second move visible; without it the player would already stand on
  // the point and the check would prove nothing.
  Arrive("Player");
  EXPECT_EQ(Player(), *t.enterPointV3);
  EXPECT_TRUE(Find(t.contents).ActiveSelf());
  EXPECT_FALSE(Text().Enabled());
}

TEST_P(EntranceTest, EnterPointIsTheOneTakenAtSceneStart) {
  const Twin& t = GetParam();
  // A copy, not a reference: the marker then moves 5 along z, so an entrance reading it live would
  // put the player 5 away from this value.
  const Vec3 taken = *t.enterPointV3;
  Find(t.enterPoint).SetPosition(taken + Vec3{0, 0, 5});
  Arrive("Player");
  EXPECT_EQ(Player(), taken);
}

TEST_P(EntranceTest, DrivingInShowsTheMessageOneAndAHalfSecondsAndMovesNobody) {
  const Twin& t = GetParam();
  const Vec3 before = Player();
  Arrive("PlayerCar");
  EXPECT_TRUE(Text().Enabled());
  EXPECT_EQ(Text().text, t.message);
  EXPECT_TRUE(*t.showText);
  EXPECT_FALSE(*t.entered);
  EXPECT_EQ(Player(), before);
  EXPECT_FALSE(Find(t.contents).ActiveSelf());
  Seconds(1.0f);
  // A second drive in restarts nothing: the message ends with the first countdown.
  Arrive("PlayerCar");
  // 1.0 + 0.45 = 1.45 s is just short of 1.5, and the next 0.1 passes it. Had the second arrival
  // restarted the countdown, the text would last until 2.5 s.
  Seconds(0.45f);
  EXPECT_TRUE(Text().Enabled());
  Seconds(0.1f);
  EXPECT_FALSE(Text().Enabled());
  EXPECT_FALSE(*t.showText);
  // The countdown is back at its full length, ready for the next message.
  EXPECT_FLOAT_EQ(*t.textTime, 1.5f);
}

TEST_P(EntranceTest, MessageWaitsWhileTheGameIsHeld) {
  Arrive("PlayerCar");
  Rt().time.timeScale = 0;
  // Far longer than the 1.5 s message, so a countdown that ignored timeScale would have ended
  // here.
  Seconds(5);
  EXPECT_TRUE(Text().Enabled());
  Rt().time.timeScale = 1;
  Seconds(1.6f);
  EXPECT_FALSE(Text().Enabled());
}

TEST_P(EntranceTest, OtherTagsDoNothing) {
  const Twin& t = GetParam();
  const Vec3 before = Player();
  Arrive("AICars");
  Arrive("Untagged");
  // Both flags must be clear: neither the walking nor the driving branch may react to these tags.
  EXPECT_FALSE(*t.entered || *t.showText);
  EXPECT_EQ(Player(), before);
  EXPECT_FALSE(Find(t.contents).ActiveSelf());
  EXPECT_FALSE(Text().Enabled());
}

TEST_P(EntranceTest, EnteredFlagOutlivesARestartButTheContentsGoAway) {
  const Twin& t = GetParam();
  Arrive("Player");
  LoadScene("FreeRoam");
  // The flag is a static member, so it does not go with the scene's objects; walking into the
  // store's exit is what clears it.
  EXPECT_TRUE(*t.entered);
  EXPECT_FALSE(Find(t.contents).ActiveSelf());
}

// Runs each test once per row, with the row's name as suffix, so names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Twins, EntranceTest, testing::ValuesIn(kTwins),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt
