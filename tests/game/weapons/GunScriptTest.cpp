// The player's guns: what is in hand and shows, the layers and "AimUp", clips,
// the aim hold, the cadence, the shots and the dry-weapon prompt.

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "game/cameras/CameraOrbit.h"
#include "game/state/SaveGameScript.h"
#include "tests/game/weapons/GunRig.h"

namespace bt::test {
namespace {

// Checks the player's guns frame by frame on the GunRig scene. A test sets GunScript's static
// request flags or ammunition counts, makes aim requests with Press and LetGo, runs frames, and
// reads back models, layer weights, text and bullets. Many expectations depend on the order inside
// a frame: the ammunition line is written before the clips are handled, and the clips are handled
// before a shot can leave. Timers start at the end of the frame that triggers them, so a wait of n
// frames ends n frames after that one.
constexpr float kFrame = 1.0f / 60.0f;

TEST_F(GunRig, SceneStartPutsThePistolInHandWithOnlyItsCarriedModelShown) {
  Frames(1);
  EXPECT_TRUE(GunScript::PistolArmed);
  EXPECT_TRUE(GunScript::PlayerArmed);
  EXPECT_FALSE(GunScript::AKArmed);
  EXPECT_FALSE(GunScript::M4Armed);
  EXPECT_FALSE(GunScript::StartPistol) << "the request is consumed";
  // Unlike the request flag, this one is still set after the first frame.
  EXPECT_TRUE(GunScript::StartPistolIK);
  for (const char* model : {"RealGun", "AK", "RealAK", "M4", "RealM4"})
    EXPECT_FALSE(Shown(model)) << model;
  EXPECT_TRUE(Shown("Gun"));
  // The line reads spare clips first, then cartridges in the clip.
  EXPECT_EQ(ammoText->text, "1/10");
  // The scene start raised the base layer; putting the pistol in hand drops
  // layers 0 to 2 and raises none.
  for (int layer = 0; layer < 4; ++layer) EXPECT_EQ(Layer(layer), 0) << "layer " << layer;
}

// The wired references are the loader's to refuse; what it cannot see, the gun
// names once and switches off for.
TEST_F(GunRig, AMissingAnimatorIsNamedOnceAndTheComponentSwitchesOff) {
  // Removed before the first frame, so the gun never runs with an Animator.
  CurrentScene().Remove(*animator);
  // Several frames, so that a message repeated in each of them would push the count above one.
  Frames(3);
  EXPECT_EQ(LogCount("GunScript on \"PlayerTransform\": no Animator"), 1);
  EXPECT_FALSE(gun->Enabled());
  // Nothing was put in hand: the check comes before the scene start's pistol request takes effect.
  EXPECT_FALSE(GunScript::PlayerArmed);
}

TEST_F(GunRig, ABulletTemplateWithoutABodyIsNamedOnceAndTheComponentSwitchesOff) {
  // The object exists but has no components added, so the reference is set and only the RigidBody
  // is lacking.
  gun->Bullet = &CreateObject("BareBullet");
  Frames(3);
  EXPECT_EQ(LogCount("GunScript on \"PlayerTransform\": a Bullet template without a RigidBody"), 1);
  EXPECT_FALSE(gun->Enabled());
}

// --- Weapon requests ---

struct Request {
  const char* name;
  // Pointers to GunScript's static flags let one test body serve all three weapons.
  bool* start;
  bool* armed;
  const char* carried;
  int raisedLayer;  // -1: none
  friend void PrintTo(const Request& c, std::ostream* os) { *os << c.name; }
};

class WeaponRequest : public GunRig, public ::testing::WithParamInterface<Request> {};

TEST_P(WeaponRequest, ArmsOneWeaponShowsItsCarriedModelAndSetsTheLayers) {
  const Request& r = GetParam();
  // The pistol is put in hand first, so each request replaces a weapon already held.
  Frames(1);
  // Half weight is neither 0 nor 1, so the checks below can tell a layer left alone from one that
  // was set.
  animator->SetLayerWeight(3, 0.5f);  // a pistol aim layer left over
  *r.start = true;
  *r.armed = true;
  Frames(1);
  EXPECT_FALSE(*r.start);
  // Comparing addresses checks that the requested flag is set and that the other two are cleared.
  for (bool* armed : {&GunScript::PistolArmed, &GunScript::AKArmed, &GunScript::M4Armed})
    EXPECT_EQ(*armed, armed == r.armed);
  for (const char* model : {"Gun", "RealGun", "AK", "RealAK", "M4", "RealM4"})
    EXPECT_EQ(Shown(model), std::string(model) == r.carried) << model;
  if (r.raisedLayer < 0) {
    EXPECT_EQ(Layer(0), 0);
    EXPECT_EQ(Layer(1), 0);
    EXPECT_EQ(Layer(2), 0);
    EXPECT_EQ(Layer(3), 0.5f) << "the pistol leaves its aim layer alone";
  } else {
    // A rifle clears the leftover on layer 3 as well, which the pistol does not.
    for (int layer = 0; layer < 4; ++layer)
      EXPECT_EQ(Layer(layer), layer == r.raisedLayer ? 1 : 0) << "layer " << layer;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Weapons, WeaponRequest,
    ::testing::Values(Request{"Pistol", &GunScript::StartPistol, &GunScript::PistolArmed, "Gun",
                              -1},
                      Request{"AK", &GunScript::StartAK, &GunScript::AKArmed, "AK", 2},
                      Request{"M4", &GunScript::StartM4, &GunScript::M4Armed, "M4", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GunRig, WithSeveralRequestsInOneFrameTheLastWeaponWins) {
  Frames(1);
  // No armed flag is set, so this also shows that a request by itself is enough to arm.
  GunScript::StartAK = GunScript::StartM4 = GunScript::StartPistol = true;
  Frames(1);
  EXPECT_TRUE(GunScript::M4Armed);
  EXPECT_FALSE(GunScript::AKArmed);
  EXPECT_FALSE(GunScript::PistolArmed);
  EXPECT_TRUE(Shown("M4"));
}

TEST_F(GunRig, NoWeaponLeftDisarmsTheBaseLayerShowsAndTheTextReadsZero) {
  Frames(1);
  // Set before the press, so the aim request finds no weapon in hand from its first frame.
  GUIControls::WithNoWeapon = true;
  Press();
  // Thirty frames are more than the pistol's 18-frame period, so the absence of bullets is not a
  // matter of waiting longer.
  Frames(30);
  EXPECT_FALSE(GunScript::PlayerArmed);
  EXPECT_FALSE(GunScript::PistolArmed);
  EXPECT_FALSE(GunScript::IsAiming) << "aiming needs a weapon in hand";
  for (const char* model : {"Gun", "RealGun", "AK", "RealAK", "M4", "RealM4"})
    EXPECT_FALSE(Shown(model)) << model;
  EXPECT_EQ(Layer(0), 1);
  EXPECT_EQ(ammoText->text, "0/0");
  EXPECT_EQ(Bullets(), 0);
}

// --- The ammunition line and the clips ---

struct Clip {
  const char* name;
  bool* start;
  int* ammo;
  int* clips;
  // Written between frames, so the next frame handles exactly these counts.
  int ammoBefore, clipsBefore;
  int ammoAfter, clipsAfter;  // after one clip-handling step
  friend void PrintTo(const Clip& c, std::ostream* os) { *os << c.name; }
};

class ClipHandling : public GunRig, public ::testing::WithParamInterface<Clip> {};

TEST_P(ClipHandling, RefillsAnEmptyClipAndFoldsASurplusIntoASpareClip) {
  const Clip& c = GetParam();
  Frames(1);
  *c.start = true;
  *c.ammo = c.ammoBefore;
  *c.clips = c.clipsBefore;
  Frames(1);
  EXPECT_EQ(*c.ammo, c.ammoAfter);
  EXPECT_EQ(*c.clips, c.clipsAfter);
  // The frame that changes the counts still shows the old ones: for Pistol13Of0 the line reads
  // "0/13" while the counters already hold 3 and 1.
  EXPECT_EQ(ammoText->text, std::to_string(c.clipsBefore) + "/" + std::to_string(c.ammoBefore))
      << "the line is written before the clips are handled";
  // This frame handles the clips once more after writing the line, so only the text is compared.
  // For AK75Of0 it reads "1/45" although the counters have moved on to 15 and 2.
  Frames(1);
  EXPECT_EQ(ammoText->text, std::to_string(c.clipsAfter) + "/" + std::to_string(c.ammoAfter));
}

// A pistol clip holds 10 and a rifle clip 30. An empty clip is set to the full size and not added
// to: -3 with one spare gives 30, not 27. A surplus gives up one clip's worth, so 45 with one
// spare becomes 15 with two. A clip that is exactly full, such as the M4's 30, is left alone.
INSTANTIATE_TEST_SUITE_P(
    Counts, ClipHandling,
    ::testing::Values(Clip{"Pistol13Of0", &GunScript::StartPistol, &GunScript::PistolAmmoCount,
                           &GunScript::PistolClipCount, 13, 0, 3, 1},
                      Clip{"AK45Of1", &GunScript::StartAK, &GunScript::AKAmmoCount,
                           &GunScript::AKClipCount, 45, 1, 15, 2},
                      Clip{"M4Full", &GunScript::StartM4, &GunScript::M4AmmoCount,
                           &GunScript::M4ClipCount, 30, 0, 30, 0},
                      Clip{"PistolEmptyWithSpare", &GunScript::StartPistol,
                           &GunScript::PistolAmmoCount, &GunScript::PistolClipCount, 0, 2, 10, 1},
                      Clip{"AKEmptyNoSpare", &GunScript::StartAK, &GunScript::AKAmmoCount,
                           &GunScript::AKClipCount, 0, 0, 0, 0},
                      // Refilled and not over a clip: the surplus step leaves it.
                      Clip{"M4NegativeWithSpare", &GunScript::StartM4, &GunScript::M4AmmoCount,
                           &GunScript::M4ClipCount, -3, 1, 30, 0},
                      // Spare clips at the int limit take no more: the surplus stays in the clip.
                      Clip{"AKAtTheLimit", &GunScript::StartAK, &GunScript::AKAmmoCount,
                           &GunScript::AKClipCount, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
                      // One clip a frame: 75 takes two frames to become 15 and two more clips.
                      Clip{"AK75Of0", &GunScript::StartAK, &GunScript::AKAmmoCount,
                           &GunScript::AKClipCount, 75, 0, 45, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GunRig, WeaponsNotInHandAreHandledToo) {
  GunScript::M4AmmoCount = 40;
  GunScript::M4ClipCount = 0;
  GunScript::AKAmmoCount = 0;
  GunScript::AKClipCount = 3;
  // The first frame does all the work: 40 becomes 10 with one spare, and 0 with three spares
  // becomes 30 with two. The second changes nothing, as neither clip is empty or over 30.
  Frames(2);
  EXPECT_TRUE(GunScript::PistolArmed);
  EXPECT_EQ(GunScript::M4AmmoCount, 10);
  EXPECT_EQ(GunScript::M4ClipCount, 1);
  EXPECT_EQ(GunScript::AKAmmoCount, 30);
  EXPECT_EQ(GunScript::AKClipCount, 2);
}

// --- "AimUp" ---

struct Pitch {
  float cameraPitch;  // degrees, positive looking down
  float aimUp;
  friend void PrintTo(const Pitch& p, std::ostream* os) { *os << "pitch " << p.cameraPitch; }
};

class AimUp : public GunRig, public ::testing::WithParamInterface<Pitch> {};

TEST_P(AimUp, IsTheCameraPitchOverMinus35WithNoClamping) {
  Frames(1);
  GunScript::StartAK = true;
  // The pitch is a static of the camera class, so the rig needs no camera object.
  CameraOrbit::y = GetParam().cameraPitch;
  Frames(1);
  EXPECT_FLOAT_EQ(animator->GetFloat("AimUp"), GetParam().aimUp);
  EXPECT_FLOAT_EQ(gun->AimDirection, GetParam().aimUp);
  // Changing the weapon and the sign together shows that the M4 computes a new value and does not
  // keep the AK's. In the level row this compares 0 with -0, which count as equal.
  GunScript::StartM4 = true;
  CameraOrbit::y = -GetParam().cameraPitch;
  Frames(1);
  EXPECT_FLOAT_EQ(animator->GetFloat("AimUp"), -GetParam().aimUp) << "the M4 as well";
}

// Looking up 20 degrees gives -20 / -35 = 4/7. The rows at 80 and -140 go well outside -1 to 1 to
// show that nothing is cut off.
INSTANTIATE_TEST_SUITE_P(Pitches, AimUp,
                         ::testing::Values(Pitch{-20, 4.0f / 7}, Pitch{80, -16.0f / 7},
                                           Pitch{-35, 1}, Pitch{0, 0}, Pitch{-140, 4}));

TEST_F(GunRig, ThePistolLeavesAimUpAlone) {
  // A value the formula would not give: a pitch of 70 would make it -2, so an unwanted write would
  // show.
  animator->SetFloat("AimUp", 0.25f);
  CameraOrbit::y = 70;
  Frames(3);
  EXPECT_EQ(animator->GetFloat("AimUp"), 0.25f);
  EXPECT_EQ(gun->AimDirection, 0);
}

// --- Cadence ---

struct Cadence {
  const char* name;
  bool* start;
  int* ammo;
  float frame;      // seconds
  // Counted from the frame in which aiming begins, and again from each shot to the next.
  int framesApart;  // the period rounded up to whole frames
  friend void PrintTo(const Cadence& c, std::ostream* os) { *os << c.name; }
};

class ShotCadence : public GunRig, public ::testing::WithParamInterface<Cadence> {};

TEST_P(ShotCadence, ShotsLeaveAtThePeriodRoundedUpToWholeFrames) {
  const Cadence& c = GetParam();
  *c.start = true;
  // The weapon is in hand before the press, so arming takes no part in the count.
  Step(c.frame, 2);
  Press();
  // Aiming begins in this frame; the cadence timer starts at its end.
  std::vector<int> shotFrames;
  int last = *c.ammo;
  // Frame 0 is the press frame. The loop runs through frame 3n, so the third shot is included and
  // a fourth would come too late.
  for (int frame = 0; frame <= 3 * c.framesApart; ++frame) {
    Step(c.frame);
    // A drop in ammunition marks the frame of a shot. Three shots never empty the clip, so a
    // refill cannot be mistaken for one.
    if (*c.ammo != last) shotFrames.push_back(frame);
    last = *c.ammo;
  }
  const int n = c.framesApart;
  EXPECT_EQ(shotFrames, (std::vector<int>{n, 2 * n, 3 * n}));
  // All three still exist because the run is far shorter than a bullet's three seconds.
  EXPECT_EQ(Bullets(), 3);
}

// The rows fit periods of 0.3 s for the pistol and 0.15 s for the rifles. At 45 Hz the pistol
// needs 13.5 frames, so 14, and the M4 6.75, so 7. At 26 ms the pistol needs 11.5, so 12, and the
// AK 5.8, so 6.
INSTANTIATE_TEST_SUITE_P(
    Weapons, ShotCadence,
    ::testing::Values(
        Cadence{"Pistol60Hz", &GunScript::StartPistol, &GunScript::PistolAmmoCount, kFrame, 18},
        Cadence{"AK60Hz", &GunScript::StartAK, &GunScript::AKAmmoCount, kFrame, 9},
        Cadence{"M4At45Hz", &GunScript::StartM4, &GunScript::M4AmmoCount, 1.0f / 45, 7},
        Cadence{"PistolAt45Hz", &GunScript::StartPistol, &GunScript::PistolAmmoCount, 1.0f / 45,
                14},
        Cadence{"PistolAt26ms", &GunScript::StartPistol, &GunScript::PistolAmmoCount, 0.026f, 12},
        Cadence{"AKAt26ms", &GunScript::StartAK, &GunScript::AKAmmoCount, 0.026f, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GunRig, AShotNotUsedStaysReadyAndTheNextPressFiresAtOnce) {
  Frames(1);
  Press();
  Frames(18);  // the timer runs out in the 19th frame, the one after the press frame's 18
  EXPECT_EQ(Bullets(), 0);
  LetGo();
  Frames(1);  // ... with the button up
  EXPECT_TRUE(GunScript::PistolCanFireBullet);
  EXPECT_EQ(Bullets(), 0);
  // Two seconds, well past the 0.8 s hold, so the next press starts a new aim and the ready shot
  // has to outlive the old one.
  Frames(120);  // the aim pose has ended
  EXPECT_FALSE(GunScript::IsAiming);
  Press();
  // A single frame is enough because the timer ran out long ago; a restarted one would need 18
  // more.
  Frames(1);
  EXPECT_EQ(Bullets(), 1);
  EXPECT_EQ(GunScript::PistolAmmoCount, 9);
  EXPECT_EQ(PlayCount("Pistol"), 1);
}

TEST_F(GunRig, TheRiflesShareOneTimerAndEachShotSoundsFromItsOwnModel) {
  GunScript::StartAK = true;
  Frames(1);
  Press();
  // Counting the press frame as 0, the tenth frame is frame 9, in which the shot leaves.
  Frames(10);  // the first rifle shot at frame 9
  EXPECT_EQ(GunScript::AKAmmoCount, 29);
  EXPECT_EQ(PlayCount("AK"), 1);
  GunScript::StartM4 = true;
  GunScript::M4Armed = true;
  // A timer of the M4's own would have started only at the switch and fired a frame later than
  // this.
  Frames(9);  // the shared timer, started again at the first shot, runs out now
  EXPECT_EQ(GunScript::M4AmmoCount, 29);
  EXPECT_EQ(GunScript::AKAmmoCount, 29);
  EXPECT_EQ(PlayCount("M4"), 1);
  EXPECT_EQ(PlayCount("AK"), 1);
}

// --- Shots ---

struct Force {
  const char* name;
  bool* start;
  // The rig's bullet weighs 1 kg, so 40 m/s stands for 2000 N over one step and 60 m/s for 3000 N.
  float speed;  // metres per second: newtons × one 0.02 s step / 1 kg
  friend void PrintTo(const Force& c, std::ostream* os) { *os << c.name; }
};

class ShotForce : public GunRig, public ::testing::WithParamInterface<Force> {};

TEST_P(ShotForce, ABulletLeavesTheMuzzleTowardTheAimPointAtTheSpeedOfItsForce) {
  const Force& f = GetParam();
  *f.start = true;
  // Off to one side, so a bullet that merely flew straight ahead would fail. The point is about
  // 102 m away, and 40 frames at 60 m/s cover at most 40 m.
  aimTarget->SetPosition(Vec3{20, 1.4f, 100});  // out of reach of the first shot
  Frames(1);
  Press();
  Frames(40);  // the first shot of either weapon has left by now
  ASSERT_GE(Bullets(), 1);
  Object& bullet = *CurrentScene().FindAll("RealBullet(Clone)")[0];
  EXPECT_EQ(bullet.Tag(), "Bullet");
  // One more frame gives a newly fired bullet time to take up its speed.
  Frames(1);
  const Vec3 velocity = bullet.GetComponent<RigidBody>()->Velocity();
  EXPECT_NEAR(velocity.Length(), f.speed, 0.01f * f.speed);
  // Measured from the bullet's present place: it still points at the target only if the whole
  // flight has kept to that line.
  const Vec3 toTarget = (aimTarget->Position() - bullet.Position()).Normalized();
  EXPECT_GT(Dot(velocity.Normalized(), toTarget), 0.999f);
  EXPECT_GT(Dot(bullet.Forward(), toTarget), 0.999f);
}

INSTANTIATE_TEST_SUITE_P(Weapons, ShotForce,
                         ::testing::Values(Force{"Pistol", &GunScript::StartPistol, 40},
                                           Force{"AK", &GunScript::StartAK, 60},
                                           Force{"M4", &GunScript::StartM4, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GunRig, ABulletThatHitsNothingIsGoneThreeSecondsAfterItsShot) {
  Frames(1);
  Press();
  // The press frame and 18 more, so the shot leaves in the last of them and its three seconds
  // start here.
  Frames(19);
  ASSERT_EQ(Bullets(), 1);
  // The button goes up so that no later shot confuses the count.
  LetGo();
  Seconds(2.95f);
  EXPECT_EQ(Bullets(), 1);
  Seconds(0.1f);
  EXPECT_EQ(Bullets(), 0);
}

TEST_F(GunRig, ThePlayerTurnsTowardTheAimPointAtGroundHeight) {
  // Equal x and z put the point 45 degrees to the right, and its height of 25 m would tilt the
  // player visibly if it were used.
  aimTarget->SetPosition(Vec3{30, 25, 30});
  Frames(1);
  Press();
  Frames(2);  // the gun faces the aim point before the player turns: a frame to settle
  const Vec3 forward = player->Forward();
  EXPECT_NEAR(forward.x, 0.7071f, 1e-4f);
  EXPECT_NEAR(forward.y, 0, 1e-4f) << "not toward the aim point's own height";
  EXPECT_NEAR(forward.z, 0.7071f, 1e-4f);
  // The model does pitch up toward the high point, while the player turns about the upright axis
  // only.
  const Vec3 gunForward = Find("RealGun").Forward();
  EXPECT_GT(Dot(gunForward, (aimTarget->Position() - Find("RealGun").Position()).Normalized()),
            0.9999f)
      << "the aiming pistol faces the aim point itself";
}

// --- Aiming and its hold ---

TEST_F(GunRig, AimingThePistolShowsItsAimingModelAndItsHandGoal) {
  Frames(1);
  Press();
  // The whole pose, with model, layers and hand goal, is in place in the frame of the press.
  Frames(1);
  EXPECT_TRUE(GunScript::IsAiming);
  EXPECT_TRUE(Shown("RealGun"));
  EXPECT_FALSE(Shown("Gun"));
  EXPECT_EQ(Layer(3), 1);
  EXPECT_EQ(Layer(0), 0);
  EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 1);
  EXPECT_EQ(animator->GetIKRotationWeight(AvatarIKGoal::RightHand), 1);
  const Vec3 goal = animator->GetIKPosition(AvatarIKGoal::RightHand);
  EXPECT_NEAR(Distance(goal, hand->Position()), 0, 1e-5f);
  // The rig tilts the hand 30 degrees about z. That moves its up axis but not its forward axis, so
  // comparing up is what reveals a lost rotation.
  EXPECT_NEAR(Angle(animator->GetIKRotation(AvatarIKGoal::RightHand) * Vec3::Up(),
                    hand->Rotation() * Vec3::Up()),
              0, 0.01f);
}

TEST_F(GunRig, AnEmptyPistolClipSetsNoHandGoal) {
  GunScript::PistolAmmoCount = 0;
  // A spare clip would refill the pistol in the first frame and bring the hand goal back.
  GunScript::PistolClipCount = 0;
  Frames(1);
  Press();
  Frames(3);
  // The pose itself does not depend on ammunition; only the hand goal does.
  EXPECT_TRUE(GunScript::IsAiming);
  EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 0);
}

struct HoldCase {
  const char* name;
  bool* start;
  const char* carried;
  const char* aiming;
  // The layer at full weight during the aim, and the one left at full weight after it.
  int aimLayer, carryLayer;
  friend void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }
};

class AimHold : public GunRig, public ::testing::WithParamInterface<HoldCase> {};

// 0.8 s of 26 ms frames is 30.8 frames: the pose ends in the 31st frame after
// the release.
TEST_P(AimHold, ThePoseOutlastsTheReleaseByTheHoldThenTheCarriedModelReturns) {
  const HoldCase& h = GetParam();
  // A length that does not divide 0.8 evenly keeps rounding errors from deciding in which frame
  // the hold ends.
  constexpr float kStep = 0.026f;
  *h.start = true;
  Step(kStep);
  Press();
  // Five frames make 0.13 s, shorter than either firing period, so no shot has left before the
  // release.
  Step(kStep, 5);
  EXPECT_TRUE(Shown(h.aiming));
  EXPECT_EQ(Layer(h.aimLayer), 1);
  LetGo();
  Step(kStep);  // the release frame: the hold starts at its end
  // Thirty frames count off 0.78 s, just short of the hold; the single step further down brings it
  // to 0.806 s.
  Step(kStep, 30);
  EXPECT_TRUE(GunScript::IsAiming);
  EXPECT_TRUE(Shown(h.aiming));
  const int bullets = Bullets();
  Step(kStep);
  EXPECT_FALSE(GunScript::IsAiming);
  EXPECT_FALSE(GunScript::StartAimTimer);
  EXPECT_FALSE(GUIControls::StartAimTimer) << "cleared when the hold ends";
  // The timer is already back at its full length, ready for the next release.
  EXPECT_FLOAT_EQ(gun->AimTimer, 0.8f);
  EXPECT_TRUE(Shown(h.carried));
  EXPECT_FALSE(Shown(h.aiming));
  for (int layer = 0; layer < 4; ++layer)
    EXPECT_EQ(Layer(layer), layer == h.carryLayer ? 1 : 0) << "layer " << layer;
  EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 0);
  // Another 0.78 s covers more than one period of any of the weapons, so an unwanted shot would
  // have time to appear.
  Step(kStep, 30);
  EXPECT_EQ(Bullets(), bullets) << "no shots while holding";
}

// The pistol ends its aim with layer 0 raised, although putting it in hand leaves that layer at 0.
// The rifles aim on layer 1 and carry on layer 2.
INSTANTIATE_TEST_SUITE_P(
    Weapons, AimHold,
    ::testing::Values(HoldCase{"Pistol", &GunScript::StartPistol, "Gun", "RealGun", 3, 0},
                      HoldCase{"AK", &GunScript::StartAK, "AK", "RealAK", 1, 2},
                      HoldCase{"M4", &GunScript::StartM4, "M4", "RealM4", 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GunRig, APressDuringTheHoldRestartsTheTimerButDoesNotStopIt) {
  constexpr float kStep = 0.026f;
  Step(kStep);
  Press();
  Step(kStep, 3);
  LetGo();
  // 19 × 0.026 is 0.494 s, so without a new press the hold would end 12 frames from here.
  Step(kStep, 20);  // 19 frames of the hold have run
  EXPECT_TRUE(GunScript::IsAiming);
  Press();
  Step(kStep);  // this frame still counts down, then sets the timer back to 0.8
  EXPECT_FLOAT_EQ(gun->AimTimer, 0.8f);
  EXPECT_TRUE(GunScript::StartAimTimer) << "the press does not stop the hold";
  // These 30 frames go far beyond the old end of the hold, so the pose lasting through them proves
  // the restart.
  Step(kStep, 30);
  EXPECT_TRUE(GunScript::IsAiming);
  EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 1);

  // The hold runs out with the button still down: the pose ends and comes back
  // in the same frame, and only the hand goal is dropped, for one IK pass.
  Step(kStep);
  EXPECT_TRUE(GunScript::IsAiming);
  EXPECT_FALSE(GunScript::StartAimTimer);
  EXPECT_TRUE(Shown("RealGun"));
  EXPECT_FALSE(Shown("Gun"));
  EXPECT_EQ(Layer(3), 1);
  EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 0);
  // The request to drop the hand goal is used up in the same frame, which is why the goal can
  // return in the next.
  EXPECT_FALSE(GunScript::ResetPistolIK);
  Step(kStep);
  EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 1);
  // 1.56 s is nearly twice the hold, so a countdown still running would have ended the pose.
  Step(kStep, 60);
  EXPECT_TRUE(GunScript::IsAiming) << "held, and the hold no longer counts";
}

TEST_F(GunRig, SwitchingWeaponWhileAimingShowsTheNewAimingModelInTheSameFrame) {
  GunScript::StartAK = true;
  Frames(1);
  Press();
  Frames(3);
  EXPECT_TRUE(Shown("RealAK"));
  // The switch happens with the button still down, so no new press comes to help the new weapon
  // into its pose.
  GunScript::StartM4 = true;
  GunScript::M4Armed = true;
  Frames(1);
  EXPECT_TRUE(Shown("RealM4"));
  // The M4's carried model is among those hidden: it must not stay visible beside the aiming one.
  for (const char* model : {"M4", "AK", "RealAK", "Gun", "RealGun"})
    EXPECT_FALSE(Shown(model)) << model;
  EXPECT_EQ(Layer(1), 1);
  // Arming a rifle raises layer 2, so a 0 here shows that the aim pose has the last word in the
  // frame.
  EXPECT_EQ(Layer(2), 0);
}

// --- Running dry ---

struct Dry {
  // In each row both counts are set to zero, so the weapon has nothing to fire and no clip to
  // refill from.
  const char* name;
  bool* start;
  int* ammo;
  int* clips;
  bool watchVideo;  // a rifle that ran dry makes the next video pay ammunition
  friend void PrintTo(const Dry& c, std::ostream* os) { *os << c.name; }
};

class DryWeapon : public GunRig, public ::testing::WithParamInterface<Dry> {};

TEST_P(DryWeapon, FiresNothingAndAsksToBuyAmmunition) {
  const Dry& d = GetParam();
  *d.start = true;
  *d.ammo = 0;
  *d.clips = 0;
  Frames(1);
  Press();
  // The first possible shot is in frame 9 for the rifles and frame 18 for the pistol, counted from
  // the press as 0, so eight frames are too early for both.
  Frames(8);
  EXPECT_FALSE(SaveGameScript::ShowBuyAmmo) << "not before the weapon could fire";
  // 28 frames in all take the pistol past its first possible shot as well.
  Frames(20);
  EXPECT_EQ(Bullets(), 0);
  EXPECT_EQ(*d.ammo, 0);
  EXPECT_TRUE(SaveGameScript::ShowBuyAmmo);
  EXPECT_EQ(GunScript::AmmoWatchVideo, d.watchVideo);

  // Every aiming frame in which it could fire asks again.
  SaveGameScript::ShowBuyAmmo = false;
  // One frame is enough: a dry weapon does not use up its readiness, so no new period has to pass
  // before it asks again.
  Frames(1);
  EXPECT_TRUE(SaveGameScript::ShowBuyAmmo);
}

INSTANTIATE_TEST_SUITE_P(Weapons, DryWeapon,
                         ::testing::Values(Dry{"Pistol", &GunScript::StartPistol,
                                               &GunScript::PistolAmmoCount,
                                               &GunScript::PistolClipCount, false},
                                           Dry{"AK", &GunScript::StartAK, &GunScript::AKAmmoCount,
                                               &GunScript::AKClipCount, true},
                                           Dry{"M4", &GunScript::StartM4, &GunScript::M4AmmoCount,
                                               &GunScript::M4ClipCount, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GunRig, TheLastCartridgeWithASpareClipLeftAsksNothingAndReloadsNextFrame) {
  GunScript::PistolAmmoCount = 1;
  GunScript::PistolClipCount = 1;
  Frames(1);
  Press();
  // The shot leaves in the 19th frame and empties the clip, after that frame's clip handling is
  // over. The refill therefore has to wait for the next frame.
  Frames(19);
  EXPECT_EQ(GunScript::PistolAmmoCount, 0);
  EXPECT_EQ(Bullets(), 1);
  // Running empty is not enough for the prompt: the spare clip still counts.
  EXPECT_FALSE(SaveGameScript::ShowBuyAmmo);
  Frames(1);
  EXPECT_EQ(GunScript::PistolAmmoCount, 10);
  EXPECT_EQ(GunScript::PistolClipCount, 0);
  EXPECT_EQ(ammoText->text, "1/0") << "the line shows the refill from the frame after";
  Frames(1);
  EXPECT_EQ(ammoText->text, "0/10");
}

TEST_F(GunRig, TheRifleRunsDryOnItsLastShotAndAsksInThatFrame) {
  GunScript::StartM4 = true;
  // Two cartridges and no spare, so the second shot is the last.
  GunScript::M4AmmoCount = 2;
  GunScript::M4ClipCount = 0;
  Frames(1);
  Press();
  // The first shot leaves in the tenth frame, and one cartridge remaining is not yet a reason to
  // ask.
  Frames(10);
  EXPECT_EQ(GunScript::M4AmmoCount, 1);
  EXPECT_FALSE(SaveGameScript::ShowBuyAmmo);
  // The second shot leaves in the last of these nine frames, and no frame follows it before the
  // checks. The prompt thus comes with the shot itself, not with a later attempt to fire.
  Frames(9);
  EXPECT_EQ(GunScript::M4AmmoCount, 0);
  EXPECT_EQ(Bullets(), 2);
  EXPECT_TRUE(SaveGameScript::ShowBuyAmmo);
  EXPECT_TRUE(GunScript::AmmoWatchVideo);
}

}  // namespace
}  // namespace bt::test
