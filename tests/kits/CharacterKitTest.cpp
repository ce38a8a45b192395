#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/kits/character/CharacterKit.h"
#include "engine/kits/character/ThirdPersonCharacter.h"
#include "engine/kits/character/ThirdPersonUserControl.h"
#include "engine/physics/RigidBody.h"
#include "tests/kits/DemoScene.h"

namespace bt {
namespace {

struct CharacterKitTest : DemoScene {
  Object* player = nullptr;
  Object* camera = nullptr;
  ThirdPersonCharacter* motor = nullptr;
  CharacterKitTest() {
    camera = &scene->CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->SetPosition({0, 2, -4});
    player = &BuildCharacter(*scene, "PlayerTransform", {0, 0, 0});
    motor = player->GetComponent<ThirdPersonCharacter>();
    Seconds(0.5f);
  }
  float Heading() const { return player->EulerAngles().y; }

  // The feet and the thud as the city's player has them, on test clips.
  AudioSystem& Ears() {
    InstallAudio(rt);
    AudioSystem& audio = rt.Service<AudioSystem>();
    for (const char* clip : {"Footstep", "Landing"}) {
      audio.AddClip(clip, std::vector<float>(2205, 0.1f), 22050);
      Object& o = scene->CreateObject(std::string(clip) + "Sound", player);
      auto* source = o.AddComponent<AudioSource>();
      source->clip = {clip};
      source->playOnAwake = false;
    }
    motor->footstepSound = "FootstepSound";
    motor->landingSound = "LandingSound";
    return audio;
  }
  // The loudest voice of the clip sounding over the next `seconds`.
  float Loudest(AudioSystem& audio, const char* clip, float seconds) {
    float loudest = 0;
    for (int i = 0; i < int(seconds * 60); ++i) {
      Frames(1);
      for (const AudioVoice& v : audio.Voices())
        if (v.clip.name == clip) loudest = std::max(loudest, v.volume);
    }
    return loudest;
  }
};

TEST_F(CharacterKitTest, StandsOnTheGround) {
  EXPECT_TRUE(motor->IsGrounded());
  EXPECT_NEAR(player->Position().y, 0, 0.03f);
}

TEST_F(CharacterKitTest, WalksWhereTheStickPointsRelativeToTheCamera) {
  // Camera looking along +x: "forward" on the stick is +x.
  camera->SetRotation(Quat::Euler(10, 90, 0));
  Virtual().SetAxis("Vertical", 1);
  Seconds(2);
  EXPECT_GT(player->Position().x, 0.7f * motor->moveSpeed * 1.5f);
  EXPECT_NEAR(player->Position().z, 0, 0.3f);
  EXPECT_NEAR(DeltaAngle(Heading(), 90), 0, 5) << "turned toward the walk";
  EXPECT_TRUE(motor->IsGrounded());
  EXPECT_NEAR(player->Position().y, 0, 0.05f);
  Vec3 v = player->GetComponent<RigidBody>()->Velocity();
  EXPECT_NEAR(v.x, motor->moveSpeed, 0.2f);
  // Right on the stick with the camera along +x is -z (its right).
  Virtual().SetAxis("Vertical", 0);
  Virtual().SetAxis("Horizontal", 1);
  float z = player->Position().z;
  Seconds(2);
  EXPECT_LT(player->Position().z, z - 3);
  EXPECT_NEAR(DeltaAngle(Heading(), 180), 0, 5);
  // Let go: it stops.
  Virtual().SetAxis("Horizontal", 0);
  Seconds(0.5f);
  EXPECT_LT(player->GetComponent<RigidBody>()->Velocity().Length(), 0.1f);
}

TEST_F(CharacterKitTest, KeyboardAxesWalkToo) {
  In().SetAxisOverride("Vertical", 1);
  Seconds(1);
  EXPECT_GT(player->Position().z, 2.5f);
}

TEST_F(CharacterKitTest, JumpsOnTheVirtualButtonAndLands) {
  Virtual().Press("Jump");
  float top = 0;
  bool leftGround = false;
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    if (i == 1) Virtual().Release("Jump");
    top = std::max(top, player->Position().y);
    leftGround = leftGround || !motor->IsGrounded();
  }
  // v² / 2g' with the stronger fall: a little over half a metre up.
  EXPECT_TRUE(leftGround);
  EXPECT_GT(top, 0.5f);
  EXPECT_LT(top, 2.0f);
  EXPECT_TRUE(motor->IsGrounded());
  EXPECT_NEAR(player->Position().y, 0, 0.05f);
  // Held down, the button does not jump again.
  EXPECT_EQ(Virtual().PressCount("Jump"), 1);
}

TEST_F(CharacterKitTest, LongMoveVectorsCountAsFullLength) {
  // As a test mover does: a marker's position times 100 (with the player's own
  // control switched off, or it would move the character too).
  player->GetComponent<ThirdPersonUserControl>()->SetEnabled(false);
  for (int i = 0; i < 60; ++i) {
    motor->Move(Vec3{3, 0, 4} * 100, false, false, Vec3{-3, 0, -4});
    Frames(1);
  }
  Vec3 v = player->GetComponent<RigidBody>()->Velocity();
  EXPECT_NEAR(std::sqrt(v.x * v.x + v.z * v.z), motor->moveSpeed, 0.2f);
  EXPECT_EQ(motor->LookPosition(), (Vec3{-3, 0, -4}));
}

TEST_F(CharacterKitTest, WalksUpARampAndStaysOnIt) {
  Ramp({0, 0, 3});
  In().SetAxisOverride("Vertical", 1);
  float highest = 0;
  for (int i = 0; i < 60 * 3; ++i) {
    Frames(1);
    highest = std::max(highest, player->Position().y);
  }
  EXPECT_GT(highest, 1.5f);
  EXPECT_LT(Angle(player->Up(), Vec3::Up()), 1) << "upright all the way";
}

TEST_F(CharacterKitTest, WalksOffALedgeItsFeetHangOver) {
  // Feet just past the edge of a 2 m block: the middle of the feet finds no
  // ground, the rest of them stands on the edge. Walking on takes it down.
  Box("Ledge", {0, 1, 5}, {4, 2, 10});
  player->SetPosition({0, 2, -0.03f});
  Seconds(0.5f);
  ASSERT_GT(player->Position().y, 1.9f) << "it stands on the edge";
  In().SetAxisOverride("Vertical", -1);
  Seconds(2);
  EXPECT_LT(player->Position().y, 0.1f);
  EXPECT_LT(player->Position().z, -3);
  EXPECT_TRUE(motor->IsGrounded());
}

TEST_F(CharacterKitTest, WalksOffTheCornerOfALedge) {
  // Past the block's edge and past its side: only the corner is under the feet.
  Box("Ledge", {0, 1, 5}, {4, 2, 10});
  player->SetPosition({2.05f, 2, -0.05f});
  Seconds(0.5f);
  ASSERT_GT(player->Position().y, 1.9f) << "it stands on the corner";
  In().SetAxisOverride("Vertical", -1);
  Seconds(2);
  EXPECT_LT(player->Position().y, 0.1f);
  EXPECT_TRUE(motor->IsGrounded());
}

// One step a stride: none standing, quieter and closer together walking than
// running, none in the air.
TEST_F(CharacterKitTest, FootstepsFollowTheWalk) {
  AudioSystem& audio = Ears();
  auto steps = [&] { return audio.PlayCount("Footstep"); };
  Seconds(2);
  EXPECT_EQ(steps(), 0) << "standing";
  struct Case {
    float stick;
    float pace;  // m/s
  };
  float quieter = 2;
  for (Case c : {Case{1, motor->moveSpeed}, Case{0.5f, motor->moveSpeed * 0.5f}}) {
    SCOPED_TRACE(c.stick);
    In().SetAxisOverride("Vertical", c.stick);
    Seconds(0.5f);
    int before = steps();
    float loudest = Loudest(audio, "Footstep", 4);
    float stride = 4 * c.pace / float(steps() - before);
    EXPECT_GT(stride, 0.6f);
    EXPECT_LT(stride, 1.6f);
    EXPECT_LT(loudest, quieter);
    EXPECT_GT(loudest, 0.2f);
    quieter = loudest;
    In().SetAxisOverride("Vertical", 0);
    Seconds(0.5f);
  }
  // A run-up and a jump: no steps while the feet are off the ground.
  In().SetAxisOverride("Vertical", 1);
  Seconds(1);
  Virtual().Press("Jump");
  Frames(2);
  Virtual().Release("Jump");
  int airborne = 0, atTakeOff = steps();
  for (; !motor->IsGrounded() && airborne < 120; ++airborne) {
    EXPECT_EQ(steps(), atTakeOff);
    Frames(1);
  }
  EXPECT_GT(airborne, 10);
  // Landed: the feet are heard again at once.
  EXPECT_EQ(steps(), atTakeOff + 1);
}

// A drop's thud is as loud as the landing was hard; a jump on flat ground or a
// step down from a kerb is only footsteps.
TEST_F(CharacterKitTest, HardLandingsThudByTheirHeight) {
  AudioSystem& audio = Ears();
  struct Case {
    float height;  // m
    float least, most;
  };
  const Case cases[] = {{0.15f, 0, 0}, {0.8f, 0, 0}, {3, 0.3f, 0.7f}, {8, 0.95f, 1}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    x += 10;
    Box("Block", {x, c.height / 2, 0}, {2, c.height, 2});
    player->SetPosition({x, c.height + 0.05f, 0});
    Seconds(0.5f);
    int before = audio.PlayCount("Landing");
    In().SetAxisOverride("Horizontal", 1);
    Seconds(0.6f);
    In().SetAxisOverride("Horizontal", 0);
    float thud = Loudest(audio, "Landing", 2);
    ASSERT_LT(player->Position().y, 0.1f) << "down on the ground";
    EXPECT_EQ(audio.PlayCount("Landing"), before + (c.most > 0 ? 1 : 0));
    EXPECT_GE(thud, c.least);
    EXPECT_LE(thud, c.most);
  }
  // A jump on the spot.
  int before = audio.PlayCount("Landing");
  Virtual().Press("Jump");
  Frames(2);
  Virtual().Release("Jump");
  Seconds(1.5f);
  EXPECT_EQ(audio.PlayCount("Landing"), before);
  EXPECT_GT(Virtual().PressCount("Jump"), 0);
}

TEST_F(CharacterKitTest, CrouchesLowerAndSlower) {
  In().PushKey(Key::C, true);
  In().SetAxisOverride("Vertical", 1);
  Seconds(1);
  EXPECT_TRUE(motor->IsCrouching());
  EXPECT_NEAR(player->GetComponent<RigidBody>()->Velocity().z,
              motor->moveSpeed * motor->crouchSpeedFactor, 0.2f);
  In().PushKey(Key::C, false);
  Seconds(0.2f);
  EXPECT_FALSE(motor->IsCrouching());
}

}  // namespace
}  // namespace bt
