#pragma once

// Small steps the player tests share, all played in the real city.

#include <string>

#include "engine/core/Math.h"
#include "game/missions/CompleteMissions.h"
#include "game/weapons/GunScript.h"
#include "tests/game/GameFixture.h"

namespace bt::test {

class CityFixture : public GameFixture {
 protected:
  void SetUp() override { LoadCity(); }

  // The city as it starts, with mission 1's car on show (the missions hide it
  // until mission 1 runs): the car most of these tests drive.
  void LoadCity() {
    LoadScene("FreeRoam");
    Find("Mission1Car").SetActive(true);
  }

  // Puts the walking player at a point and lets the physics report the areas
  // it now stands in.
  void StandAt(Vec3 position) {
    Find("PlayerTransform").SetPosition(position);
    Frames(3);
  }
  void StandAt(const std::string& marker) { StandAt(Find(marker).Position()); }

  // The guns take the HUD's weapon and aim requests, and fold surplus
  // cartridges into spare clips, in the frame the HUD acts: a test that looks
  // at the requests or the counts the HUD writes holds them still first.
  void HoldGunsStill() { Get<GunScript>("PlayerTransform").SetEnabled(false); }

  // The enter/exit button; its handler has run when this returns.
  void PressEnterExit() { Tap("SwitchCarNewX"); }

  // What the missions do once mission 7 is done: the flyable helicopter
  // replaces the locked one on the pad.
  void UnlockHelicopter(int mission = 8) {
    CompleteMissions::CurrentMissionInt = mission;
    Find("HelicopterPad/Helicopter1").SetActive(false);
    Find("Helicopter").SetActive(true);
    Frames(1);
  }
};

}  // namespace bt::test
