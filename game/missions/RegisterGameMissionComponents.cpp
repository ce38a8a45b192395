/*
 * Describes the four mission components to the engine's component registry. Fields held by each
 * instance go into the Register lists, while members shared by a whole class get a BT_STATIC line
 * of their own. Those shared members are how the classes talk to each other: triggers raise flags
 * in ObjectPickup, and the guidance in CompleteMissions reads them and picks the arrow's target.
 * GangCamera shares nothing, so it has a field list only.
 */
#include "game/missions/RegisterGameMissionComponents.h"

#include "engine/core/ComponentType.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/missions/CompleteMissions.h"
#include "game/missions/GangCamera.h"
#include "game/missions/ObjectPickup.h"
#include "game/missions/StuntScript.h"

namespace bt {

void RegisterGameMissionComponents() {
  // This is a reference, so every Register call below fills the one shared registry and not a
  // copy.
  ComponentRegistry& reg = ComponentRegistry::Instance();

  // Mission1Car, Mission6Pointred and Mission7Box are looked up by name at
  // start, PoliceCar1 is found while mission 6 runs: the scene leaves them unset.
  reg.Register<CompleteMissions>({
      BT_REQUIRED(CompleteMissions, BlowBomb),
      BT_REQUIRED(CompleteMissions, GameText),
      BT_REQUIRED(CompleteMissions, TimeLeftText),
      BT_FIELD(CompleteMissions, TextCountdown),
      BT_FIELD(CompleteMissions, MissionTime),
      BT_FIELD(CompleteMissions, CompletionCountdown),
      BT_REQUIRED(CompleteMissions, Arrow),
      BT_REQUIRED(CompleteMissions, PlayerCamera),
      BT_REQUIRED(CompleteMissions, HelicopterCamera),
      BT_REQUIRED(CompleteMissions, MissionPoint),
      BT_REQUIRED(CompleteMissions, FinishPoint),
      BT_FIELD(CompleteMissions, Mission1Car),
      BT_FIELD(CompleteMissions, DrivingCar1),
      BT_FIELD(CompleteMissions, PoliceCar1),
      BT_FIELD(CompleteMissions, Mission6Pointred),
      BT_REQUIRED(CompleteMissions, Buggy),
      BT_REQUIRED(CompleteMissions, Mission4FinishPoint),
      BT_REQUIRED(CompleteMissions, Mission5Satchel),
      BT_REQUIRED(CompleteMissions, Mission5Car),
      BT_REQUIRED(CompleteMissions, Mission5PickUpPoint),
      BT_REQUIRED(CompleteMissions, Mission5BombInHand),
      BT_REQUIRED(CompleteMissions, Mission5Bomb),
      BT_REQUIRED(CompleteMissions, Mission5Fire),
      BT_FIELD(CompleteMissions, CarBlownMaterial),
      BT_REQUIRED(CompleteMissions, House),
      BT_FIELD(CompleteMissions, Mission7Box),
      BT_REQUIRED(CompleteMissions, Mission7FinishPoint),
      BT_REQUIRED(CompleteMissions, Mission7PickUpPoint),
      BT_REQUIRED(CompleteMissions, GarageEnter),
      BT_REQUIRED(CompleteMissions, GarageExit),
      BT_REQUIRED(CompleteMissions, BuyCar1),
      BT_REQUIRED(CompleteMissions, Mission7Car),
      BT_REQUIRED(CompleteMissions, Mission8Stunt),
      BT_REQUIRED(CompleteMissions, Mission8Pointred),
      BT_REQUIRED(CompleteMissions, WeaponShopEnter),
      BT_REQUIRED(CompleteMissions, WeaponShopPistol),
      BT_REQUIRED(CompleteMissions, Mission10),
      BT_REQUIRED(CompleteMissions, Helicopter),
      BT_REQUIRED(CompleteMissions, Helicopter1),
      BT_REQUIRED(CompleteMissions, Mission10PickupPoint1),
      BT_REQUIRED(CompleteMissions, Mission10PickUpPoint2),
      BT_REQUIRED(CompleteMissions, Mission10PickUpPoint3),
      BT_REQUIRED(CompleteMissions, Mission10FinishPoint),
  });
  // True while a mission runs. While it is false, each ObjectPickup hides its FinishPoint and the
  // arrow turns to MissionPoint, up to mission 10.
  BT_STATIC(CompleteMissions, MissionsCompleting);
  // The guidance raises this with each hint it shows, along with a TextCountdown of 1 to 3.
  BT_STATIC(CompleteMissions, StartCountdown);
  BT_STATIC(CompleteMissions, StartMissionCountdown);
  BT_STATIC(CompleteMissions, StartCompletionCountdown);
  BT_STATIC(CompleteMissions, ShownMissionsText);
  // Holds the driving state the guidance last saw in mission 9, so a hint comes only when that
  // state changes.
  BT_STATIC(CompleteMissions, EnteredBuggy);
  // The first press of the bomb button in mission 10 sets this; a press inside the danger zone
  // goes no further.
  BT_STATIC(CompleteMissions, SetBomb);
  // Needs SetBomb and a press outside the danger zone: press inside, walk out, press again, and
  // the car blows up. Once true, later presses no longer set SetBomb.
  BT_STATIC(CompleteMissions, BlowUpCar);
  BT_STATIC(CompleteMissions, DrivingAnyCar);
  BT_STATIC(CompleteMissions, ShownMissionsTextInt);
  // Selects the guidance row. Only 1 to 10 have one; other values leave the arrow's target alone.
  BT_STATIC(CompleteMissions, CurrentMissionInt);
  // Changes only when both the arrow and the new target exist, so it keeps the last target that
  // could be aimed at.
  BT_STATIC(CompleteMissions, ArrowTarget);

  // Every place wires FinishPoint; the others only where the place uses them.
  reg.Register<ObjectPickup>({
      BT_REQUIRED(ObjectPickup, FinishPoint),
      BT_FIELD(ObjectPickup, Mission5Bomb),
      BT_FIELD(ObjectPickup, Mission5PickUpPoint),
      BT_FIELD(ObjectPickup, Mission7Box),
      BT_FIELD(ObjectPickup, Mission7PickUpPoint),
      BT_FIELD(ObjectPickup, Mission8Box1),
      BT_FIELD(ObjectPickup, Mission8Box2),
      BT_FIELD(ObjectPickup, Mission8Box3),
  });
  // RaiseFinish sets this together with CanStartCompletionCountdown; the helicopter delivery of
  // mission 8 sets only the latter, beside its own flag.
  BT_STATIC(ObjectPickup, EnteredFinish);
  BT_STATIC(ObjectPickup, CanStartCompletionCountdown);
  // Raised by the box and the bomb alike. The mission 10 hint lowers it once shown, and so does
  // first entering the car of mission 1.
  BT_STATIC(ObjectPickup, StartPickupCountdown);
  BT_STATIC(ObjectPickup, PickedUpBox);
  BT_STATIC(ObjectPickup, PickedUpBomb);
  // The three packages can be collected in any order, but the arrow tests them as 1, 2, 3: with 2
  // taken first it stays on 1, then goes straight to 3.
  BT_STATIC(ObjectPickup, PickedUpBox1);
  BT_STATIC(ObjectPickup, PickedUpBox2);
  BT_STATIC(ObjectPickup, PickedUpBox3);
  BT_STATIC(ObjectPickup, EnteredM10FinishPoint);

  // No field list: the class keeps no data per instance and tells its place by its object's name.
  reg.Register<StuntScript>();
  // While this is false, mission 5 shows the arrow and aims it at the stunt, unless the player is
  // on foot.
  BT_STATIC(StuntScript, EnteredStunts);
  BT_STATIC(StuntScript, DidComlpete);

  // The main camera and the arrow are found at start; the blend state is the
  // sweep's own.
  reg.Register<GangCamera>({
      BT_FIELD(GangCamera, SwitchCamera),
      BT_FIELD(GangCamera, ReturnCamera),
      BT_FIELD(GangCamera, StartPos),
      BT_FIELD(GangCamera, TargetPos),
      BT_FIELD(GangCamera, StartRot),
      BT_FIELD(GangCamera, TargetRot),
      BT_FIELD(GangCamera, SwitchVelocity),
      BT_FIELD(GangCamera, SwitchVelocityFloat),
      BT_REQUIRED(GangCamera, Canvas1),
      BT_REQUIRED(GangCamera, Canvas2),
  });
}

}  // namespace bt
