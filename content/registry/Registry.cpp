/*
 * Sets up a game in two independent steps: one installs the frame modules into the Runtime it is
 * given, so it runs per Runtime, while the other takes no Runtime and does its registrations once
 * per process, whichever caller comes first.
 */
#include "content/registry/Registry.h"

#include "content/demo/DemoComponents.h"
#include "engine/anim/Anim.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/synth/RegisterSynthClips.h"
#include "engine/core/Runtime.h"
#include "engine/kits/character/CharacterKit.h"
#include "engine/kits/touch/TouchControls.h"
#include "engine/kits/vehicle/VehicleKit.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Ui.h"
#include "game/cameras/RegisterGameCameraComponents.h"
#include "game/city/RegisterGameCityComponents.h"
#include "game/menu/RegisterGameMenuComponents.h"
#include "game/missions/RegisterGameMissionComponents.h"
#include "game/player/RegisterGamePlayerComponents.h"
#include "game/shops/RegisterGameShopComponents.h"
#include "game/state/RegisterGameStateComponents.h"
#include "game/vehicles/RegisterGameVehicleComponents.h"
#include "game/weapons/RegisterGameWeaponComponents.h"

namespace bt {

void InstallEngineModules(Runtime& rt) {
  InstallAudio(rt);
  // Headless runs know every clip's length too, so "how long it played" holds.
  RegisterSynthClips(rt.Service<AudioSystem>());
  InstallTouchKit(rt);
  InstallPhysics(rt);
  // The size is read once, here, and handed on as two plain numbers, so the Screen service has to
  // be reachable through rt by this point.
  const Screen& screen = rt.Service<Screen>();
  InstallRender(rt, screen.Width(), screen.Height());
}

void RegisterAllComponents() {
  // The flag outlives the call and is shared by all callers: the first call does the work, and
  // later ones return at once, so nothing below runs twice.
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a call made from inside one of the functions below would return
  // instead of recursing.
  done = true;
  RegisterUiComponents();
  RegisterAudioComponents();
  RegisterAnimComponents();
  RegisterTouchComponents();
  RegisterPhysicsComponents();
  RegisterVehicleComponents();
  RegisterCharacterComponents();
  RegisterRenderComponents();
  DefineSynthClipCatalog();
  RegisterDemoComponents();
  RegisterGameStateComponents();
  RegisterGameMenuComponents();
  RegisterGamePlayerComponents();
  RegisterGameVehicleComponents();
  RegisterGameWeaponComponents();
  RegisterGameMissionComponents();
  RegisterGameCityComponents();
  RegisterGameCameraComponents();
  RegisterGameShopComponents();
}

}  // namespace bt
