// Bullets and their hits, the fire button and the T key's test gun.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/input/Key.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/services/AppConfig.h"
#include "game/player/GUIControls.h"
#include "game/vehicles/CarScript.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/GunFire.h"
#include "tests/game/GameFixture.h"

namespace bt::test {
namespace {

// Hands bullets made-up contacts and reads back car health, surviving objects and sounds. Most
// bullet tests start from an empty scene, build a bullet with Shot and a target, and call the
// bullet's OnCollision inside the scene's Notify, either through Hit or directly when two contacts
// must fall in one step. One test lets a moving bullet meet a box through physics instead. The
// fire button tests load a scene and use touches, and the T key tests drive GunFire with a
// template made by the same Shot.
class BulletTest : public GameFixture {
 protected:
  void SetUp() override { NewScene(); }

  // A fired bullet, as GunScript copies it from the template (or the template).
  Object& Shot(const std::string& name = "RealBullet(Clone)", Vec3 at = Vec3{0, 1, 0},
               bool isTemplate = false) {
    Object& b = CreateObject(name);
    b.SetTemplate(isTemplate);
    b.SetTag("Bullet");
    b.SetPosition(at);
    RigidBody& body = Add<RigidBody>(b);
    // Without gravity a shot keeps its height, so the flight tests can count on a straight path.
    body.useGravity = false;
    body.mass = 0.5f;
    // The long side lies along z, the local forward axis.
    Add<BoxCollider>(b).size = Vec3{0.12f, 0.12f, 0.9f};
    Add<Bullet>(b).BulletSound = AudioClip{"BulletHit"};
    return b;
  }
  // A stand-in car: only its health is used, so its own rules stay off.
  CarScript& Car(Object& o, float health) {
    CarScript& car = Add<CarScript>(o);
    car.SetEnabled(false);
    car.CarTotals = health;
    return car;
  }
  // The bullet's collision with `other`, reported as the physics step reports it.
  void Hit(Object& bullet, Object& other) {
    // Both fields name the struck object, even when the CarScript sits on its parent, so damage in
    // the "parent" rows shows that the bullet looks upward from what it touched.
    Collision c;
    c.colliderObject = &other;
    c.bodyObject = &other;
    Bullet& script = *bullet.GetComponent<Bullet>();
    // The bullet's removal has taken effect by the time Notify returns: callers check Exists
    // straight after Hit, with no frame between.
    CurrentScene().Notify([&] { script.OnCollision(c); });
  }
};

struct Target {
  const char* name;   // the object the bullet strikes
  const char* carAt;  // where the CarScript sits: "self", "parent" or "none"
  bool traffic;       // on the "AIVehicle" layer
  // Not read when carAt is "none", since there is no CarScript to check; those rows carry 0.
  float healthAfter;  // from 100
  bool sound;
  friend void PrintTo(const Target& t, std::ostream* os) { *os << t.name << "/" << t.carAt; }
};

class BulletHit : public BulletTest, public ::testing::WithParamInterface<Target> {};

TEST_P(BulletHit, DamagesANamedCarSoundsOffTrafficAndIsGone) {
  const Target& t = GetParam();
  Object& carObject = CreateObject("Vehicle");
  // Only the "parent" rows make the struck object a child. In the others it stands alone, and
  // "Vehicle" is an empty bystander.
  Object& struck =
      std::string(t.carAt) == "parent" ? CreateObject(t.name, &carObject) : CreateObject(t.name);
  CarScript* car = nullptr;
  if (std::string(t.carAt) == "parent") car = &Car(carObject, 100);
  if (std::string(t.carAt) == "self") car = &Car(struck, 100);
  // The layer goes on the struck object and not on its parent, so the sound rule is tested on the
  // thing touched.
  if (t.traffic) struck.SetLayer(Layers::Index("AIVehicle"));
  Object& bullet = Shot("RealBullet(Clone)", Vec3{1, 2, 3});
  Frames(1);

  Hit(bullet, struck);
  if (car) {
    EXPECT_EQ(car->CarTotals, t.healthAfter);
  }
  EXPECT_FALSE(Exists("RealBullet(Clone)")) << "gone at its first contact";
  // Object and playback are counted separately: a silent hit must leave neither a "BulletSound"
  // object nor a play of the clip.
  EXPECT_EQ(Count("BulletSound"), t.sound ? 1 : 0);
  EXPECT_EQ(PlayCount("BulletHit"), t.sound ? 1 : 0);
}

// Damage follows the name and sound follows the layer, independently. The two "CarCollider" rows
// with a parent differ only in traffic: both end at 90, but only the one off the traffic layer
// sounds. The name must match exactly, so "car" and a doubled "(Clone)" leave the health at 100.
INSTANTIATE_TEST_SUITE_P(Targets, BulletHit,
                         ::testing::Values(Target{"Car", "self", true, 90, false},
                                           Target{"Car(Clone)", "self", true, 90, false},
                                           Target{"CarCollider", "parent", true, 90, false},
                                           Target{"CarCollider", "parent", false, 90, true},
                                           Target{"Cars", "self", false, 90, true},
                                           // Not a car's name: no damage, whatever it carries.
                                           Target{"Truck", "self", false, 100, true},
                                           Target{"car", "self", false, 100, true},
                                           Target{"Car(Clone)(Clone)", "self", true, 100, false},
                                           // A car's name with no CarScript above it.
                                           Target{"CarCollider", "none", false, 0, true},
                                           Target{"Road", "none", false, 0, true}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so brackets
                           // are replaced. The index keeps names distinct if rows ever repeat:
                           // "Car(Clone)" at index 1 becomes "Car_Clone__self_traffic_1".
                           std::string n = std::string(info.param.name) + "_" + info.param.carAt +
                                           (info.param.traffic ? "_traffic" : "");
                           for (char& ch : n) {
                             if (ch == '(' || ch == ')') ch = '_';
                           }
                           return n + "_" + std::to_string(info.index);
                         });

struct Damage {
  float health;              // before the first hit
  // Its length also sets how many bullets are fired, so a row needs one entry for each hit.
  std::vector<float> after;  // after each hit
  friend void PrintTo(const Damage& d, std::ostream* os) { *os << "health " << d.health; }
};

class BulletDamage : public BulletTest, public ::testing::WithParamInterface<Damage> {};

// 10 a hit while the car has health left; at 0 or below it takes no more.
TEST_P(BulletDamage, TakesTenAHitWhileTheCarHasHealthLeft) {
  Object& car = CreateObject("Cars");
  Object& body = CreateObject("CarCollider", &car);
  CarScript& script = Car(car, GetParam().health);
  Frames(1);
  for (size_t i = 0; i < GetParam().after.size(); ++i) {
    // Each hit needs a new bullet, because a fired one is gone after its first contact.
    Hit(Shot(), body);
    EXPECT_EQ(script.CarTotals, GetParam().after[i]) << "after hit " << i + 1;
  }
  EXPECT_EQ(Count("BulletSound"), static_cast<int>(GetParam().after.size())) << "every hit sounds";
}

// The check comes before the subtraction and the result is not clamped: 15 goes to 5, then to -5,
// and stays there. Health 10 stops at exactly 0, while 0.5 still counts as health left and drops
// to -9.5.
INSTANTIATE_TEST_SUITE_P(Healths, BulletDamage,
                         ::testing::Values(Damage{15, {5, -5, -5, -5}}, Damage{10, {0, 0}},
                                           Damage{0, {0}}, Damage{-3, {-3}},
                                           Damage{0.5f, {-9.5f, -9.5f}}));

TEST_F(BulletTest, TheDamageIsTheOneSharedValue) {
  Object& car = CreateObject("Car");
  CarScript& script = Car(car, 100);
  // Set on the class and not on a bullet, so both shots below take it: 100 - 35 - 35 = 30.
  Bullet::GunDamge = 35;
  Frames(1);
  Hit(Shot(), car);
  Hit(Shot(), car);
  EXPECT_EQ(script.CarTotals, 30);
}

TEST_F(BulletTest, TheHitSoundIsItsOwnObjectForThreeSeconds) {
  Object& wall = CreateObject("Wall");
  Object& first = Shot("RealBullet(Clone)", Vec3{4, 1, 7});
  Object& second = Shot("RealBullet(Clone)", Vec3{-2, 3, 1});
  Frames(1);
  // One Notify around both calls makes them contacts of the same step. Calling Hit twice would
  // make two steps of it.
  CurrentScene().Notify([&] {
    Collision c;
    c.colliderObject = c.bodyObject = &wall;
    first.GetComponent<Bullet>()->OnCollision(c);
    second.GetComponent<Bullet>()->OnCollision(c);
  });
  const std::vector<Object*> sounds = CurrentScene().FindAll("BulletSound");
  ASSERT_EQ(sounds.size(), 2u) << "two bullets in one step, two sounds";
  // The two bullets stand in different places, so this shows that each sound stays where its own
  // bullet struck. The indexes rely on FindAll listing the sounds in the order of the contacts.
  EXPECT_EQ(sounds[0]->Position(), (Vec3{4, 1, 7}));
  EXPECT_EQ(sounds[1]->Position(), (Vec3{-2, 3, 1}));
  const AudioSource& source = *sounds[0]->GetComponent<AudioSource>();
  EXPECT_EQ(source.clip.name, "BulletHit");
  EXPECT_EQ(source.minDistance, 5);
  EXPECT_EQ(source.volume, 1);
  EXPECT_FALSE(source.loop);
  EXPECT_EQ(PlayCount("BulletHit"), 2);
  // The two waits bracket the three seconds: still there at 2.95 s, gone by 3.05 s.
  Seconds(2.95f);
  EXPECT_EQ(Count("BulletSound"), 2);
  Seconds(0.1f);
  EXPECT_EQ(Count("BulletSound"), 0);
}

TEST_F(BulletTest, OneBulletTouchingTwoThingsInOneStepHitsOnlyTheFirst) {
  Object& car = CreateObject("Cars");
  CarScript& script = Car(car, 100);
  Object& ground = CreateObject("Terrain");
  Object& bullet = Shot();
  Frames(1);
  CurrentScene().Notify([&] {
    Collision onGround, onCar;
    onGround.colliderObject = onGround.bodyObject = &ground;
    onCar.colliderObject = onCar.bodyObject = &car;
    // The ground comes first, so it uses up the bullet. The object can still be called until
    // Notify ends, which is why the bullet itself must ignore the second contact; otherwise the
    // car would fall to 90.
    bullet.GetComponent<Bullet>()->OnCollision(onGround);
    bullet.GetComponent<Bullet>()->OnCollision(onCar);
  });
  EXPECT_EQ(script.CarTotals, 100);
  EXPECT_EQ(Count("BulletSound"), 1);
  EXPECT_FALSE(Exists("RealBullet(Clone)"));
}

TEST_F(BulletTest, TheSceneTemplateTakesNoHarmFromBeingStruck) {
  Object& car = CreateObject("Cars");
  CarScript& script = Car(car, 100);
  // Shot's isTemplate stays false, so the name without "(Clone)" is all that sets this bullet
  // apart from the fired ones that vanish.
  Object& original = Shot("RealBullet");
  Frames(1);
  // The same object can be struck twice because it survives: 100 - 10 - 10 = 80, with one sound
  // for each contact.
  Hit(original, car);
  Hit(original, car);
  EXPECT_TRUE(Exists("RealBullet"));
  EXPECT_EQ(script.CarTotals, 80) << "it still damages what it touches";
  EXPECT_EQ(Count("BulletSound"), 2);
}

// A real flight: a bullet at 80 m/s into a parked car's body box 12 m ahead.
TEST_F(BulletTest, AFlyingBulletHitsTheCarItMeets) {
  Object& car = CreateObject("Cars");
  car.SetPosition(Vec3{0, 0, 12});
  Add<RigidBody>(car).mass = 1200;
  CarScript& script = Car(car, 100);
  Object& body = CreateObject("CarCollider", &car);
  // With a height of 1.2 the box starts out spanning y 0.2 to 1.4, so a bullet at height 1 meets
  // it. The ground's top is at y 0, clear of the flight.
  body.SetLocalPosition(Vec3{0, 0.8f, 0});
  // At 80 m/s a 0.02 s step covers 1.6 m, more than this 0.3 m side and the 0.9 m bullet together.
  // A contact test at step positions alone could miss the car.
  Add<BoxCollider>(body).size = Vec3{4.5f, 1.2f, 0.3f};  // a thin side, seen end on
  Object& ground = CreateObject("Terrain");
  ground.SetPosition(Vec3{0, -0.5f, 0});
  Add<BoxCollider>(ground).size = Vec3{100, 1, 100};
  Object& bullet = Shot("RealBullet(Clone)", Vec3{0, 1, 0});
  Frames(1);
  bullet.GetComponent<RigidBody>()->SetVelocity(Vec3{0, 0, 80});
  // The bullet's nose starts at z 0.45 and the box face at 11.85, so the flight takes about 0.14 s
  // and half a second leaves ample room.
  Seconds(0.5f);
  EXPECT_EQ(script.CarTotals, 90);
  EXPECT_FALSE(Exists("RealBullet(Clone)"));
  EXPECT_EQ(Count("BulletSound"), 1);
}

// --- The fire button ---

TEST_F(GameFixture, TheFireButtonIsHeldWhileAFingerIsDownOnIt) {
  LoadScene("FreeRoam");
  EXPECT_FALSE(GUIControls::GunClicked);
  Hold("GunButton");
  EXPECT_TRUE(GUIControls::GunClicked);
  // No new touch event arrives in these frames, so the flag must last by itself until the release.
  Frames(10);
  EXPECT_TRUE(GUIControls::GunClicked);
  Release();
  EXPECT_FALSE(GUIControls::GunClicked);
}

TEST_F(GameFixture, AFingerLiftedAwayFromTheFireButtonStillEndsThePress) {
  LoadScene("FreeRoam");
  // The finger number ties the drag and the release to this press.
  Hold("GunButton", 3);
  DragTo("ChangeCamNewX", 3);
  EXPECT_TRUE(GUIControls::GunClicked) << "sliding off does not let go";
  Release(3);
  EXPECT_FALSE(GUIControls::GunClicked);
  // A second finger makes the reverse path. The control under the finger when it goes down owns
  // the press, whatever it slides over later.
  Hold("ChangeCamNewX", 4);
  DragTo("GunButton", 4);
  EXPECT_FALSE(GUIControls::GunClicked) << "a press that began elsewhere is not the fire button's";
  Release(4);
}

// --- The T key's test gun ---

TEST_F(BulletTest, TheTKeyFiresATestBulletAlongTheGunsForwardAxis) {
  Object& bulletTemplate = Shot("RealBullet", Vec3{0, 1, 0}, true);
  Object& gunObject = CreateObject("TestGun");
  // A yaw of 90 degrees also carries the muzzle's local (0, 1.5, 1) to (1, 1.5, 0) in the world.
  gunObject.SetEulerAngles(Vec3{0, 90, 0});  // facing +x
  Object& marker = CreateObject("Muzzle", &gunObject);
  marker.SetLocalPosition(Vec3{0, 1.5f, 1});
  GunFire& gun = Add<GunFire>(gunObject);
  gun.Bullet = &bulletTemplate;
  gun.BulletsLocation = &marker;
  gun.BulletSpeed = 25;
  // Frames without the key show that adding the component fires nothing.
  Frames(5);
  EXPECT_EQ(Count("RealBullet(Clone)"), 0);

  PressKey(Key::T);
  ASSERT_EQ(Count("RealBullet(Clone)"), 1);
  Object& shot = *CurrentScene().FindAll("RealBullet(Clone)")[0];
  Frames(1);
  const Vec3 velocity = shot.GetComponent<RigidBody>()->Velocity();
  // The result is BulletSpeed itself: the body's 0.5 kg does not scale it.
  EXPECT_NEAR(velocity.x, 25, 1e-3f);
  EXPECT_NEAR(velocity.y, 0, 1e-3f);
  EXPECT_NEAR(velocity.z, 0, 1e-3f);
  // The bullet flies along +x but still faces +z: the gun's turn sets its velocity, not its
  // rotation.
  EXPECT_NEAR(Angle(shot.Forward(), Vec3::Forward()), 0, 0.01f) << "the neutral rotation";
  EXPECT_NEAR(shot.Position().y, 1.5f, 1e-3f);
  Seconds(3.1f);
  EXPECT_EQ(Count("RealBullet(Clone)"), 0) << "removed 3 s after its shot";
  EXPECT_TRUE(Exists("RealBullet"));
}

TEST_F(BulletTest, TheTestGunKeepsQuietWhenTheTestKeysAreOff) {
  Object& bulletTemplate = Shot("RealBullet", Vec3{0, 1, 0}, true);
  Object& gunObject = CreateObject("TestGun");
  GunFire& gun = Add<GunFire>(gunObject);
  gun.Bullet = &bulletTemplate;
  // The gun serves as its own marker, so nothing but the setting can hold back the first shot.
  gun.BulletsLocation = &gunObject;
  Rt().Service<AppConfig>().testKeys = false;
  PressKey(Key::T);
  EXPECT_EQ(Count("RealBullet(Clone)"), 0);
  // The second press proves that the gun was wired properly and that the setting is read again
  // after the scene has begun.
  Rt().Service<AppConfig>().testKeys = true;
  PressKey(Key::T);
  EXPECT_EQ(Count("RealBullet(Clone)"), 1);
}

TEST_F(BulletTest, ATestGunWithoutItsMarkerSaysSoAndFiresNothing) {
  Object& bulletTemplate = Shot("RealBullet", Vec3{0, 1, 0}, true);
  // BulletsLocation is left null on purpose, while the template is set, so the log can only be
  // about the marker.
  GunFire& gun = Add<GunFire>(CreateObject("TestGun"));
  gun.Bullet = &bulletTemplate;
  Frames(1);
  PressKey(Key::T);
  EXPECT_EQ(Count("RealBullet(Clone)"), 0);
  EXPECT_EQ(LogCount("GunFire on \"TestGun\": no BulletsLocation; switched off"), 1);
}

}  // namespace
}  // namespace bt::test
