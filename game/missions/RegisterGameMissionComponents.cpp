#include "game/missions/RegisterGameMissionComponents.h"

#include "engine/core/ComponentType.h"
#include "game/missions/CompleteMissions.h"
#include "game/missions/ObjectPickup.h"
#include "game/missions/StuntScript.h"

namespace bt {

void RegisterGameMissionComponents() {
  ComponentRegistry& reg = ComponentRegistry::Instance();

  reg.Register<CompleteMissions>();
  BT_STATIC(CompleteMissions, MissionsCompleting);
  BT_STATIC(CompleteMissions, StartCountdown);
  BT_STATIC(CompleteMissions, StartMissionCountdown);
  BT_STATIC(CompleteMissions, StartCompletionCountdown);
  BT_STATIC(CompleteMissions, ShownMissionsText);
  BT_STATIC(CompleteMissions, EnteredBuggy);
  BT_STATIC(CompleteMissions, SetBomb);
  BT_STATIC(CompleteMissions, BlowUpCar);
  BT_STATIC(CompleteMissions, DrivingAnyCar);
  BT_STATIC(CompleteMissions, ShownMissionsTextInt);
  BT_STATIC(CompleteMissions, CurrentMissionInt);

  reg.Register<ObjectPickup>();
  BT_STATIC(ObjectPickup, EnteredFinish);
  BT_STATIC(ObjectPickup, CanStartCompletionCountdown);
  BT_STATIC(ObjectPickup, StartPickupCountdown);
  BT_STATIC(ObjectPickup, PickedUpBox);
  BT_STATIC(ObjectPickup, PickedUpBomb);
  BT_STATIC(ObjectPickup, PickedUpBox1);
  BT_STATIC(ObjectPickup, PickedUpBox2);
  BT_STATIC(ObjectPickup, PickedUpBox3);
  BT_STATIC(ObjectPickup, EnteredM10FinishPoint);

  reg.Register<StuntScript>();
  BT_STATIC(StuntScript, EnteredStunts);
  BT_STATIC(StuntScript, DidComlpete);
}

}  // namespace bt
