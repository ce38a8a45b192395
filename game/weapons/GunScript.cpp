#include "game/weapons/GunScript.h"

#include <climits>
#include <iterator>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneErrors.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Label.h"
#include "game/cameras/CameraOrbit.h"
#include "game/player/GUIControls.h"
#include "game/state/SaveGameScript.h"

namespace bt {

namespace {

constexpr float kAimHold = 0.8f;       // seconds the aim pose outlasts the fire button
constexpr float kPistolPeriod = 0.3f;  // seconds between pistol shots
constexpr float kRiflePeriod = 0.14f;  // seconds between rifle shots
constexpr float kAimUpPitch = -35.0f;  // camera pitch, degrees, at which "AimUp" reads 1
constexpr float kBulletLife = 3.0f;    // seconds a bullet that hits nothing lives

// The animation layers of the player's controller.
constexpr int kBaseLayer = 0;  // unarmed, and the pistol carried
constexpr int kRifleAimLayer = 1;
constexpr int kRifleCarryLayer = 2;
constexpr int kPistolAimLayer = 3;
constexpr int kLayerCount = 4;

// The three weapons; the only place their numbers appear.
struct WeaponRow {
  Ref<Object> GunScript::*carried;
  Ref<Object> GunScript::*aiming;
  Ref<Object> GunScript::*muzzle;
  bool* armed;
  bool* request;
  int* ammo;   // cartridges in the clip
  int* clips;  // spare clips
  int clipSize;
  bool rifle;
};

constexpr WeaponRow kWeapons[] = {
    {&GunScript::Gun, &GunScript::RealGun, &GunScript::PistolBulletsLocation,
     &GunScript::PistolArmed, &GunScript::StartPistol, &GunScript::PistolAmmoCount,
     &GunScript::PistolClipCount, 10, false},
    {&GunScript::AK, &GunScript::RealAK, &GunScript::AKBulletsLocation, &GunScript::AKArmed,
     &GunScript::StartAK, &GunScript::AKAmmoCount, &GunScript::AKClipCount, 30, true},
    {&GunScript::M4, &GunScript::RealM4, &GunScript::M4BulletsLocation, &GunScript::M4Armed,
     &GunScript::StartM4, &GunScript::M4AmmoCount, &GunScript::M4ClipCount, 30, true},
};
constexpr int kWeaponCount = static_cast<int>(std::size(kWeapons));
constexpr const WeaponRow& kPistol = kWeapons[0];

// The six weapon models, for showing one and hiding the rest.
constexpr Ref<Object> GunScript::*kModels[] = {&GunScript::RealGun, &GunScript::Gun,
                                               &GunScript::RealAK,  &GunScript::AK,
                                               &GunScript::RealM4,  &GunScript::M4};

// A cadence timer: runs down while started; once out, it stops, starts again at
// the full period (the overshoot is dropped) and lets the weapon fire.
void RunCadence(bool& running, float& left, bool& canFire, float period, float dt) {
  if (running) left -= dt;
  if (left <= 0) {
    running = false;
    left = period;
    canFire = true;
  }
}

void PlayShot(Object& aimingModel) {
  if (AudioSource* shot = aimingModel.GetComponent<AudioSource>()) shot->Play();
}

}  // namespace

void GunScript::OnSceneStart() {
  // The wired references are required by the registration: the scene loader
  // refuses a scene without them. What it cannot see is checked here.
  const char* problem = nullptr;
  if (!GetObject().GetComponent<Animator>()) {
    problem = "no Animator with the four weapon layers on its own object";
  } else if (!Bullet->GetComponent<RigidBody>()) {
    problem = "a Bullet template without a RigidBody";
  }
  if (problem) {
    SwitchOffForScene(*this, problem);
    return;
  }

  animator = GetObject().GetComponent<Animator>();
  RaiseLayer(kBaseLayer);
  ShowOnly(nullptr);
  StartPistolIK = true;
  ResetPistolIK = false;
  StartPistol = true;
  PistolArmed = true;
  AKArmed = false;
  M4Armed = false;
}

void GunScript::OnFrame() {
  const float dt = Rt().time.deltaTime;

  // Nothing left in any weapon: the HUD asks for empty hands.
  if (GUIControls::WithNoWeapon && (PlayerArmed || PistolArmed || M4Armed || AKArmed)) {
    PlayerArmed = PistolArmed = M4Armed = AKArmed = false;
    ShowOnly(nullptr);
    RaiseLayer(kBaseLayer);
  }

  // With several requests in one frame, the last weapon of the table wins.
  for (int w = 0; w < kWeaponCount; ++w) {
    if (*kWeapons[w].request) PutInHand(w);
  }

  if (M4Armed || AKArmed) {
    AimDirection = CameraOrbit::y / kAimUpPitch;
    if (Animator* a = animator.Get()) a->SetFloat("AimUp", AimDirection);
  }

  UpdateAmmoText();

  // Reloading is instant; a surplus above one clip folds into a spare clip per
  // frame, unless the spare clips are at the int limit (a stored count the game
  // never writes): then the cartridges stay in the clip rather than the count
  // wrapping round to below zero.
  for (const WeaponRow& w : kWeapons) {
    if (*w.ammo < 1 && *w.clips > 0) {
      *w.ammo = w.clipSize;
      --*w.clips;
    }
    if (*w.ammo > w.clipSize && *w.clips < INT_MAX) {
      *w.ammo -= w.clipSize;
      ++*w.clips;
    }
  }

  if (StartAimTimer) AimTimer -= dt;
  if (AimTimer <= 0) EndAim();
  if (GUIControls::ResetAimTimer) {
    AimTimer = kAimHold;
    GUIControls::ResetAimTimer = false;
  }

  RunCadence(PistolStartFireRateTimer, PistolFireRate, PistolCanFireBullet, kPistolPeriod, dt);
  RunCadence(RifleStartFireRateTimer, RifleFireRate, RifleCanFireBullet, kRiflePeriod, dt);

  for (const WeaponRow& w : kWeapons) {
    if (!*w.armed) continue;
    const Vec3 muzzle = (this->*w.muzzle)->Position();
    if (!(BulletLocation == muzzle)) BulletLocation = muzzle;
  }

  if (GUIControls::IsAiming && PlayerArmed) Aim();

  if (GUIControls::StartAimTimer) StartAimTimer = true;

  // The player turns toward the aim point at ground height, not at its own height.
  if (IsAiming) {
    const Vec3 target = AimTarget->Position();
    Player->LookAt(Vec3{target.x, 0, target.z});
  }
}

void GunScript::OnIKPass(int /*layer*/) {
  Animator* a = animator.Get();
  if (a && PistolArmed && StartPistolIK && IsAiming && PistolAmmoCount > 0) {
    a->SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
    a->SetIKRotationWeight(AvatarIKGoal::RightHand, 1);
    a->SetIKPosition(AvatarIKGoal::RightHand, rightHandObj->Position());
    a->SetIKRotation(AvatarIKGoal::RightHand, rightHandObj->Rotation());
  }
  if (ResetPistolIK) {
    if (a) {
      a->SetIKPositionWeight(AvatarIKGoal::RightHand, 0);
      a->SetIKRotationWeight(AvatarIKGoal::RightHand, 0);
    }
    ResetPistolIK = false;
  }
}

void GunScript::SetLayer(int layer, float weight) {
  if (Animator* a = animator.Get()) a->SetLayerWeight(layer, weight);
}

void GunScript::RaiseLayer(int layer) {
  for (int l = 0; l < kLayerCount; ++l) SetLayer(l, l == layer ? 1.0f : 0.0f);
}

void GunScript::ShowOnly(const Ref<Object>* model) {
  for (Ref<Object> GunScript::*m : kModels) {
    Ref<Object>& each = this->*m;
    each->SetActive(&each == model);
  }
}

void GunScript::PutInHand(int weapon) {
  const WeaponRow& w = kWeapons[weapon];
  for (const WeaponRow& other : kWeapons) *other.armed = &other == &w;
  PlayerArmed = true;
  ShowOnly(&(this->*w.carried));
  if (w.rifle) {
    RaiseLayer(kRifleCarryLayer);
  } else {
    // The pistol raises no layer: the three others drop, the pistol's aim layer stays.
    SetLayer(kRifleCarryLayer, 0);
    SetLayer(kRifleAimLayer, 0);
    SetLayer(kBaseLayer, 0);
  }
  *w.request = false;
}

void GunScript::UpdateAmmoText() {
  Label& label = *AmmoText;
  for (const WeaponRow& w : kWeapons) {
    if (!*w.armed) continue;
    std::string text = std::to_string(*w.clips) + "/" + std::to_string(*w.ammo);
    if (label.text != text) label.text = std::move(text);
  }
  if (!PlayerArmed && label.text != "0/0") label.text = "0/0";
}

void GunScript::EndAim() {
  StartAimTimer = false;
  AimTimer = kAimHold;
  IsAiming = false;
  for (const WeaponRow& w : kWeapons) {
    if (!*w.armed) continue;
    RaiseLayer(w.rifle ? kRifleCarryLayer : kBaseLayer);
    (this->*w.carried)->SetActive(true);
    (this->*w.aiming)->SetActive(false);
    if (!w.rifle) {
      StartPistolIK = false;
      ResetPistolIK = true;
    }
  }
  GUIControls::StartAimTimer = false;
}

void GunScript::Aim() {
  IsAiming = true;

  if (PistolArmed) {
    if (!RealGun->ActiveSelf()) {
      RealGun->SetActive(true);
      Gun->SetActive(false);
      RaiseLayer(kPistolAimLayer);
    }
    StartPistolIK = true;
    PistolStartFireRateTimer = true;
    RealGun->LookAt(AimTarget->Position());
  }
  for (const WeaponRow& w : kWeapons) {
    if (!w.rifle || !*w.armed) continue;
    Ref<Object>& aiming = this->*w.aiming;
    if (!aiming->ActiveSelf()) {
      // The aiming rifle replaces both models of either rifle.
      for (const WeaponRow& r : kWeapons) {
        if (!r.rifle) continue;
        (this->*r.carried)->SetActive(false);
        if (&r != &w) (this->*r.aiming)->SetActive(false);
      }
      aiming->SetActive(true);
      RaiseLayer(kRifleAimLayer);
    }
    RifleStartFireRateTimer = true;
  }

  if (PistolCanFireBullet && PistolArmed) {
    if (*kPistol.ammo > 0) {
      SpawnBullet(PistolBulletSpeed);
      PistolStartFireRateTimer = true;
      PistolCanFireBullet = false;
      --*kPistol.ammo;
      PlayShot(*RealGun);
    }
    if (*kPistol.clips < 1 && *kPistol.ammo < 1) SaveGameScript::ShowBuyAmmo = true;
  }

  if (RifleCanFireBullet) {
    bool loaded = false;
    bool dry = false;
    for (const WeaponRow& w : kWeapons) {
      if (!w.rifle || !*w.armed) continue;
      loaded = loaded || *w.ammo > 0;
    }
    if (loaded) {
      SpawnBullet(RifleBulletSpeed);
      RifleCanFireBullet = false;
      for (const WeaponRow& w : kWeapons) {
        if (!w.rifle || !*w.armed || *w.ammo <= 0) continue;
        --*w.ammo;
        PlayShot(*(this->*w.aiming));
      }
    }
    for (const WeaponRow& w : kWeapons) {
      if (w.rifle && *w.armed && *w.clips < 1 && *w.ammo < 1) dry = true;
    }
    // An empty rifle also makes the next finished video pay ammunition.
    if (dry) {
      SaveGameScript::ShowBuyAmmo = true;
      AmmoWatchVideo = true;
    }
  }
}

void GunScript::SpawnBullet(float force) {
  const Vec3 toTarget = AimTarget->Position() - BulletLocation;
  Object& shot = GetScene().Copy(*Bullet, BulletLocation, Quat::LookRotation(toTarget));
  // A continuous force for one physics step: the speed follows from the step and the mass.
  if (RigidBody* body = shot.GetComponent<RigidBody>()) {
    body->AddRelativeForce(Vec3::Forward() * force, ForceMode::Force);
  }
  GetScene().Remove(shot, kBulletLife);
}

}  // namespace bt
