/*
 * Gathers the player's input and drives the motor on the same object. OnFrame catches the jump
 * press, an edge that lasts one frame, and holds it in jump_. OnPhysicsStep sums the axes, turns
 * them into a world direction, calls Move and clears jump_.
 */
#include "engine/kits/character/ThirdPersonUserControl.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/kits/character/ThirdPersonCharacter.h"

namespace bt {

void ThirdPersonUserControl::OnSceneStart() {
  character_ = GetObject().GetComponent<ThirdPersonCharacter>();
}

void ThirdPersonUserControl::FindControls() {
  Controls& c = controls_;
  // Set even when a service is absent, and the lookup isn't repeated, so InstallInput must have
  // run before this.
  c.found = true;
  if (auto* vi = Rt().FindService<VirtualInput>()) {
    c.padH = &vi->AxisSlot("Horizontal");
    c.padV = &vi->AxisSlot("Vertical");
    c.jump = &vi->ButtonSlot("Jump");
  }
  if ((c.keys = Rt().FindService<Input>())) {
    c.keyH = c.keys->FindAxis("Horizontal");
    c.keyV = c.keys->FindAxis("Vertical");
  }
  c.mainCamera = GetScene().FindTag("MainCamera");
}

void ThirdPersonUserControl::OnFrame() {
  // A jump still waiting for its step is kept, however many frames pass.
  if (jump_) return;
  if (!controls_.found) FindControls();
  const Controls& c = controls_;
  jump_ = (c.jump && c.jump->down) || (c.keys && c.keys->GetKeyDown(Key::Space));
}

void ThirdPersonUserControl::OnPhysicsStep() {
  ThirdPersonCharacter* character = character_.Get();
  if (!character) {
    character_ = GetObject().GetComponent<ThirdPersonCharacter>();
    character = character_.Get();
    if (!character) return;
  }
  if (!controls_.found) FindControls();
  const Controls& c = controls_;
  Input* in = c.keys;
  float h = 0, v = 0;
  // padH and padV are set together, so one check covers both.
  if (c.padH) {
    h += *c.padH;
    v += *c.padV;
  }
  if (in) {
    h += in->GetAxis(c.keyH);
    v += in->GetAxis(c.keyV);
  }
  h = std::clamp(h, -1.0f, 1.0f);
  v = std::clamp(v, -1.0f, 1.0f);
  bool crouch = in && in->GetKey(Key::C);

  Object* cam = camera.Get();
  if (!cam) cam = GetScene().FindWithTag(c.mainCamera);
  Vec3 move, look;
  if (cam) {
    Vec3 forward = cam->Forward();
    forward.y = 0;
    // A camera looking straight up or down has no horizontal forward to normalize, so world
    // forward stands in.
    forward = forward.SqrLength() > 1e-8f ? forward.Normalized() : Vec3::Forward();
    Vec3 right = Vec3{forward.z, 0, -forward.x};
    move = forward * v + right * h;
    look = cam->Position() + cam->Forward() * 100;
  } else {
    move = Vec3::Forward() * v + Vec3::Right() * h;
    look = GetObject().Position() + GetObject().Forward() * 100;
  }
  if (in && in->GetKey(Key::LeftShift)) move = move * walkFactor;
  character->Move(move, crouch, jump_, look);
  // With several physics steps in one frame, only the first one jumps.
  jump_ = false;
}

}  // namespace bt
