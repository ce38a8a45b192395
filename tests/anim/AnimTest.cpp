/*
 * Checks the animation components through a headless Runtime: Animator's layer weights, float
 * parameters and inverse-kinematics goals, and ClipPlayer's clip clocks. Each test builds an empty
 * scene with one object and then either calls the component directly or runs frames, since the IK
 * pass and the clip times advance only as part of a frame. The HandIK helper stands in the same
 * object as the Animator and writes its goals from inside that pass.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Runtime.h"

namespace bt {
namespace {

// With layerCount at 4 the valid layers are 0 to 3. Layer 0 starts at weight 1 and the last one at
// 0.
TEST(Animator, LayerWeightsStartAtBaseLayerAndOutOfRangeIsSaidOnce) {
  Runtime rt;
  rt.log.SetQuiet(true);
  Scene& scene = rt.NewEmptyScene();
  auto* anim = scene.CreateObject("Player").AddComponent<Animator>();
  anim->layerCount = 4;
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(0), 1);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(3), 0);
  // Raising layer 3 does not lower layer 0, so a caller that wants a single active layer has to
  // write both weights.
  anim->SetLayerWeight(3, 1);
  anim->SetLayerWeight(0, 0);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(3), 1);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(0), 0);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0);

  // Both writes are out of range, yet only the one for layer 4 is logged. The second count proves
  // that layer 5 added no line about this Animator, and the read of layer 4 still gives 0.
  anim->SetLayerWeight(4, 1);
  anim->SetLayerWeight(5, 1);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(4), 0);
  EXPECT_EQ(rt.log.Count("layer 4 set but layerCount is 4"), 1);
  EXPECT_EQ(rt.log.Count("Animator on \"Player\""), 1);
}

// A parameter that was never set reads as 0, and a set value comes back unchanged even below -1.
TEST(Animator, FloatParameters) {
  Runtime rt;
  Scene& scene = rt.NewEmptyScene();
  auto* anim = scene.CreateObject("Player").AddComponent<Animator>();
  EXPECT_FLOAT_EQ(anim->GetFloat("AimUp"), 0);
  anim->SetFloat("AimUp", 4.0f / 7.0f);
  EXPECT_FLOAT_EQ(anim->GetFloat("AimUp"), 4.0f / 7.0f);
  anim->SetFloat("AimUp", -16.0f / 7.0f);  // no clamping
  EXPECT_FLOAT_EQ(anim->GetFloat("AimUp"), -16.0f / 7.0f);
}

// Sets the right-hand goal during the IK pass, as the gun handler does.
struct HandIK : Component {
  static constexpr const char* kTypeName = "HandIK";
  bool reach = true;
  // Looks up the Animator on its own object at each pass and ignores the layer number. With reach
  // off it drops the weights alone and leaves the goal's position and rotation unwritten.
  void OnIKPass(int) override {
    auto* anim = GetObject().GetComponent<Animator>();
    if (reach) {
      anim->SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
      anim->SetIKRotationWeight(AvatarIKGoal::RightHand, 1);
      anim->SetIKPosition(AvatarIKGoal::RightHand, {1, 2, 3});
      anim->SetIKRotation(AvatarIKGoal::RightHand, Quat::Euler(0, 90, 0));
    } else {
      anim->SetIKPositionWeight(AvatarIKGoal::RightHand, 0);
      anim->SetIKRotationWeight(AvatarIKGoal::RightHand, 0);
    }
  }
};

TEST(Animator, IKGoalsSetInTheIKPassHoldForTheRenderer) {
  Runtime rt;
  Scene& scene = rt.NewEmptyScene();
  Object& player = scene.CreateObject("Player");
  auto* anim = player.AddComponent<Animator>();
  auto* ik = player.AddComponent<HandIK>();
  // One frame runs the IK pass, and the values are read after it, so they must outlast the frame.
  rt.Frame(Runtime::kHeadlessFrame);
  EXPECT_FLOAT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::RightHand), 1);
  EXPECT_FLOAT_EQ(anim->GetIKRotationWeight(AvatarIKGoal::RightHand), 1);
  EXPECT_EQ(anim->GetIKPosition(AvatarIKGoal::RightHand), (Vec3{1, 2, 3}));
  Quat want = Quat::Euler(0, 90, 0), got = anim->GetIKRotation(AvatarIKGoal::RightHand);
  // A quarter turn about y has x and z at 0 and y and w near 0.7071, so these two components are
  // enough to tell it.
  EXPECT_FLOAT_EQ(got.y, want.y);
  EXPECT_FLOAT_EQ(got.w, want.w);
  EXPECT_FLOAT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0);

  // A stale goal position remains after the release, which means the weight is what tells whether
  // the goal counts.
  ik->reach = false;
  rt.Frame(Runtime::kHeadlessFrame);
  EXPECT_FLOAT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::RightHand), 0);
  // The goal itself stays where it was last put.
  EXPECT_EQ(anim->GetIKPosition(AvatarIKGoal::RightHand), (Vec3{1, 2, 3}));
}

TEST(ClipPlayer, ClipSpeedDrivesItsTimeAndDisablingHoldsIt) {
  Runtime rt;
  rt.log.SetQuiet(true);
  Scene& scene = rt.NewEmptyScene();
  auto* clips = scene.CreateObject("Pedestrian").AddComponent<ClipPlayer>();
  clips->clips = {"Animation", "Idle"};
  rt.Frame(0.1f);  // the scene starts: the first clip plays on its own
  EXPECT_TRUE(clips->IsPlaying("Animation"));
  EXPECT_FALSE(clips->IsPlaying("Idle"));

  clips->SetSpeed("Animation", 2);
  EXPECT_FLOAT_EQ(clips->Speed("Animation"), 2);
  EXPECT_FLOAT_EQ(clips->Speed("Idle"), 1);
  // At speed 2, a frame of 0.1 s moves the clip by 0.2 s. The difference is taken because the
  // first frame may already have advanced it.
  double before = clips->State("Animation")->time;
  rt.Frame(0.1f);
  EXPECT_NEAR(clips->State("Animation")->time - before, 0.2, 1e-6);

  clips->SetEnabled(false);
  before = clips->State("Animation")->time;
  rt.Frame(0.1f);
  EXPECT_DOUBLE_EQ(clips->State("Animation")->time, before);

  // The player is still disabled here: Play nevertheless selects the clip and starts it at 0.
  EXPECT_TRUE(clips->Play("Idle"));
  EXPECT_TRUE(clips->IsPlaying("Idle"));
  EXPECT_DOUBLE_EQ(clips->State("Idle")->time, 0);

  // Two calls name the missing clip, but the log holds one message. Play reports it by returning
  // false, and SetSpeed creates no state for it.
  EXPECT_FALSE(clips->Play("Run"));
  clips->SetSpeed("Run", 3);
  EXPECT_EQ(clips->State("Run"), nullptr);
  EXPECT_EQ(rt.log.Count("has no clip \"Run\""), 1);
}

}  // namespace
}  // namespace bt
