#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/state/PurchaseDialogs.h"
#include "game/state/SavedStats.h"

namespace bt {

class Collider;

// Brings saved progress into play, writes it back, and runs the purchase areas and their dialogs.
// The saved stats (SavedStats) and the four purchase dialogs (PurchaseDialogs) are parts of
// its own; it keeps the wiring, the shared members and the two message lines.
class SaveGameScript : public Component {
 public:
  static constexpr const char* kTypeName = "SaveGameScript";
  // Its scene start comes after the HUD's, which loads the stored money: a fresh
  // start's grant of 10000 must be the last word.
  static constexpr int kPriority = -50;

  // --- settings, wired by the scene ---
  Ref<Object> Player;   // moved to the start point of the building last saved in
  Ref<Object> PlayerG;  // moved outside on leaving the garage or the gun store
  // The cars for sale, standing in the city; shown only when owned.
  Ref<Object> Car1;
  Ref<Object> Car2;
  Ref<Object> Car3;
  // Markers at the cars' purchase places, shown while the car is not owned.
  Ref<Object> BuyCar1Pointred;
  Ref<Object> BuyCar2Pointred;
  Ref<Object> BuyCar3Pointred;
  // Start points inside the five buildings.
  Ref<Object> House1StartPosition;
  Ref<Object> House2StartPosition;
  Ref<Object> House3StartPosition;
  Ref<Object> House4StartPosition;
  Ref<Object> House5StartPosition;
  // Points outside the garage and the gun store.
  Ref<Object> GarageExitPosition;
  Ref<Object> GunStoreExitPosition;
  // The dialogs. A Yes button carries its caption as a child label.
  Ref<Object> BuyBuilding;
  Ref<Label> BuyBuildingText;
  Ref<Button> BuyBuildingYes;
  Ref<Button> BuyBuildingNo;
  Ref<Object> BuyCar;
  Ref<Label> BuyCarText;
  Ref<Button> BuyCarYes;
  Ref<Button> BuyCarNo;
  Ref<Object> BuyWeapon;
  Ref<Label> BuyWeaponText;
  Ref<Button> BuyWeaponYes;
  Ref<Button> BuyWeaponNo;
  Ref<Object> BuyAmmo;
  Ref<Button> BuyAmmoYes;
  Ref<Button> BuyAmmoNo;
  Ref<Object> SaveGame;
  Ref<Button> SaveGameYes;
  Ref<Button> SaveGameNo;
  Ref<Label> MessageText;    // "Game Saved"
  Ref<Label> BoughtCarText;  // the purchase line

  // --- steps ---
  void OnSceneStart() override;
  void OnFrame() override;
  // The player walked into a purchase area or a store exit.
  void OnTriggerEnter(Collider& other) override;

  // Writes the progress keys: ammunition, owned buildings, bought cars and
  // weapons, and the current mission (never the money or the start building).
  void SaveGameStats();

  // Dialog buttons, bound at scene start.
  void OnSaveGameYesClick();
  void OnSaveGameNoClick();
  void OnBuyBuildingYesClick();
  void OnBuyBuildingNoClick();
  void OnBuyCarYesClick();
  void OnBuyCarNoClick();
  void OnBuyWeaponYesClick();
  void OnBuyWeaponNoClick();
  void OnBuyAmmoYesClick();
  void OnBuyAmmoNoClick();

  // --- shared members ---
  static inline bool ShowBuyAmmo = false;  // request: open the ammunition dialog
  // World start points inside the five buildings, taken at scene start.
  static inline Vec3 House1Start;
  static inline Vec3 House2Start;
  static inline Vec3 House3Start;
  static inline Vec3 House4Start;
  static inline Vec3 House5Start;
  // World points outside the garage and the gun store, taken at scene start.
  static inline Vec3 GarageExitPositionV3;
  static inline Vec3 GunStoreExitPositionV3;
  // Raw stored start-building flags, read at scene start.
  static inline int StartInHouse1Int = 0;
  static inline int StartInHouse2Int = 0;
  static inline int StartInHouse3Int = 0;
  static inline int StartInHouse4Int = 0;
  static inline int StartInHouse5Int = 0;
  // Raw stored building ownership, read at scene start.
  static inline int OwnHouse1Int = 0;
  static inline int OwnHouse2Int = 0;
  static inline int OwnHouse3Int = 0;
  static inline int OwnHouse4Int = 0;
  static inline int OwnHouse5Int = 0;
  // Raw stored car ownership, read at scene start.
  static inline int OwnCar1Int = 0;
  static inline int OwnCar2Int = 0;
  static inline int OwnCar3Int = 0;
  // Raw stored weapon ownership, read at scene start.
  static inline int OwnGun1Int = 0;
  static inline int OwnGun2Int = 0;
  static inline int OwnGun3Int = 0;
  // The building is owned.
  static inline bool OwnHouse1 = false;
  static inline bool OwnHouse2 = false;
  static inline bool OwnHouse3 = false;
  static inline bool OwnHouse4 = false;
  static inline bool OwnHouse5 = false;
  // The car was bought in this run of the program.
  static inline bool BoughtCar1 = false;
  static inline bool BoughtCar2 = false;
  static inline bool BoughtCar3 = false;
  // The weapon was bought in this run of the program.
  static inline bool BoughtGun1 = false;
  static inline bool BoughtGun2 = false;
  static inline bool BoughtGun3 = false;
  // Request: put the weapon just bought in hand.
  static inline bool ShowGun1 = false;
  static inline bool ShowGun2 = false;
  static inline bool ShowGun3 = false;
  // The car is owned according to the store at scene start.
  static inline bool OwnCar1 = false;
  static inline bool OwnCar2 = false;
  static inline bool OwnCar3 = false;
  // The weapon is owned according to the store at scene start.
  static inline bool OwnGun1 = false;
  static inline bool OwnGun2 = false;
  static inline bool OwnGun3 = false;
  // The last save was made in that building.
  static inline bool StartInHouse1 = false;
  static inline bool StartInHouse2 = false;
  static inline bool StartInHouse3 = false;
  static inline bool StartInHouse4 = false;
  static inline bool StartInHouse5 = false;
  // The purchase area last entered, per kind.
  static inline bool InHouse1Area = false;
  static inline bool InHouse2Area = false;
  static inline bool InHouse3Area = false;
  static inline bool InHouse4Area = false;
  static inline bool InHouse5Area = false;
  static inline bool InCar1Area = false;
  static inline bool InCar2Area = false;
  static inline bool InCar3Area = false;
  static inline bool InGun1Area = false;
  static inline bool InGun2Area = false;
  static inline bool InGun3Area = false;
  // Requests: open the building, save, car and weapon dialogs.
  static inline bool ShowBuyHouse = false;
  static inline bool ShowSaveGame = false;
  static inline bool ShowBuyCar = false;
  static inline bool ShowBuyGun = false;
  static inline float MessageTime = 1.5f;        // seconds left for the message line
  static inline float BoughtCarTextTime = 3.0f;  // seconds left for the purchase line
  // Those two countdowns are running.
  static inline bool StartTextTimer = false;
  static inline bool StartBoughtCarTextTimer = false;
  static inline bool SavedInHouse2 = false;  // saved in building 2 while mission 2 ran

 private:
  friend class PurchaseDialogs;
  friend class SavedStats;
  // A dialog holds the game: time stands still and the sound is paused.
  void HoldGame();
  void ResumeGame();
  PurchaseDialogs purchases_;
  SavedStats saved_;
  bool switchedOff_ = false;  // the scene lacks a caption: purchases are off
};

}  // namespace bt
