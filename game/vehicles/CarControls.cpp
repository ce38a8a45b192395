#include "game/vehicles/CarControls.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"

namespace bt {

namespace {

float Axis(const Runtime& rt, const char* name) {
  const Input* in = rt.FindService<Input>();
  return in ? in->GetAxis(name) : 0.0f;
}

}  // namespace

void CarControls::OnSceneStart() {
  Car = &GetObject();
}

void CarControls::OnFrame() {
  VerticalInput = Axis(Rt(), "Vertical");
  HorizontalInput = Axis(Rt(), "Horizontal");
  if (CenterOfMass) CarCenterOfMass = CenterOfMass->LocalPosition();
}

void CarControls::OnPhysicsStep() {
  if (Car) {
    if (RigidBody* body = Car->GetComponent<RigidBody>()) body->centerOfMass = CarCenterOfMass;
  }
  // The axes are read again here only to decide what to do; the amounts are the
  // frame's throttle. So the steer angle's size comes from the throttle and the
  // horizontal axis only picks the side.
  const float vertical = Axis(Rt(), "Vertical");
  const float horizontal = Axis(Rt(), "Horizontal");
  auto front = [&](auto set) {
    if (FL) set(*FL);
    if (FR) set(*FR);
  };
  if (vertical != 0) {
    front([&](WheelCollider& w) { w.motorTorque = VerticalInput * ForwardTorque; });
    if (EngineAudio) EngineAudio->pitch = VerticalInput * 0.5f + 1;
  }
  if (horizontal > 0) front([&](WheelCollider& w) { w.steerAngle = VerticalInput * TurnSpeed; });
  if (horizontal < 0) front([&](WheelCollider& w) { w.steerAngle = -(VerticalInput * TurnSpeed); });
  if (vertical == 0) front([](WheelCollider& w) { w.motorTorque = 0; });
  if (horizontal == 0) front([](WheelCollider& w) { w.steerAngle = 0; });
}

}  // namespace bt
