#include "game/vehicles/ButtonScript.h"

#include <string_view>
#include <vector>

#include "engine/core/SceneErrors.h"
#include "game/vehicles/HelicopterControls.h"

namespace bt {

namespace {

// What each button writes into ControlBools. A touch sets the button's own
// entry and clears its release entry and both entries of its partner (the other
// button of the throttle, yaw or tilt pair); lifting clears the own entry and
// sets the release entry, which then holds until the pair is touched again.
struct ButtonEntries {
  std::string_view name;
  int held;
  int released;
  int partnerHeld;
  int partnerReleased;
};
constexpr ButtonEntries kButtons[] = {
    {"Helicopter1", 0, 1, 2, 3}, {"Helicopter2", 2, 3, 0, 1},   {"Helicopter3", 4, 5, 6, 7},
    {"Helicopter4", 6, 7, 4, 5}, {"Helicopter5", 8, 9, 10, 11}, {"Helicopter6", 10, 11, 8, 9},
};

const ButtonEntries* EntriesOf(std::string_view name) {
  for (const ButtonEntries& b : kButtons) {
    if (b.name == name) return &b;
  }
  return nullptr;
}

// Before the helicopter's scene start made the table there is nothing to write.
std::vector<bool>* Table() {
  std::vector<bool>& bools = HelicopterControls::ControlBools;
  return bools.size() >= 12 ? &bools : nullptr;
}

}  // namespace

void ButtonScript::OnSceneStart() {
  if (!EntriesOf(GetObject().Name()))
    SwitchOffForScene(*this, "the button must be named \"Helicopter1\" to \"Helicopter6\"");
}

void ButtonScript::OnPointerEnter(const PointerEvent&) {
  const ButtonEntries* b = EntriesOf(GetObject().Name());
  std::vector<bool>* table = Table();
  if (!b || !table) return;
  (*table)[b->held] = true;
  (*table)[b->released] = false;
  (*table)[b->partnerHeld] = false;
  (*table)[b->partnerReleased] = false;
}

void ButtonScript::OnPointerLeave(const PointerEvent&) {
  const ButtonEntries* b = EntriesOf(GetObject().Name());
  std::vector<bool>* table = Table();
  if (!b || !table) return;
  (*table)[b->held] = false;
  (*table)[b->released] = true;
}

}  // namespace bt
