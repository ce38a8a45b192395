#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace bt {

// Orbits the main camera round the player while a finger drags: a fixed angle
// each physics step about the axis the drag points along.
class CameraScript : public Component {
 public:
  static constexpr const char* kTypeName = "CameraScript";

  Ref<Object> Player;
  Ref<Object> MainCamera;  // the object carrying the camera to move
  int RotateSpeed = 5;     // degrees per physics step while dragging
  // The player's position, taken each frame.
  float PlayerPosX = 0;
  float PlayerPosY = 0;
  float PlayerPosZ = 0;

  void OnFrame() override;
  void OnPhysicsStep() override;

 private:
  Vec3 PlayerPosition;
};

}  // namespace bt
