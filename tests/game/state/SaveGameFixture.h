#pragma once

// The city, the store and the player's walks into areas, for the tests of the
// saved game, its purchase dialogs and its message lines.

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Collider.h"
#include "game/state/SaveGameScript.h"
#include "game/weapons/GunScript.h"
#include "tests/game/GameFixture.h"

namespace bt::test {

class SaveGameTest : public GameFixture {
 protected:
  // The city, started from what the store holds now. The guns are held still
  // after its first frame: their clip handling would refill an empty clip and
  // fold a surplus into spare clips every frame, and these tests look at the
  // counts that loading, purchases and saving write.
  SaveGameScript& City() {
    LoadScene("FreeRoam");
    Get<GunScript>("PlayerTransform").SetEnabled(false);
    return Get<SaveGameScript>("PlayerTransform");
  }
  // The player walks into an area; its dialog, if any, opens at the next frame.
  void Enter(const std::string& area) {
    Collider* collider = Find(area).GetComponent<Collider>();
    ASSERT_NE(collider, nullptr) << area;
    Get<SaveGameScript>("PlayerTransform").OnTriggerEnter(*collider);
    Frames(1);
  }
  bool Active(const std::string& path) { return Find(path).ActiveSelf(); }
  Vec3 At(const std::string& path) { return Find(path).Position(); }
  // The player stands on the point, seen from above (the height settles on the ground).
  void ExpectPlayerOn(const std::string& point) {
    Vec3 p = At("PlayerTransform"), q = At(point);
    EXPECT_NEAR(p.x, q.x, 1e-3f) << point;
    EXPECT_NEAR(p.z, q.z, 1e-3f) << point;
  }
};

}  // namespace bt::test
