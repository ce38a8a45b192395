/*
 * Turns the player's or the player car's entry into a stunt trigger into shared flags: mission
 * progress in StuntScript, or a bonus request that GUIControls shows and pays on a later HUD
 * update.
 */
#include "game/missions/StuntScript.h"

#include <string>

#include "engine/physics/Collider.h"
#include "game/missions/CompleteMissions.h"
#include "game/player/GUIControls.h"

namespace bt {
namespace {

struct Bonus {
  const char* place;
  int dollars;
};
const Bonus kBonuses[] = {{"+100", 100}, {"+200", 200}, {"+300", 300}};

}  // namespace

void StuntScript::OnTriggerEnter(Collider& other) {
  const Object& o = other.GetObject();
  if (!o.CompareTag("Player") && !o.CompareTag("PlayerCar")) return;
  const std::string& place = GetObject().Name();
  const int mission = CompleteMissions::CurrentMissionInt;
  if (place == "StuntsEnter" && mission == 5) EnteredStunts = true;
  // Unlike the entrance, the stunt also needs the mission to be running.
  if (place == "Stunt" && mission == 5 && CompleteMissions::MissionsCompleting) DidComlpete = true;
  // Bonuses ignore the mission number. Entering "+200" sets StuntReward to 200, and the HUD then
  // shows "+$200".
  for (const Bonus& b : kBonuses) {
    if (place == b.place) {
      GUIControls::ShowStuntsText = true;
      GUIControls::StuntReward = b.dollars;
    }
  }
}

}  // namespace bt
