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

void ThirdPersonUserControl::OnFrame() {
  if (jump_) return;
  auto* vi = Rt().FindService<VirtualInput>();
  auto* in = Rt().FindService<Input>();
  jump_ = (vi && vi->GetButtonDown("Jump")) || (in && in->GetKeyDown(Key::Space));
}

void ThirdPersonUserControl::OnPhysicsStep() {
  ThirdPersonCharacter* character = character_.Get();
  if (!character) {
    character_ = GetObject().GetComponent<ThirdPersonCharacter>();
    character = character_.Get();
    if (!character) return;
  }
  auto* vi = Rt().FindService<VirtualInput>();
  auto* in = Rt().FindService<Input>();
  float h = 0, v = 0;
  if (vi) {
    h += vi->GetAxis("Horizontal");
    v += vi->GetAxis("Vertical");
  }
  if (in) {
    h += in->GetAxis("Horizontal");
    v += in->GetAxis("Vertical");
  }
  h = std::clamp(h, -1.0f, 1.0f);
  v = std::clamp(v, -1.0f, 1.0f);
  bool crouch = in && in->GetKey(Key::C);

  Object* cam = camera.Get();
  if (!cam) cam = GetScene().FindWithTag("MainCamera");
  Vec3 move, look;
  if (cam) {
    Vec3 forward = cam->Forward();
    forward.y = 0;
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
  jump_ = false;
}

}  // namespace bt
