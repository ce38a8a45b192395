/*
 * Moves the main camera between the player's view and a fixed overhead pose, driven by two flags
 * that a key press raises and the end of a sweep lowers. A press copies the camera's pose into the
 * Current arrays and resets the blend factor. While a flag is up, each frame Blend advances those
 * arrays and Apply writes them back to the camera. The rigs stay off from the start of the sweep
 * up until the sweep back has arrived, so the blended pose has no rival.
 */
#include "game/missions/GangCamera.h"

#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneErrors.h"
#include "engine/input/Input.h"
#include "engine/kits/vehicle/ChaseCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenPictureLayer.h"
#include "engine/services/AppConfig.h"
#include "game/cameras/CameraOrbit.h"

namespace bt {
namespace {

constexpr float kSnap = 0.1f;          // an axis this close to its goal is there
constexpr float kFactorGrowth = 0.1f;  // per second

// An empty reference is skipped, so a scene without an arrow or a canvas still sweeps.
void SetShown(const Ref<Object>& o, bool shown) {
  if (o) o->SetActive(shown);
}

float Axis(Vec3 v, int i) {
  return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

}  // namespace

void GangCamera::OnSceneStart() {
  MainCamera = Camera::Main(GetScene());
  if (!MainCamera) {
    SwitchOffForScene(*this, "the scene has no main camera");
    return;
  }
  for (bool& b : DidSetPos) b = false;
  for (float& f : CurrentPos) f = 0;
  for (bool& b : DidSetRot) b = false;
  for (float& f : CurrentRot) f = 0;
  // Until V records a rig, a finished sweep back switches none on.
  for (bool& b : CameraBools) b = false;
  Arrow = GetScene().Find("Arrow");
  MainCamera->cullingMask = -1;
}

void GangCamera::Snapshot() {
  const Object& cam = MainCamera->GetObject();
  const Vec3 p = cam.Position();
  const Vec3 r = cam.EulerAngles();
  // This clears [3] as well: left true from the last sweep, it would let Blend report arrival
  // while the position was still moving.
  for (int i = 0; i < 4; ++i) DidSetPos[i] = false;
  for (int i = 0; i < 3; ++i) {
    CurrentPos[i] = Axis(p, i);
    DidSetRot[i] = false;
    CurrentRot[i] = Axis(r, i);
  }
}

// Positions move by a clamped factor; angles by the same factor unclamped (above
// 1 they overshoot) and as plain numbers, so 350 goes to 90 through 300, not 0.
bool GangCamera::Blend(Vec3 position, Vec3 angles, float deltaTime) {
  // The factor grows before it is used, so a sweep starting at 0 already moves in its first frame.
  // From 0 it reaches 1 after about ten seconds, and then any position axis still on its way lands
  // in one step.
  SwitchVelocityFloat += deltaTime * kFactorGrowth;
  const float t = Clamp01(SwitchVelocityFloat);
  for (int i = 0; i < 3; ++i) {
    if (DidSetPos[i]) continue;
    const float goal = Axis(position, i);
    // With a factor of 0.25, an axis at 0 with goal 150 goes to 37.5, and the next frame covers a
    // slightly larger share of the remaining 112.5.
    CurrentPos[i] += (goal - CurrentPos[i]) * t;
    if (std::fabs(CurrentPos[i] - goal) < kSnap) {
      CurrentPos[i] = goal;
      DidSetPos[i] = true;
    }
  }
  if (DidSetPos[0] && DidSetPos[1] && DidSetPos[2]) DidSetPos[3] = true;
  for (int i = 0; i < 3; ++i) {
    if (DidSetRot[i]) continue;
    const float goal = Axis(angles, i);
    CurrentRot[i] += (goal - CurrentRot[i]) * SwitchVelocityFloat;
    if (std::fabs(CurrentRot[i] - goal) < kSnap) {
      CurrentRot[i] = goal;
      DidSetRot[i] = true;
    }
  }
  return DidSetPos[3] && DidSetRot[0] && DidSetRot[1] && DidSetRot[2];
}

void GangCamera::Apply() {
  Object& cam = MainCamera->GetObject();
  cam.SetPosition({CurrentPos[0], CurrentPos[1], CurrentPos[2]});
  cam.SetRotation(Quat::Euler({CurrentRot[0], CurrentRot[1], CurrentRot[2]}));
}

void GangCamera::SetRigs(bool orbit, bool chase) {
  Object& cam = MainCamera->GetObject();
  if (auto* o = cam.GetComponent<CameraOrbit>()) o->SetEnabled(orbit);
  if (auto* c = cam.GetComponent<ChaseCamera>()) c->SetEnabled(chase);
}

void GangCamera::SetPictureLayer(bool enabled) {
  if (auto* layer = MainCamera->GetObject().GetComponent<ScreenPictureLayer>())
    layer->SetEnabled(enabled);
}

void GangCamera::OnFrame() {
  // The helpers use MainCamera unchecked, so they may only be called past this guard.
  if (!MainCamera) return;
  const Input& input = Rt().Service<Input>();
  const float dt = Rt().time.DeltaTime();
  Object& cam = MainCamera->GetObject();
  // V and J are test keys: a player's window may have them off.
  const bool keys = TestKeysOn(Rt().FindService<AppConfig>());

  if (keys && input.GetKeyDown(Key::V) && !ReturnCamera) {
    SwitchCamera = true;
    // Pressed again in the overhead view both rigs are off: the record stays.
    auto* orbit = cam.GetComponent<CameraOrbit>();
    auto* chase = cam.GetComponent<ChaseCamera>();
    if (orbit && orbit->Enabled()) {
      CameraBools[0] = true;
      CameraBools[1] = false;
    }
    // If both rigs are on, this later test wins and only the chase camera is recorded.
    if (chase && chase->Enabled()) {
      CameraBools[0] = false;
      CameraBools[1] = true;
    }
    // This must follow the two tests above, which could no longer tell which rig was on.
    SetRigs(false, false);
    Snapshot();
    StartPos = cam.Position();
    StartRot = cam.EulerAngles();
    SwitchVelocityFloat = SwitchVelocity;
    SetShown(Canvas1, false);
    SetShown(Canvas2, true);
    SetShown(Arrow, false);
    SetPictureLayer(false);
  }
  // V is handled first, so when both keys go down in one frame the sweep up wins and J is ignored.
  if (keys && input.GetKeyDown(Key::J) && !SwitchCamera) {
    ReturnCamera = true;
    Snapshot();
    MainCamera->cullingMask = -1;
    // Without this reset the sweep back would go on with the factor the sweep up ended with: at
    // 0.6 its first frame would jump more than half the way.
    SwitchVelocityFloat = SwitchVelocity;
  }
  if (SwitchCamera) {
    if (Blend(TargetPos, TargetRot, dt)) SwitchCamera = false;
    Apply();
  }
  if (ReturnCamera) {
    if (Blend(StartPos, StartRot, dt)) {
      if (CameraBools[0]) {
        if (auto* o = cam.GetComponent<CameraOrbit>()) o->SetEnabled(true);
      }
      if (CameraBools[1]) {
        if (auto* c = cam.GetComponent<ChaseCamera>()) c->SetEnabled(true);
      }
      SetPictureLayer(true);
      SetShown(Canvas1, true);
      SetShown(Canvas2, false);
      SetShown(Arrow, true);
      ReturnCamera = false;
    }
    // This also runs in the arrival frame, so the exact goal values reach the camera.
    Apply();
  }
}

}  // namespace bt
