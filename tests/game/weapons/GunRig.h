#pragma once

// A player with the three guns, built in code: the animation controller with the
// four weapon layers, the six models with their shot sounds and muzzles, the
// right-hand goal, the aim point 30 m ahead, the bullet template and the
// ammunition line. The HUD is not there; a test makes its aim requests itself
// (Press, LetGo), as the fire button makes them.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Label.h"
#include "game/player/GUIControls.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/GunScript.h"
#include "tests/game/GameFixture.h"

namespace bt::test {

class GunRig : public GameFixture {
 protected:
  void SetUp() override {
    NewScene();
    player = &CreateObject("PlayerTransform");
    animator = &Add<Animator>(*player);
    animator->layerCount = 4;
    gun = &Add<GunScript>(*player);
    gun->Player = player;

    gun->Gun = &Model("Gun", Vec3{0.3f, 0.95f, 0.05f});
    gun->RealGun = &Model("RealGun", Vec3{0.22f, 1.38f, 0.5f}, "Pistol");
    gun->AK = &Model("AK", Vec3{0, 1.2f, -0.22f});
    gun->RealAK = &Model("RealAK", Vec3{0.2f, 1.35f, 0.45f}, "AK");
    gun->M4 = &Model("M4", Vec3{0, 1.2f, -0.22f});
    gun->RealM4 = &Model("RealM4", Vec3{0.2f, 1.35f, 0.45f}, "M4");
    gun->PistolBulletsLocation = &Muzzle("PistolBulletsLocation", *gun->RealGun);
    gun->AKBulletsLocation = &Muzzle("AKBulletsLocation", *gun->RealAK);
    gun->M4BulletsLocation = &Muzzle("M4BulletsLocation", *gun->RealM4);

    hand = &CreateObject("rightHandObj", player);
    hand->SetLocalPosition(Vec3{0.22f, 1.32f, 0.42f});
    hand->SetLocalEulerAngles(Vec3{0, 0, 30});
    gun->rightHandObj = hand;

    aimTarget = &CreateObject("AimTarget");
    aimTarget->SetPosition(Vec3{0, 1.4f, 30});
    gun->AimTarget = aimTarget;

    Object& bullet = CreateObject("RealBullet");
    bullet.SetTag("Bullet");
    bullet.SetTemplate(true);
    RigidBody& body = Add<RigidBody>(bullet);
    body.mass = 1;
    body.useGravity = false;
    Add<BoxCollider>(bullet).size = Vec3{0.12f, 0.12f, 0.9f};
    Add<bt::Bullet>(bullet).BulletSound = AudioClip{"BulletHit"};
    gun->Bullet = &bullet;

    ammoText = &Add<Label>(CreateObject("AmmoText"));
    gun->AmmoText = ammoText;
  }

  // The fire button goes down / up, as the HUD turns it into aim requests.
  static void Press() {
    GUIControls::IsAiming = true;
    GUIControls::ResetAimTimer = true;
    GUIControls::StartAimTimer = false;
  }
  static void LetGo() {
    GUIControls::IsAiming = false;
    GUIControls::StartAimTimer = true;
    GUIControls::ResetAimTimer = false;
  }

  // Frames of a given length (the game's headless frames are 1/60 s).
  void Step(float seconds, int n = 1) {
    for (int i = 0; i < n; ++i) Rt().Frame(seconds);
  }

  int Bullets() { return Count("RealBullet(Clone)"); }
  bool Shown(const char* model) { return Find(model).ActiveSelf(); }
  float Layer(int layer) const { return animator->GetLayerWeight(layer); }

  Object* player = nullptr;
  Animator* animator = nullptr;
  GunScript* gun = nullptr;
  Object* hand = nullptr;
  Object* aimTarget = nullptr;
  Label* ammoText = nullptr;

 private:
  Object& Model(const std::string& name, Vec3 at, const char* shot = nullptr) {
    Object& o = CreateObject(name, player);
    o.SetLocalPosition(at);
    if (shot) {
      AudioSource& s = Add<AudioSource>(o);
      s.clip = AudioClip{shot};
      s.playOnAwake = false;
    }
    return o;
  }
  Object& Muzzle(const std::string& name, Object& model) {
    Object& o = CreateObject(name, &model);
    o.SetLocalPosition(Vec3{0, 0, 0.52f});
    return o;
  }
};

}  // namespace bt::test
