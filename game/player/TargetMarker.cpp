/*
 * Projects two world points each frame, the top of the guided target and the mission arrow, and
 * places the marker and the distance text by them. GuidedTarget finds the target from the arrow;
 * without a target, a main camera or a running game both are hidden. Otherwise each is shown or
 * hidden by itself, as either point can be off screen alone.
 */
#include "game/player/TargetMarker.h"

#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Widget.h"
#include "game/player/GuidedTarget.h"
#include "game/player/MapGeometry.h"

namespace bt {

namespace {

// Where a world point lands in the HUD's canvas units (y down), and whether it
// lies in front of the camera and on the screen.
struct OnScreen {
  Vec2 at;
  bool visible = false;
};
OnScreen Project(const Camera& camera, Vec3 world, const Screen& screen, float scale) {
  const Vec3 p = camera.WorldToScreenPoint(world);
  // Goes through a 0 to 1 fraction because the camera's picture and the screen can differ in size:
  // x 480 of 960 camera pixels is 0.5, which on a 1920 pixel screen at scale 2 gives 480 canvas
  // units.
  const float fx = p.x / static_cast<float>(camera.PixelWidth());
  const float fy = p.y / static_cast<float>(camera.PixelHeight());
  OnScreen out;
  out.at = {fx * static_cast<float>(screen.Width()) / scale,
            fy * static_cast<float>(screen.Height()) / scale};
  // The depth test is needed as well, since a point behind the camera can still give fractions
  // within 0 to 1.
  out.visible = p.z > camera.nearClip && fx >= 0 && fx <= 1 && fy >= 0 && fy <= 1;
  return out;
}

void SetShown(Component& c, bool shown) {
  if (c.Enabled() != shown) c.SetEnabled(shown);
}

}  // namespace

void TargetMarker::Hide() {
  SetShown(*Marker, false);
  SetShown(*DistanceText, false);
}

void TargetMarker::OnAfterFrame() {
  Object* target = GuidedTarget(Arrow);
  Camera* camera = Camera::Main(GetScene());
  const bool playing =
      Rt().time.timeScale > 0 && Controls->ActiveSelf() && !GUIControls::GamePaused;
  if (!target || !camera || !playing) return Hide();
  const Screen& screen = ScreenOf(Rt());
  const float scale = FrameOf(Marker->GetObject(), screen).scale;  // pixels per canvas unit

  // How far the target stands above its origin is looked up once per target.
  if (target != measured_.Get()) {
    // Only the height is kept; the position is read anew each frame, so the marker follows a
    // moving target.
    measured_ = target;
    height_ = TopOf(*target) - target->Position().y;
  }
  const Vec3 top = target->Position() + Vec3{0, height_ + Lift, 0};
  const OnScreen mark = Project(*camera, top, screen, scale);
  SetShown(*Marker, mark.visible);
  if (mark.visible) Marker->GetObject().GetComponent<Widget>()->anchoredPosition = mark.at;

  const OnScreen arrow = Project(*camera, Arrow->Position(), screen, scale);
  SetShown(*DistanceText, arrow.visible);
  if (!arrow.visible) return;
  const int metres =
      static_cast<int>(std::lround(Distance(PlayerPos->Position(), target->Position())));
  const std::string text = std::to_string(metres) + " m";
  if (DistanceText->text != text) DistanceText->text = text;
  Widget* w = DistanceText->GetObject().GetComponent<Widget>();
  w->anchoredPosition = {arrow.at.x - ArrowGap, arrow.at.y};
}

}  // namespace bt
