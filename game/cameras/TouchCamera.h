#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bt {

// A camera for an orthographic top view: one finger pans; two fingers pan,
// turn and pinch-zoom about the point between them, which stays under the
// fingers.
class TouchCamera : public Component {
 public:
  static constexpr const char* kTypeName = "TouchCamera";

  void OnSceneStart() override;
  void OnFrame() override;

 private:
  // Moves the camera by a screen-space vector in pixels (y up) turned into
  // world units at the current orthographic size: the view's height in pixels
  // spans twice the size.
  void MoveByScreen(Vec2 pixels, float orthographicSize, float screenHeight);

  // Where the first and the second finger were last frame (y up); no second
  // entry means one-finger mode, no first entry means no finger.
  std::optional<Vec2> oldTouchPositions[2];
  Vec2 oldTouchVector;         // first minus second finger, last frame
  float oldTouchDistance = 0;  // its length, pixels
};

}  // namespace bt
