// Every shared member of the game classes, as scripts find it by "Class.Member":
// its kind and the value it holds from process start until something writes it.
// Nothing in this program writes a member, so every case reads initial values.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/registry/Registry.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace bt {
namespace {

// One expected row of the table below, tying a script-visible name to the type and starting value
// it must have. The name is the registry key, kind decides how the registered address is read
// back, and the remaining fields give the value to compare. Rows are used in two directions: each
// is looked up in the registry and its memory compared, and later the registry is walked to find
// members that have no row. Registration has to run before either, because the rows hold only
// names and find their storage through the registry.
struct Initial {
  const char* name;
  FieldKind kind;
  // Compared only for List rows. The other helpers fill it with Int as a placeholder, so it says
  // nothing about a member that is not a list.
  FieldKind elementKind;
  float number;  // bools as 0 / 1; ignored for 3-vectors, references and lists
};

// The 1 or 0 stored here is turned back into a bool by comparing with zero, so no float rounding
// is involved.
constexpr Initial Bool(const char* name, bool v) {
  return {name, FieldKind::Bool, FieldKind::Int, v ? 1.0f : 0.0f};
}
// The value passes through a float and is cast back in the check. That is exact up to 16777216 in
// either direction; a larger start value could be rounded and then compare wrongly.
constexpr Initial Int(const char* name, int v) {
  return {name, FieldKind::Int, FieldKind::Int, static_cast<float>(v)};
}
constexpr Initial Float(const char* name, float v) {
  return {name, FieldKind::Float, FieldKind::Int, v};
}
// A 3-vector at (0, 0, 0).
constexpr Initial Zero3(const char* name) {
  // The zero here is never read: the check compares x, y and z with literal zeros. A vector that
  // starts anywhere else would need new fields in the row and a new comparison.
  return {name, FieldKind::Vec3, FieldKind::Int, 0};
}
// A reference to a scene object, unset.
constexpr Initial None(const char* name) {
  // Unset means both a stored index of 0 and a null pointer; the check asks for the two
  // separately.
  return {name, FieldKind::ObjectRef, FieldKind::Int, 0};
}
// A reference to the AdsScript component, unset.
constexpr Initial NoneAds(const char* name) {
  // Only the kind is recorded, so the check proves that the member is some component reference,
  // not which component type it refers to.
  return {name, FieldKind::ComponentRef, FieldKind::Int, 0};
}
// A list of bools, empty.
constexpr Initial EmptyBools(const char* name) {
  // The one helper that sets elementKind to something that is checked, since the test must know
  // the element type before it can view the storage as a vector.
  return {name, FieldKind::List, FieldKind::Bool, 0};
}

// Row order is free, as every lookup goes by full name. A new shared member in one of these
// classes needs a row here, or the reverse check reports it; a removed or renamed one makes its
// old row fail as not registered. A new class also has to be added to kClasses, otherwise its
// members without rows go unnoticed.
const Initial kInitial[] = {
    // GUIControls
    None("GUIControls.CurrentPlayer"),
    Bool("GUIControls.PlayerOnly", true),
    Bool("GUIControls.DrivingMission1Car", false),
    Bool("GUIControls.DrivingMission4Car", false),
    Bool("GUIControls.DrivingMission6Car", false),
    Bool("GUIControls.DrivingMission9Car", false),
    Bool("GUIControls.FlyingHelicopter", false),
    Bool("GUIControls.PlayerControlling", false),
    Bool("GUIControls.VehicleControlling", false),
    Bool("GUIControls.ShowWatchVideo", false),
    Bool("GUIControls.ShowStuntsText", false),
    Int("GUIControls.StuntReward", 0),
    Bool("GUIControls.GamePaused", false),
    Int("GUIControls.CameraInt", 0),
    Int("GUIControls.TotalCoins", 0),
    Bool("GUIControls.GunClicked", false),
    Bool("GUIControls.IsAiming", false),
    Bool("GUIControls.StartAimTimer", false),
    Bool("GUIControls.ResetAimTimer", false),
    Bool("GUIControls.WithNoWeapon", false),
    // CarEnterExit
    Bool("CarEnterExit.ShowEnterExitButton", false),
    Bool("CarEnterExit.HelicopterAreaEntered", false),
    Bool("CarEnterExit.InDangerZone", false),
    Bool("CarEnterExit.InBombZone", false),
    Bool("CarEnterExit.StartTextCountdown", false),
    Bool("CarEnterExit.StartHelicopterText", false),
    Float("CarEnterExit.HelicopterTextTimer", 3.0f),
    // SaveGameScript
    Bool("SaveGameScript.ShowBuyAmmo", false),
    Zero3("SaveGameScript.House1Start"),
    Zero3("SaveGameScript.House2Start"),
    Zero3("SaveGameScript.House3Start"),
    Zero3("SaveGameScript.House4Start"),
    Zero3("SaveGameScript.House5Start"),
    Zero3("SaveGameScript.GarageExitPositionV3"),
    Zero3("SaveGameScript.GunStoreExitPositionV3"),
    Int("SaveGameScript.StartInHouse1Int", 0),
    Int("SaveGameScript.StartInHouse2Int", 0),
    Int("SaveGameScript.StartInHouse3Int", 0),
    Int("SaveGameScript.StartInHouse4Int", 0),
    Int("SaveGameScript.StartInHouse5Int", 0),
    Int("SaveGameScript.OwnHouse1Int", 0),
    Int("SaveGameScript.OwnHouse2Int", 0),
    Int("SaveGameScript.OwnHouse3Int", 0),
    Int("SaveGameScript.OwnHouse4Int", 0),
    Int("SaveGameScript.OwnHouse5Int", 0),
    Int("SaveGameScript.OwnCar1Int", 0),
    Int("SaveGameScript.OwnCar2Int", 0),
    Int("SaveGameScript.OwnCar3Int", 0),
    Int("SaveGameScript.OwnGun1Int", 0),
    Int("SaveGameScript.OwnGun2Int", 0),
    Int("SaveGameScript.OwnGun3Int", 0),
    Bool("SaveGameScript.OwnHouse1", false),
    Bool("SaveGameScript.OwnHouse2", false),
    Bool("SaveGameScript.OwnHouse3", false),
    Bool("SaveGameScript.OwnHouse4", false),
    Bool("SaveGameScript.OwnHouse5", false),
    Bool("SaveGameScript.BoughtCar1", false),
    Bool("SaveGameScript.BoughtCar2", false),
    Bool("SaveGameScript.BoughtCar3", false),
    Bool("SaveGameScript.BoughtGun1", false),
    Bool("SaveGameScript.BoughtGun2", false),
    Bool("SaveGameScript.BoughtGun3", false),
    Bool("SaveGameScript.ShowGun1", false),
    Bool("SaveGameScript.ShowGun2", false),
    Bool("SaveGameScript.ShowGun3", false),
    Bool("SaveGameScript.OwnCar1", false),
    Bool("SaveGameScript.OwnCar2", false),
    Bool("SaveGameScript.OwnCar3", false),
    Bool("SaveGameScript.OwnGun1", false),
    Bool("SaveGameScript.OwnGun2", false),
    Bool("SaveGameScript.OwnGun3", false),
    Bool("SaveGameScript.StartInHouse1", false),
    Bool("SaveGameScript.StartInHouse2", false),
    Bool("SaveGameScript.StartInHouse3", false),
    Bool("SaveGameScript.StartInHouse4", false),
    Bool("SaveGameScript.StartInHouse5", false),
    Bool("SaveGameScript.InHouse1Area", false),
    Bool("SaveGameScript.InHouse2Area", false),
    Bool("SaveGameScript.InHouse3Area", false),
    Bool("SaveGameScript.InHouse4Area", false),
    Bool("SaveGameScript.InHouse5Area", false),
    Bool("SaveGameScript.InCar1Area", false),
    Bool("SaveGameScript.InCar2Area", false),
    Bool("SaveGameScript.InCar3Area", false),
    Bool("SaveGameScript.InGun1Area", false),
    Bool("SaveGameScript.InGun2Area", false),
    Bool("SaveGameScript.InGun3Area", false),
    Bool("SaveGameScript.ShowBuyHouse", false),
    Bool("SaveGameScript.ShowSaveGame", false),
    Bool("SaveGameScript.ShowBuyCar", false),
    Bool("SaveGameScript.ShowBuyGun", false),
    Float("SaveGameScript.MessageTime", 1.5f),
    Float("SaveGameScript.BoughtCarTextTime", 3.0f),
    Bool("SaveGameScript.StartTextTimer", false),
    Bool("SaveGameScript.StartBoughtCarTextTimer", false),
    Bool("SaveGameScript.SavedInHouse2", false),
    // GarageScript
    Zero3("GarageScript.GarageEnterPointV3"),
    Float("GarageScript.GarageTextTime", 1.5f),
    Bool("GarageScript.EnteredGarage", false),
    Bool("GarageScript.ShowGarageText", false),
    // GunStoreScript
    Zero3("GunStoreScript.GunStoreEnterPointV3"),
    Float("GunStoreScript.GunStoreTextTime", 1.5f),
    Bool("GunStoreScript.EnteredGunStore", false),
    Bool("GunStoreScript.ShowGunStoreText", false),
    // AdsScript
    NoneAds("AdsScript.RewardedVideo"),
    Bool("AdsScript.StartTextTimer", false),
    Float("AdsScript.AdsTextTimer", 1.5f),
    Bool("AdsScript.StartAdTimer", false),
    Float("AdsScript.AdTimer", 60.0f),
    Bool("AdsScript.CanShowAd", false),
    Bool("AdsScript.ShowRewardedVideo", false),
    // CompleteMissions
    Bool("CompleteMissions.MissionsCompleting", false),
    Bool("CompleteMissions.StartCountdown", false),
    Bool("CompleteMissions.StartMissionCountdown", false),
    Bool("CompleteMissions.StartCompletionCountdown", false),
    Bool("CompleteMissions.ShownMissionsText", false),
    Bool("CompleteMissions.EnteredBuggy", false),
    Bool("CompleteMissions.SetBomb", false),
    Bool("CompleteMissions.BlowUpCar", false),
    Bool("CompleteMissions.DrivingAnyCar", false),
    Int("CompleteMissions.ShownMissionsTextInt", 0),
    Int("CompleteMissions.CurrentMissionInt", 0),
    None("CompleteMissions.ArrowTarget"),
    // ObjectPickup
    Bool("ObjectPickup.EnteredFinish", false),
    Bool("ObjectPickup.CanStartCompletionCountdown", false),
    Bool("ObjectPickup.StartPickupCountdown", false),
    Bool("ObjectPickup.PickedUpBox", false),
    Bool("ObjectPickup.PickedUpBomb", false),
    Bool("ObjectPickup.PickedUpBox1", false),
    Bool("ObjectPickup.PickedUpBox2", false),
    Bool("ObjectPickup.PickedUpBox3", false),
    Bool("ObjectPickup.EnteredM10FinishPoint", false),
    // StuntScript
    Bool("StuntScript.EnteredStunts", false),
    Bool("StuntScript.DidComlpete", false),
    // CarSpawnScript
    None("CarSpawnScript.Player"),
    Bool("CarSpawnScript.SpawnCar", false),
    Int("CarSpawnScript.TotalCars", 0),
    // CarScript
    None("CarScript.Player"),
    // CharacterWalkAnimation
    Bool("CharacterWalkAnimation.PedestrianHit", false),
    // GunScript
    Bool("GunScript.IsAiming", false),
    Bool("GunScript.StartPistolIK", false),
    Bool("GunScript.ResetPistolIK", false),
    Bool("GunScript.StartAimTimer", false),
    Float("GunScript.PistolFireRate", 0.3f),
    Float("GunScript.RifleFireRate", 0.14f),
    Bool("GunScript.PistolStartFireRateTimer", false),
    Bool("GunScript.PistolCanFireBullet", false),
    Bool("GunScript.RifleStartFireRateTimer", false),
    Bool("GunScript.RifleCanFireBullet", false),
    Int("GunScript.PistolAmmoCount", 10),
    Int("GunScript.PistolClipCount", 1),
    Int("GunScript.AKAmmoCount", 30),
    Int("GunScript.AKClipCount", 1),
    Int("GunScript.M4AmmoCount", 30),
    Int("GunScript.M4ClipCount", 1),
    Bool("GunScript.AmmoWatchVideo", false),
    Bool("GunScript.PlayerArmed", false),
    Bool("GunScript.PistolArmed", false),
    Bool("GunScript.AKArmed", false),
    Bool("GunScript.M4Armed", false),
    Bool("GunScript.StartPistol", false),
    Bool("GunScript.StartAK", false),
    Bool("GunScript.StartM4", false),
    // Bullet
    Int("Bullet.GunDamge", 10),
    // HelicopterControls
    Float("HelicopterControls.rotor_Velocity", 0.0f),
    Bool("HelicopterControls.FiredMissles", false),
    EmptyBools("HelicopterControls.ControlBools"),
    // CameraOrbit
    Float("CameraOrbit.x", 0.0f),
    Float("CameraOrbit.y", 0.0f),
    // HelicopterCamera
    Float("HelicopterCamera.x", 0.0f),
    Float("HelicopterCamera.y", 0.0f),
};

// The class parts that the reverse check accepts, compared as whole, case-sensitive strings.
// Members of a class left out of this list are skipped there, not reported.
const char* const kClasses[] = {
    "GUIControls", "CarEnterExit",           "SaveGameScript", "GarageScript", "GunStoreScript",
    "AdsScript",   "CompleteMissions",       "ObjectPickup",   "StuntScript",  "CarSpawnScript",
    "CarScript",   "CharacterWalkAnimation", "GunScript",      "Bullet",       "HelicopterControls",
    "CameraOrbit", "HelicopterCamera"};

class SharedMembers : public ::testing::Test {
 protected:
  // GoogleTest calls this once before the first test of the suite, so the tests share one filled
  // registry and none of them registers anything itself.
  static void SetUpTestSuite() { RegisterAllComponents(); }
};

TEST_F(SharedMembers, RegistrationHasNoProblems) {
  std::string all;
  // Joins the problems into one text so that a single failure prints them all, one per line.
  for (const std::string& line : RegistrationProblems()) all += line + "\n";
  EXPECT_TRUE(all.empty()) << all;
}

TEST_F(SharedMembers, EachHoldsItsInitialValue) {
  for (const Initial& want : kInitial) {
    // Adds the member's name to any failure in this iteration; the comparisons below would
    // otherwise print only bare values.
    SCOPED_TRACE(want.name);
    const StaticInfo* s = StaticRegistry::Instance().Find(want.name);
    // Fatal because the next lines dereference the pointer. It also ends the whole test, so rows
    // after the first missing member are not checked in that run.
    ASSERT_NE(s, nullptr) << "not registered";
    // Has to come before the switch: the address is untyped, and reading it as the wrong type
    // would be undefined behaviour, not a clean mismatch.
    ASSERT_EQ(s->kind, want.kind);
    switch (want.kind) {
      case FieldKind::Bool:
        EXPECT_EQ(*static_cast<const bool*>(s->address), want.number != 0);
        break;
      case FieldKind::Int:
        EXPECT_EQ(*static_cast<const int*>(s->address), static_cast<int>(want.number));
        break;
      case FieldKind::Float:
        // Allows a few units in the last place, which suits values such as 0.14 that have no exact
        // binary form.
        EXPECT_FLOAT_EQ(*static_cast<const float*>(s->address), want.number);
        break;
      case FieldKind::Vec3: {
        const Vec3& v = *static_cast<const Vec3*>(s->address);
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_EQ(v.z, 0.0f);
        break;
      }
      case FieldKind::ObjectRef:
      case FieldKind::ComponentRef: {
        // Both reference kinds are read through their common base. A cast from an untyped pointer
        // makes no base-class adjustment, so the registered address must be that of the RefBase
        // part itself.
        const RefBase& r = *static_cast<const RefBase*>(s->address);
        // Checked beside the pointer so that a reference holding some index but resolving to null
        // does not pass as unset.
        EXPECT_EQ(r.index, 0u);
        EXPECT_EQ(r.Raw(), nullptr);
        break;
      }
      case FieldKind::List:
        // Fatal, since vector<bool> is a packed specialisation and a list of another element type
        // must not be viewed through it.
        ASSERT_EQ(s->elementKind, want.elementKind);
        EXPECT_TRUE(static_cast<const std::vector<bool>*>(s->address)->empty());
        break;
      // A row of a kind without a case above fails here instead of passing unchecked, and the loop
      // carries on with the next row.
      default:
        ADD_FAILURE() << "no initial value of this kind in the table";
    }
  }
}

// The table is the whole list: a member of these classes registered under a name
// the table lacks (a misspelling, a stray extra) shows here.
TEST_F(SharedMembers, NoneRegisteredBeyondTheTable) {
  // Holds strings, not the table's char pointers, so that lookups compare text and not addresses.
  std::set<std::string> known;
  for (const Initial& want : kInitial) known.insert(want.name);
  const std::set<std::string> classes(std::begin(kClasses), std::end(kClasses));
  for (const StaticInfo* s : StaticRegistry::Instance().All()) {
    // Takes the text before the first dot: for "GunScript.IsAiming" the dot is at 9, which leaves
    // "GunScript". With no dot, find returns npos and the whole name is taken as the class.
    const std::string cls = s->name.substr(0, s->name.find('.'));
    // The registry may also hold members of other classes, which this table does not cover. A
    // misspelled class part is skipped here too, but then the correctly spelled row fails in the
    // initial-value test.
    if (!classes.count(cls)) continue;
    // Not fatal, so one run lists every stray member.
    EXPECT_TRUE(known.count(s->name)) << s->name << " is not in the table";
  }
}

TEST_F(SharedMembers, EveryClassIsAComponentScenesMayName) {
  for (const char* cls : kClasses) {
    const ComponentType* type = ComponentRegistry::Instance().Find(cls);
    // Stops the test before the null pointer would be used below; classes later in the list then
    // wait for the next run.
    ASSERT_NE(type, nullptr) << cls;
    EXPECT_EQ(type->name, cls);
    // Tests only that a creation function is set. It is not called, so no component is built here.
    EXPECT_TRUE(type->create) << cls << " cannot be created from a scene file";
  }
}

}  // namespace
}  // namespace bt
