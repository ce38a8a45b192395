#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace bt {

class Camera;

// Keyboard overhead sweep: V flies the main camera up to a view straight down
// on the city, J flies it back and switches the camera rig that was on before
// on again. Each position and angle blends by itself with a factor that grows
// over time and snaps to its goal once within 0.1.
class GangCamera : public Component {
 public:
  static constexpr const char* kTypeName = "GangCamera";

  // --- settings ---
  Ref<Camera> MainCamera;             // the scene's main camera (found at start)
  bool SwitchCamera = false;          // the sweep up is running
  bool ReturnCamera = false;          // the sweep back is running
  Vec3 StartPos{-88.1f, 1, -124.3f};  // position to return to (taken when the sweep up starts)
  Vec3 TargetPos{-24, 150, -85};      // position of the overhead view
  Vec3 StartRot{0, 90, 0};            // degrees, angles to return to (taken with StartPos)
  Vec3 TargetRot{90, 90, 0};          // degrees, the overhead view looks straight down
  float CurrentPos[3] = {0, 0, 0};    // the camera position being blended
  bool DidSetPos[4] = {};             // per axis: at its goal; [3]: all three are
  float CurrentRot[3] = {0, 0, 0};    // degrees, the angles being blended
  bool DidSetRot[3] = {};             // per axis: at its goal
  bool CameraBools[2] = {};           // the rig on before the sweep up: [0] orbit, [1] car chase
  float SwitchVelocity = 0;           // blend factor at the start of a sweep (scene value)
  float SwitchVelocityFloat = 0;      // the current blend factor
  Ref<Object> Canvas1;                // the normal on-screen controls
  Ref<Object> Canvas2;                // the overlay of the overhead view
  Ref<Object> Arrow;                  // the mission arrow (found at start by name)

  // --- steps ---
  void OnSceneStart() override;
  void OnFrame() override;

 private:
  void Snapshot();
  // One frame of blending towards a goal; true once every axis is there.
  bool Blend(Vec3 position, Vec3 angles, float deltaTime);
  void Apply();
  void SetRigs(bool orbit, bool chase);
  void SetPictureLayer(bool enabled);
};

}  // namespace bt
