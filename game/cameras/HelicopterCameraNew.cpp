/*
 * Splits the chase between two callbacks: the frame step eases the tilt and sets the field of view
 * from the body's speed, while the physics step moves the camera. Neither does anything while
 * there is no helicopter or it has no body, so the camera then stays where it was.
 */
#include "game/cameras/HelicopterCameraNew.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneErrors.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/cameras/ChaseRig.h"

namespace bt {

void HelicopterCameraNew::OnSceneStart() {
  // OnFrame dereferences the Camera unchecked, so this component must not run without one.
  if (!OwnOrSwitchOff<Camera>(*this)) return;
  if (Helicopter) playerRigid = Helicopter->GetComponent<RigidBody>();
}

void HelicopterCameraNew::OnFrame() {
  const Object* helicopter = Helicopter.Get();
  if (!helicopter) return;
  RigidBody* body = helicopter->GetComponent<RigidBody>();
  if (body != playerRigid.Get()) playerRigid = body;
  if (!body) return;
  tiltAngle = chase::EaseTilt(tiltAngle, *helicopter, *body, Rt().time.deltaTime);
  GetObject().GetComponent<Camera>()->fieldOfView =
      chase::SpeedFieldOfView(minimumFOV, maximumFOV, *body);
}

void HelicopterCameraNew::OnPhysicsStep() {
  const Object* helicopter = Helicopter.Get();
  if (!helicopter || !playerRigid) return;
  Object& self = GetObject();
  const float dt = Rt().time.DeltaTime();
  // No reversing swing here: the camera stays behind the tail.
  const float heading = LerpAngle(
      self.EulerAngles().y, helicopter->EulerAngles().y + kHeadingOffset, rotationDamping * dt);
  // Eases from the clearance's rule position rather than the object's own height; with a 0.02 s
  // step, 2 * 0.02 closes 4% of the gap.
  const float chaseHeight =
      Lerp(clearance_.RulePosition(self).y, helicopter->Position().y + height, heightDamping * dt);
  chase::Place(self, *helicopter, heading, chaseHeight, distance, heightOffset, 0);
  clearance_.Keep(self, helicopter->Position() + Vec3::Up() * heightOffset, helicopter, dt);
}

}  // namespace bt
