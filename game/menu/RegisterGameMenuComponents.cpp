/*
 * Adds the start screen's component type to the shared component registry, together with the list
 * of members a scene wires up and which of them it must supply.
 */
#include "game/menu/RegisterGameMenuComponents.h"

#include "engine/core/ComponentType.h"
#include "game/menu/StartScreenScript.h"

namespace bt {

void RegisterGameMenuComponents() {
  ComponentRegistry& reg = ComponentRegistry::Instance();

  // StartScreenScript dereferences its object, button, picture and label handles without a null
  // test, so each is listed as required; ClickSound, a clip handed to PlayOneShot, is the one
  // plain field.
  reg.Register<StartScreenScript>({
      BT_REQUIRED(StartScreenScript, PlayButton),
      BT_REQUIRED(StartScreenScript, ResetStats),
      BT_REQUIRED(StartScreenScript, LoadingScreen),
      BT_REQUIRED(StartScreenScript, PrivacyPolicy),
      BT_REQUIRED(StartScreenScript, GUIObject),
      BT_FIELD(StartScreenScript, ClickSound),
      BT_REQUIRED(StartScreenScript, ResetStatsGO),
      BT_REQUIRED(StartScreenScript, ResetStatsYes),
      BT_REQUIRED(StartScreenScript, ResetStatsNo),
      BT_REQUIRED(StartScreenScript, PrivacyPolicyMessage),
      BT_REQUIRED(StartScreenScript, PrivacyPolicyText),
  });
}

}  // namespace bt
