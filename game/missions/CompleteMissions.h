#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bt {

class Button;
class Label;

// The ten-mission progression on the red marker: starting a mission, its clock,
// texts, guidance arrow and rewards, and the bomb button of mission 10.
//
// The class is one component whose behaviour lives in three files:
// CompleteMissions.cpp (scene start, the marker, the frame order, timers and
// failure), CompleteMissionsCompletion.cpp (every mission's end and the end of
// the game) and CompleteMissionsGuidance.cpp (the arrow, the per-mission rows,
// the police-car search and the bomb button).
//
// Field names follow the scene's objects, which do not follow the mission
// numbers: mission 10's car is Mission5Car, mission 9's finish
// Mission4FinishPoint, mission 8's package points Mission10PickupPoint1 to 3.
class CompleteMissions : public Component {
 public:
  static constexpr const char* kTypeName = "CompleteMissions";

  // --- settings (wired by the scene unless noted) ---
  Ref<Button> BlowBomb;               // mission 10: the bomb button, with a raw image
  Ref<Label> GameText;                // the mission message line
  Ref<Label> TimeLeftText;            // the mission clock
  float TextCountdown = 4;            // seconds, message timer
  float MissionTime = 300;            // seconds, mission clock
  float CompletionCountdown = 3;      // seconds, completion (and failure) message timer
  Ref<Object> Arrow;                  // the guidance arrow
  Ref<Object> PlayerCamera;           // carries the arrow on foot
  Ref<Object> HelicopterCamera;       // carries the arrow in the helicopter
  Ref<Object> MissionPoint;           // the marker; the arrow's target while no mission runs
  Ref<Object> FinishPoint;            // finish trigger of mission 1
  Ref<Object> Mission1Car;            // mission 1: the car to fetch (looked up at start)
  bool DrivingCar1 = false;           // mission 1: the drive-to-the-destination hint was shown
  Ref<Object> PoliceCar1;             // mission 6: the police car (found at run time)
  Ref<Object> Mission6Pointred;       // mission 6: the delivery trigger (looked up at start)
  Ref<Object> Buggy;                  // mission 9: the buggy to find
  Ref<Object> Mission4FinishPoint;    // mission 9: the finish in the city
  Ref<Object> Mission5Satchel;        // mission 10: the bomb to pick up
  Ref<Object> Mission5Car;            // mission 10: the car to blow up
  Ref<Object> Mission5PickUpPoint;    // mission 10: the bomb's pickup trigger
  Ref<Object> Mission5BombInHand;     // mission 10: the bomb the player carries
  Ref<Object> Mission5Bomb;           // mission 10: the bomb under the car at detonation
  Ref<Object> Mission5Fire;           // mission 10: the fire at detonation
  std::string CarBlownMaterial;       // mission 10: the burnt look given to the car
  Ref<Object> House;                  // mission 2: the building to buy and save in
  Ref<Object> Mission7Box;            // mission 7: the box to fetch (looked up at start)
  Ref<Object> Mission7FinishPoint;    // mission 7: the finish in the mountains
  Ref<Object> Mission7PickUpPoint;    // mission 7: the box's pickup trigger
  Ref<Object> GarageEnter;            // mission 4: the garage entrance
  Ref<Object> GarageExit;             // mission 4: the garage exit
  Ref<Object> BuyCar1;                // mission 4: the car for sale inside the garage
  Ref<Object> Mission7Car;            // mission 4: the bought car outside the garage
  Ref<Object> Mission8Stunt;          // mission 5: the stunt ramp
  Ref<Object> Mission8Pointred;       // mission 5: the stunt marker
  Ref<Object> WeaponShopEnter;        // mission 3: the weapon store entrance
  Ref<Object> WeaponShopPistol;       // mission 3: the pistol for sale inside the store
  Ref<Object> Mission10;              // mission 8: the group of the package points
  Ref<Object> Helicopter;             // missions 7, 8: the flyable helicopter
  Ref<Object> Helicopter1;            // missions 7, 8: the locked helicopter
  Ref<Object> Mission10PickupPoint1;  // mission 8: first package
  Ref<Object> Mission10PickUpPoint2;  // mission 8: second package
  Ref<Object> Mission10PickUpPoint3;  // mission 8: third package
  Ref<Object> Mission10FinishPoint;   // mission 8: the delivery trigger

  // --- steps ---
  void OnSceneStart() override;
  void OnFrame() override;
  // The marker's trigger: the player walking in starts the current mission.
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerLeave(Collider& other) override;
  // Bound to BlowBomb's click at scene start: sets the bomb, then detonates it.
  void OnBlowBombClick();

  // --- shared members ---
  static inline bool MissionsCompleting = false;  // a mission is running
  // The message timer, the mission clock, the completion-message timer run.
  static inline bool StartCountdown = false;
  static inline bool StartMissionCountdown = false;
  static inline bool StartCompletionCountdown = false;
  // The first-play hint was shown in this run of the program.
  static inline bool ShownMissionsText = false;
  static inline bool EnteredBuggy = false;  // mission 9: the drive-the-buggy hint was shown
  // Mission 10: the bomb is set / was detonated.
  static inline bool SetBomb = false;
  static inline bool BlowUpCar = false;
  // The player is in a vehicle: the marker starts no mission. Set by the
  // frame step while the player is not on foot.
  static inline bool DrivingAnyCar = false;
  static inline int ShownMissionsTextInt = 0;  // copy of the stored first-play flag
  static inline int CurrentMissionInt = 0;     // the current mission, 1 to 10; 15 once all are done
  // What the arrow was last turned to (the marker, a mission's car, a finish...);
  // the map and the marker over the target show the same place. Empty once that
  // object is gone.
  static inline Ref<Object> ArrowTarget;

 private:
  // CompleteMissions.cpp
  bool LookUp(const char* name, Ref<Object>& into);
  void StartMission();
  void RunTimers(float deltaTime);
  void FailMission();
  void ShowMarker(bool shown);
  // CompleteMissionsCompletion.cpp
  void FinishTriggerMessage();
  void DirectCompletions();
  void FinishTriggerAdvance();
  void CloseMission(int next, float messageTime, float completionTime);
  void EndOfGame();
  // CompleteMissionsGuidance.cpp
  void ArrowCarrier();
  void Guidance();
  void GuideMission1();
  void GuideMission4();
  void GuideMission5();
  void GuideMission6();
  void GuideMission8();
  void GuideMission9();
  void GuideMission10();
  void SearchPoliceCar();
  void BombButtonImage();
  // Shared by all three.
  void ShowText(const char* text);
  void TurnArrowTo(const Ref<Object>& target);
  // Shows or hides a mission object; a target that is gone (a wrecked car the
  // game removed) is skipped, so the clock still runs and the mission can fail.
  static void SetShown(const Ref<Object>& target, bool shown);

  // The object whose entry showed "Step out of the vehicle": its leaving hides the line.
  Ref<Object> stepOutShownFor_;
};

}  // namespace bt
