#pragma once

#include "engine/physics/RigidBody.h"
#include "game/player/CarEnterExit.h"
#include "game/player/GUIControls.h"
#include "game/vehicles/HelicopterControls.h"
#include "tests/game/GameFixture.h"

namespace bt::test {

// The city after mission 7 (the helicopter stands on its pad), the player
// walked up to the helicopter and boarded it with the enter/exit button, as a
// player does. Settled on the pad.
struct Boarded : GameFixture {
  Object* heli = nullptr;
  HelicopterControls* controls = nullptr;

  Boarded() {
    Store().SetInt("CurrentMissionInt", 8);
    LoadScene("FreeRoam");
    heli = &Find("Helicopter");
    controls = &Get<HelicopterControls>("Helicopter");
    WalkUp();
    Board();
    Seconds(0.5f);
  }
  // Into the helicopter area, on foot.
  void WalkUp() {
    Find("PlayerTransform").SetPosition(heli->Position() + Vec3{0, 0.1f, 3});
    Frames(3);
  }
  // The enter/exit button: boards, or gets out when flying.
  void Board() { Tap("SwitchCarNewX"); }

  float Height() const { return heli->Position().y; }
  Vec3 Velocity() { return heli->GetComponent<RigidBody>()->Velocity(); }
  float Tilt() const { return Angle(heli->Up(), Vec3::Up()); }
  // The throttle at which lift equals weight.
  float Hover() const {
    return heli->GetComponent<RigidBody>()->mass * 9.81f / controls->max_Rotor_Force;
  }
};

}  // namespace bt::test
