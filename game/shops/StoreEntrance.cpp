/*
 * Runs both store entrances on state the derived class supplies through Table() and Wired(). Scene
 * start records the enter point that a later walk-in moves the player to. Driving in raises a
 * message flag, which the frame step counts down and clears.
 */
#include "game/shops/StoreEntrance.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Label.h"

namespace bt {
namespace {
constexpr float kTextSeconds = 1.5f;
}  // namespace

void StoreEntrance::OnSceneStart() {
  const Twin& twin = Table();
  const Parts parts = Wired();
  *twin.enterPointV3 = parts.enterPoint->Position();
  parts.contents->SetActive(false);
}

void StoreEntrance::OnTriggerEnter(Collider& other) {
  const Twin& twin = Table();
  const Parts parts = Wired();
  const Object& who = other.GetObject();
  if (who.CompareTag("Player")) {
    if (twin.contentsFirst) parts.contents->SetActive(true);
    *twin.entered = true;
    // The wired player is moved, whichever object tagged Player touched the trigger.
    parts.player->SetPosition(*twin.enterPointV3);
    if (!twin.contentsFirst) parts.contents->SetActive(true);
  } else if (who.CompareTag("PlayerCar")) {
    // A message already showing runs on; a second car entry restarts nothing.
    *twin.showText = true;
    parts.text->SetEnabled(true);
    parts.text->text = twin.message;
  }
}

void StoreEntrance::OnFrame() {
  const Twin& twin = Table();
  if (!*twin.showText) return;
  *twin.textTime -= Rt().time.deltaTime;
  // The time is refilled on hiding, so the next message again starts with 1.5 seconds.
  if (*twin.textTime <= 0) {
    Wired().text->SetEnabled(false);
    *twin.showText = false;
    *twin.textTime = kTextSeconds;
  }
}

}  // namespace bt
