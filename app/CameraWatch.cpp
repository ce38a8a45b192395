/*
 * Counts the frames in which a perspective camera's near plane is blocked by a collider and
 * describes the first of them. Look adds at most one to the count per call, and Summary reports
 * what has been gathered so far.
 */
#include "app/CameraWatch.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/kits/camera/CameraClearance.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/player/GUIControls.h"

namespace bt {

void CameraWatch::Look(Runtime& rt) {
  Scene* scene = rt.CurrentScene();
  if (!scene) return;
  // The player's body, and while the player rides, the vehicle's.
  const RigidBody* own = nullptr;
  const RigidBody* riding = nullptr;
  for (const GUIControls* hud : scene->FindComponents<GUIControls>(true)) {
    if (const Object* player = hud->Player.Get()) {
      own = player->GetComponent<RigidBody>();
      // Whatever the player is parented to is taken as the vehicle; its body may sit further up
      // the parents.
      if (const Object* vehicle = player->Parent())
        riding = vehicle->GetComponentInParent<RigidBody>();
    }
  }
  for (const Camera* camera : Camera::All(*scene)) {
    if (!camera->IsActiveAndEnabled() || camera->orthographic) continue;
    const Collider* blocker = CameraClearance::NearPlaneBlocker(*camera, {own, riding});
    if (!blocker) continue;
    if (frames_++ == 0) {
      first_ = "frame " + std::to_string(rt.time.frameCount) + ", " + camera->GetObject().Path() +
               " in " + blocker->GetObject().Path();
    }
    // One blocked camera is enough: going on could count the same frame twice.
    return;
  }
}

std::string CameraWatch::Summary() const {
  std::string text =
      "the camera's near plane was inside a collider in " + std::to_string(frames_) + " frames";
  if (frames_ > 0) text += " (the first: " + first_ + ")";
  return text;
}

}  // namespace bt
