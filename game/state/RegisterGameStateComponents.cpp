/*
 * Registers SaveGameScript's scene references and static members in one pass. The static members
 * carry the purchase and save flow: entering an area raises a Show flag, the next frame opens that
 * dialog and holds the game, and its Yes or No handler acts on the area flagged. Scene start fills
 * most of them from stored preferences, and saving writes ownership and start points back.
 */
#include "game/state/RegisterGameStateComponents.h"

#include "engine/core/ComponentType.h"
#include "game/state/SaveGameScript.h"

namespace bt {

void RegisterGameStateComponents() {
  ComponentRegistry& reg = ComponentRegistry::Instance();

  // Every reference is wired by the scene.
  reg.Register<SaveGameScript>({
      BT_REQUIRED(SaveGameScript, Player),
      BT_REQUIRED(SaveGameScript, PlayerG),
      BT_REQUIRED(SaveGameScript, Car1),
      BT_REQUIRED(SaveGameScript, Car2),
      BT_REQUIRED(SaveGameScript, Car3),
      BT_REQUIRED(SaveGameScript, BuyCar1Pointred),
      BT_REQUIRED(SaveGameScript, BuyCar2Pointred),
      BT_REQUIRED(SaveGameScript, BuyCar3Pointred),
      BT_REQUIRED(SaveGameScript, House1StartPosition),
      BT_REQUIRED(SaveGameScript, House2StartPosition),
      BT_REQUIRED(SaveGameScript, House3StartPosition),
      BT_REQUIRED(SaveGameScript, House4StartPosition),
      BT_REQUIRED(SaveGameScript, House5StartPosition),
      BT_REQUIRED(SaveGameScript, GarageExitPosition),
      BT_REQUIRED(SaveGameScript, GunStoreExitPosition),
      BT_REQUIRED(SaveGameScript, BuyBuilding),
      BT_REQUIRED(SaveGameScript, BuyBuildingText),
      BT_REQUIRED(SaveGameScript, BuyBuildingYes),
      BT_REQUIRED(SaveGameScript, BuyBuildingNo),
      BT_REQUIRED(SaveGameScript, BuyCar),
      BT_REQUIRED(SaveGameScript, BuyCarText),
      BT_REQUIRED(SaveGameScript, BuyCarYes),
      BT_REQUIRED(SaveGameScript, BuyCarNo),
      BT_REQUIRED(SaveGameScript, BuyWeapon),
      BT_REQUIRED(SaveGameScript, BuyWeaponText),
      BT_REQUIRED(SaveGameScript, BuyWeaponYes),
      BT_REQUIRED(SaveGameScript, BuyWeaponNo),
      BT_REQUIRED(SaveGameScript, BuyAmmo),
      BT_REQUIRED(SaveGameScript, BuyAmmoYes),
      BT_REQUIRED(SaveGameScript, BuyAmmoNo),
      BT_REQUIRED(SaveGameScript, SaveGame),
      BT_REQUIRED(SaveGameScript, SaveGameYes),
      BT_REQUIRED(SaveGameScript, SaveGameNo),
      BT_REQUIRED(SaveGameScript, MessageText),
      BT_REQUIRED(SaveGameScript, BoughtCarText),
  });
  BT_STATIC(SaveGameScript, ShowBuyAmmo);
  // World positions copied from the start objects at scene start, before the stored flags are
  // applied, because the player may be moved to one of them in that same step.
  BT_STATIC(SaveGameScript, House1Start);
  BT_STATIC(SaveGameScript, House2Start);
  BT_STATIC(SaveGameScript, House3Start);
  BT_STATIC(SaveGameScript, House4Start);
  BT_STATIC(SaveGameScript, House5Start);
  BT_STATIC(SaveGameScript, GarageExitPositionV3);
  BT_STATIC(SaveGameScript, GunStoreExitPositionV3);
  // Raw stored numbers behind the flags: 1 sets the matching bool, 0 clears it, and any other
  // value, such as 2, leaves the bool as it was.
  BT_STATIC(SaveGameScript, StartInHouse1Int);
  BT_STATIC(SaveGameScript, StartInHouse2Int);
  BT_STATIC(SaveGameScript, StartInHouse3Int);
  BT_STATIC(SaveGameScript, StartInHouse4Int);
  BT_STATIC(SaveGameScript, StartInHouse5Int);
  BT_STATIC(SaveGameScript, OwnHouse1Int);
  BT_STATIC(SaveGameScript, OwnHouse2Int);
  BT_STATIC(SaveGameScript, OwnHouse3Int);
  BT_STATIC(SaveGameScript, OwnHouse4Int);
  BT_STATIC(SaveGameScript, OwnHouse5Int);
  BT_STATIC(SaveGameScript, OwnCar1Int);
  BT_STATIC(SaveGameScript, OwnCar2Int);
  BT_STATIC(SaveGameScript, OwnCar3Int);
  BT_STATIC(SaveGameScript, OwnGun1Int);
  BT_STATIC(SaveGameScript, OwnGun2Int);
  BT_STATIC(SaveGameScript, OwnGun3Int);
  BT_STATIC(SaveGameScript, OwnHouse1);
  BT_STATIC(SaveGameScript, OwnHouse2);
  BT_STATIC(SaveGameScript, OwnHouse3);
  BT_STATIC(SaveGameScript, OwnHouse4);
  BT_STATIC(SaveGameScript, OwnHouse5);
  // Set by a purchase, while OwnCar1 to OwnCar3 are set from the store at scene start. Saving
  // writes the ownership key from the Bought flag, so a car bought now counts as owned only after
  // a save and another scene start.
  BT_STATIC(SaveGameScript, BoughtCar1);
  BT_STATIC(SaveGameScript, BoughtCar2);
  BT_STATIC(SaveGameScript, BoughtCar3);
  BT_STATIC(SaveGameScript, BoughtGun1);
  BT_STATIC(SaveGameScript, BoughtGun2);
  BT_STATIC(SaveGameScript, BoughtGun3);
  BT_STATIC(SaveGameScript, ShowGun1);
  BT_STATIC(SaveGameScript, ShowGun2);
  BT_STATIC(SaveGameScript, ShowGun3);
  BT_STATIC(SaveGameScript, OwnCar1);
  BT_STATIC(SaveGameScript, OwnCar2);
  BT_STATIC(SaveGameScript, OwnCar3);
  BT_STATIC(SaveGameScript, OwnGun1);
  BT_STATIC(SaveGameScript, OwnGun2);
  BT_STATIC(SaveGameScript, OwnGun3);
  // Saving stores 1 for the building saved in and 0 for the other four. If several read 1, the
  // player ends at the last; if one is set, money and ammunition are loaded too.
  BT_STATIC(SaveGameScript, StartInHouse1);
  BT_STATIC(SaveGameScript, StartInHouse2);
  BT_STATIC(SaveGameScript, StartInHouse3);
  BT_STATIC(SaveGameScript, StartInHouse4);
  BT_STATIC(SaveGameScript, StartInHouse5);
  // Entering an area clears the other flags of its kind, so the dialog handlers find a single row
  // to act on.
  BT_STATIC(SaveGameScript, InHouse1Area);
  BT_STATIC(SaveGameScript, InHouse2Area);
  BT_STATIC(SaveGameScript, InHouse3Area);
  BT_STATIC(SaveGameScript, InHouse4Area);
  BT_STATIC(SaveGameScript, InHouse5Area);
  BT_STATIC(SaveGameScript, InCar1Area);
  BT_STATIC(SaveGameScript, InCar2Area);
  BT_STATIC(SaveGameScript, InCar3Area);
  BT_STATIC(SaveGameScript, InGun1Area);
  BT_STATIC(SaveGameScript, InGun2Area);
  BT_STATIC(SaveGameScript, InGun3Area);
  // Buying a building clears this and raises ShowSaveGame, so the save dialog follows with the
  // game still held.
  BT_STATIC(SaveGameScript, ShowBuyHouse);
  BT_STATIC(SaveGameScript, ShowSaveGame);
  BT_STATIC(SaveGameScript, ShowBuyCar);
  BT_STATIC(SaveGameScript, ShowBuyGun);
  BT_STATIC(SaveGameScript, MessageTime);
  // Also times the weapon-bought line, which shares the label; it refills to 3 seconds,
  // MessageTime to 1.5.
  BT_STATIC(SaveGameScript, BoughtCarTextTime);
  BT_STATIC(SaveGameScript, StartTextTimer);
  BT_STATIC(SaveGameScript, StartBoughtCarTextTimer);
  // Raised only when saving in building 2 while mission 2 is current and MissionsCompleting is
  // set.
  BT_STATIC(SaveGameScript, SavedInHouse2);
}

}  // namespace bt
