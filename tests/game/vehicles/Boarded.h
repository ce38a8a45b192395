#pragma once

#include "engine/physics/RigidBody.h"
#include "engine/ui/RawImage.h"
#include "game/player/GUIControls.h"
#include "game/vehicles/HelicopterControls.h"
#include "tests/game/GameFixture.h"

namespace bt::test {

// The city with the player in the helicopter, boarded the way the mode switch
// does it: the helicopter shown, its controls switched on (their scene start
// comes then), its buttons on screen and the on-foot ones off (the jump
// button's look hidden, as the HUD does off foot), the player flying. Settled
// on the pad.
struct Boarded : GameFixture {
  Object* heli = nullptr;
  HelicopterControls* controls = nullptr;

  Boarded() {
    LoadScene("FreeRoam");
    // The locked look on the pad makes way for the helicopter itself.
    Find("HelicopterPad/Helicopter1").SetActive(false);
    heli = &Find("Helicopter");
    heli->SetActive(true);
    Find("HelicopterControls").SetActive(true);
    Find("PlayerControls").SetActive(false);
    Get<RawImage>("JumpButtonNewX").SetEnabled(false);
    controls = &Get<HelicopterControls>("Helicopter");
    controls->SetEnabled(true);
    GUIControls::FlyingHelicopter = true;
    GUIControls::PlayerOnly = false;
    Seconds(0.5f);
  }
  float Height() const { return heli->Position().y; }
  Vec3 Velocity() { return heli->GetComponent<RigidBody>()->Velocity(); }
  float Tilt() const { return Angle(heli->Up(), Vec3::Up()); }
  // The throttle at which lift equals weight.
  float Hover() const {
    return heli->GetComponent<RigidBody>()->mass * 9.81f / controls->max_Rotor_Force;
  }
};

}  // namespace bt::test
