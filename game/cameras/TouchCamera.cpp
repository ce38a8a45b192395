#include "game/cameras/TouchCamera.h"

#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneErrors.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace bt {

void TouchCamera::OnSceneStart() {
  OwnOrSwitchOff<Camera>(*this);
}

void TouchCamera::OnFrame() {
  Camera& camera = *GetObject().GetComponent<Camera>();
  const Input& input = Rt().Service<Input>();
  const Vec2 screen{static_cast<float>(camera.PixelWidth()),
                    static_cast<float>(camera.PixelHeight())};
  // The pan, turn and zoom below are worked out with y up; touches count y down
  // from the top of the screen, so they are turned over once, here.
  auto touchAt = [&](int index) {
    const Vec2 p = input.GetTouch(index).position;
    return Vec2{p.x, screen.y - p.y};
  };

  const int count = input.TouchCount();
  if (count == 0) {
    oldTouchPositions[0].reset();
    oldTouchPositions[1].reset();
    return;
  }
  if (count == 1) {
    const Vec2 p = touchAt(0);
    if (oldTouchPositions[0] && !oldTouchPositions[1]) {
      MoveByScreen((*oldTouchPositions[0] - p) * 2, camera.orthographicSize, screen.y);
      oldTouchPositions[0] = p;
    } else {
      // From no finger, or from two: take the finger where it is, without a jump.
      oldTouchPositions[0] = p;
      oldTouchPositions[1].reset();
    }
    return;
  }

  const Vec2 a = touchAt(0);
  const Vec2 b = touchAt(1);
  if (!oldTouchPositions[1]) {
    oldTouchPositions[0] = a;
    oldTouchPositions[1] = b;
    oldTouchVector = a - b;
    oldTouchDistance = oldTouchVector.Length();
    return;
  }
  const Vec2 d = a - b;
  const float newDistance = d.Length();
  // To the point that was between the fingers, ...
  MoveByScreen(*oldTouchPositions[0] + *oldTouchPositions[1] - screen, camera.orthographicSize,
               screen.y);
  // ... turned and zoomed about it (not while the fingers share one spot:
  // there is no angle then, and the size would become infinite or zero) ...
  if (oldTouchDistance > 0 && newDistance > 0) {
    const float sine =
        (oldTouchVector.y * d.x - oldTouchVector.x * d.y) / oldTouchDistance / newDistance;
    GetObject().Rotate(Vec3::Forward(), std::asin(Clamp(sine, -1, 1)) * kRad2Deg);
    camera.orthographicSize *= oldTouchDistance / newDistance;
  }
  // ... and back, so that point is under the fingers' new middle.
  MoveByScreen(screen - (a + b), camera.orthographicSize, screen.y);
  oldTouchPositions[0] = a;
  oldTouchPositions[1] = b;
  oldTouchVector = d;
  oldTouchDistance = newDistance;
}

void TouchCamera::MoveByScreen(Vec2 pixels, float orthographicSize, float screenHeight) {
  const Vec2 units = pixels * (orthographicSize / screenHeight);
  GetObject().Translate({units.x, units.y, 0});
}

}  // namespace bt
