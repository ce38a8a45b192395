/*
 * Answers what a label shows by looking its object up in the scene at each call, beside a fixed
 * list of names.
 */
#include "app/scenario/ScreenText.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"

namespace bt {

const std::vector<std::string>& MessageLines() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<std::string> lines = {
      "GameText",      "MessageText",    "StuntsText",   "BoughtCarText",   "GunStoreText",
      "GarageText",    "HelicopterText", "AdsText",      "BuyBuildingText", "BuyCarText",
      "BuyWeaponText", "BuyAmmoText",    "SaveGameText", "WatchVideoText",  "ResetStatsQuestion",
  };
  return lines;
}

std::optional<std::string> ReadableText(const Scene& scene, std::string_view path) {
  bool ambiguous = false;
  Object* o = scene.FindPath(path, &ambiguous);
  // An ambiguous path gives nothing, even if an object was found.
  if (!o || ambiguous || !o->ActiveInHierarchy()) return std::nullopt;
  auto* label = o->GetComponent<Label>();
  if (!label || !label->Enabled()) return std::nullopt;
  // An empty label still gives a value, unlike nullopt.
  return label->text;
}

}  // namespace bt
