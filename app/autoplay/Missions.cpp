// The bot's plan of the game: the start screen's Play, then the ten missions in
// order, each as the steps a player takes. Places are the city's own objects;
// driving routes are lane points in city coordinates (u east, v north; the map
// is in content/README.md). Right-hand traffic: a lane's centre lies 2.5 m to
// the right of a street's centre line, and the streets run at u and v = -60,
// -20, 20 and 60.

#include <cmath>

#include "app/autoplay/Bot.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace bt::autoplay {

namespace {

constexpr const char* kEnterExit = "SwitchCarNewX";

Sign Says(const std::string& text) {
  return TextShown("GameText", text);
}

// Walks into the red marker until the mission's text shows.
void StartAtMarker(StepList& s, const std::string& text) {
  s.push_back(Walk(Place("MissionPoint"), 0.3f, Says(text)));
}

// Standing within a few metres of a place.
Sign Near(Target place, float radius) {
  return {"the player is near " + place.what, [=](const Eyes& e) {
            std::optional<Vec3> p = place.where(e);
            Vec3 at = e.PlayerPosition();
            return p && std::hypot(p->x - at.x, p->z - at.z) < radius;
          }};
}

// Walks to the driver's door until the enter button shows there (walking past
// other cars shows it too), and gets in.
void GetIn(StepList& s, Target door) {
  Sign there = AllOf(ButtonShown(kEnterExit), Near(door, 2.5f));
  s.push_back(Walk(std::move(door), 0.4f, there));
  s.push_back(Tap(kEnterExit));
  s.push_back(WaitFor(Not(OnFoot()), 2));
}

void GetIn(StepList& s, const std::string& car) {
  GetIn(s, Place(car + "/CarExitPosition"));
}

void GetOut(StepList& s) {
  s.push_back(Tap(kEnterExit));
  s.push_back(WaitFor(OnFoot(), 2));
}

// The shops' rooms lie 40 m under the street: the doors take the player down.
Sign Indoors() {
  return {"the player is indoors", [](const Eyes& e) {
            std::optional<Vec3> p = e.Position("PlayerTransform");
            return e.Visible("PlayerTransform") && p && p->y < -20;
          }};
}

// Walks into a purchase area until its dialog asks, and says yes.
void Buy(StepList& s, const std::string& area, const std::string& yes) {
  s.push_back(Walk(Place(area), 0.3f, ButtonShown(yes)));
  s.push_back(Tap(yes));
}

Mission StartScreen() {
  Mission m{0, "the start screen: Play", {}, 60};
  m.steps.push_back(Tap("PlayButton", 10));
  m.steps.push_back(WaitForScene("FreeRoam", 20));
  m.steps.push_back(WaitFor(ObjectShown("PlayerTransform"), 5));
  return m;
}

Mission Mission1() {
  Mission m{1, "get the car and drive it to its destination", {}};
  StartAtMarker(m.steps, "Mission 1: Get the car and\ndrive it to its destination.");
  GetIn(m.steps, "Mission1Car");
  // Out of the car park onto the street, west, north up the street at u = -20
  // and west along the north street to the destination.
  m.steps.push_back(Drive({{5, -26},
                           {5, -20},
                           {0, -17.5},
                           {-17.5, -17.5},
                           {-17.5, 0},
                           {-17.5, 57.5},
                           {-22, 61},
                           {-40, 61}},
                          Says("Mission Completed! +$5000")));
  GetOut(m.steps);
  return m;
}

Mission Mission2() {
  Mission m{2, "buy a building and save a game there", {}};
  StartAtMarker(m.steps, "Mission 2: Buy a building and save a game there.");
  Buy(m.steps, "House/House 2", "BuyBuildingYes");
  // Standing in the bought building's area, it offers to save.
  m.steps.push_back(Tap("SaveGameYes"));
  m.steps.push_back(WaitFor(Says("Mission Completed! Save the game to save the stats."), 3));
  return m;
}

Mission Mission3() {
  Mission m{3, "buy a gun from the weapon store", {}};
  StartAtMarker(m.steps, "Mission 3: Buy a gun from the weapon store.");
  m.steps.push_back(Walk(Place("WeaponShopEnter"), 0.3f, Indoors()));
  Buy(m.steps, "BuyGun1", "BuyWeaponYes");
  m.steps.push_back(WaitFor(
      Says("Mission Completed! To switch weapons, tap the gun in the top left corner."), 3));
  m.steps.push_back(Walk(Place("GunStoreExit"), 0.3f, Not(Indoors())));
  return m;
}

Mission Mission4() {
  Mission m{4, "buy a car from the garage", {}};
  StartAtMarker(m.steps, "Mission 4: Buy a car from the garage.");
  m.steps.push_back(Walk(Place("GarageEnter"), 0.3f, Indoors()));
  Buy(m.steps, "BuyCar1", "BuyCarYes");
  m.steps.push_back(Walk(Place("GarageExit"), 0.3f, Not(Indoors())));
  // The bought car stands outside; driving it completes the mission.
  GetIn(m.steps, "Car1");
  m.steps.push_back(WaitFor(Says("Mission Completed! +$5000"), 3));
  return m;
}

Mission Mission5() {
  Mission m{5, "get a car and complete a stunt", {}};
  GetOut(m.steps);
  StartAtMarker(m.steps, "Mission 5: Get a car and complete a stunt.");
  // A parked car in the car park south of the plaza, out east along the street
  // into the stunt field and over the ramp.
  GetIn(m.steps, Door("Cars", {9, -36}));
  // Full speed at the ramp: the stunt is the flight over the gap.
  m.steps.push_back(Drive({{10, -28},
                           {10, -25},
                           {14, -22.5},
                           {60, -22.5},
                           {68, -20},
                           {88, -20},
                           {104, -20},
                           {134, -20}},
                          Says("Mission Completed! +$5000"), {18, false, 3}));
  GetOut(m.steps);
  return m;
}

Mission Mission6() {
  Mission m{6, "steal the police car and drive it to the garage", {}};
  StartAtMarker(m.steps, "Mission 6: Find and steal a police car and drive it to the garage.");
  GetIn(m.steps, "CopCar");
  // It stands facing north in its block; the garage's forecourt lies straight
  // south across the street: backwards out of the block, past the lamp posts.
  m.steps.push_back(Drive({{34, -11}, {35.5, -16}, {35.5, -24}, {33.5, -29}, {32.5, -33}},
                          Says("Mission Completed! +$5000"), {5, true, 1.0f, true}));
  GetOut(m.steps);
  return m;
}

Mission Mission7() {
  Mission m{7, "take the box to the mountains", {}};
  StartAtMarker(m.steps, "Mission 7: Pick up the box and take it to the mountains.");
  m.steps.push_back(
      Walk(Place("Mission7/Mission7PickUpPoint"), 0.3f, Not(ObjectShown("Mission7/Mission7Box"))));
  // Up the mountain road onto the plateau.
  m.steps.push_back(
      Walk(Place("Mission7FinishPoint/FinishPoint"), 0.5f, Says("Mission Completed! +$5000")));
  return m;
}

// One package: over its building, down onto the roof until it is taken.
void Package(StepList& s, int n, float roof) {
  std::string point = n == 1 ? "Mission10/Mission10PickupPoint1"
                             : "Mission10/Mission10PickUpPoint" + std::to_string(n);
  s.push_back(FlyTo(Place(point + "/PickUpPoint" + std::to_string(n)), 48, roof + 3, 3,
                    Not(ObjectShown(point + "/Mission8Box" + std::to_string(n)))));
}

Mission Mission8() {
  Mission m{8, "pick up the packages from the buildings by helicopter", {}, 460};
  StartAtMarker(m.steps,
                "Mission 8: Get the helicopter and pick up the packages from the buildings.");
  m.steps.push_back(Walk(Place("Helicopter"), 0.5f, ButtonShown(kEnterExit)));
  m.steps.push_back(Tap(kEnterExit));
  m.steps.push_back(WaitFor(ButtonShown("HelicopterControls/Helicopter1"), 2));
  // The roofs of building 4, the tower north of the plaza and building 5.
  Package(m.steps, 1, 32.1f);
  Package(m.steps, 2, 38.1f);
  Package(m.steps, 3, 26.1f);
  m.steps.push_back(
      FlyTo(Place("Mission10/Mission10FinishPoint"), 40, 3, 3, Says("Mission Completed! +$5000!")));
  // Back onto the pad, and out.
  m.steps.push_back(FlyTo(Place("HelicopterPad"), 8, 4, 3));
  m.steps.push_back(Land());
  GetOut(m.steps);
  return m;
}

Mission Mission9() {
  Mission m{9, "find the buggy in the mountains and drive it to the city", {}};
  StartAtMarker(m.steps, "Mission 9: Find the buggy in the mountains.");
  // Up the mountain road on foot to the buggy on the plateau.
  GetIn(m.steps, "Buggy");
  m.steps.push_back(WaitFor(Says("Now drive the buggy to the city."), 2));
  // It faces west: down the hillside onto the mountain road and along the
  // street into the city.
  m.steps.push_back(
      Drive({{178, 10}, {170, 16}, {160, 20}, {100, 20.5}, {90, 21}, {70, 22.5}, {54, 22.5}},
            Says("Mission Completed. +$5000")));
  GetOut(m.steps);
  return m;
}

Mission Mission10() {
  Mission m{10, "pick up the bomb and blow up the car", {}};
  // A pickup made earlier in the run (the box) may still ask for the bomb's
  // hint, which then replaces the mission's text at once.
  m.steps.push_back(Walk(Place("MissionPoint"), 0.3f,
                         AnyOf(Says("Mission 10: Pick up the bomb and set it up under a car."),
                               Says("Now set it up under the car."))));
  m.steps.push_back(Walk(Place("Mission5PickUpPoint"), 0.3f, Not(ObjectShown("Mission5Satchel"))));
  // Next to the car the bomb button shows: the first tap sets the bomb.
  m.steps.push_back(Walk(Place("Mission5Car/BombZone"), 0.5f, ButtonShown("BlowBomb")));
  m.steps.push_back(Tap("BlowBomb"));
  m.steps.push_back(
      WaitFor(Says("Get away from the car and tap the button to detonate the bomb."), 3));
  // Out of the danger round the car (west of it, on the pavement), and the
  // second tap sets it off.
  m.steps.push_back(Walk(Spot("a safe distance from the car", {-5, 27}), 1.0f));
  m.steps.push_back(Tap("BlowBomb"));
  m.steps.push_back(WaitFor(Says("Mission Completed.Thank you for playing!"), 3));
  return m;
}

}  // namespace

std::vector<Mission> GamePlan() {
  std::vector<Mission> plan;
  plan.push_back(StartScreen());
  plan.push_back(Mission1());
  plan.push_back(Mission2());
  plan.push_back(Mission3());
  plan.push_back(Mission4());
  plan.push_back(Mission5());
  plan.push_back(Mission6());
  plan.push_back(Mission7());
  plan.push_back(Mission8());
  plan.push_back(Mission9());
  plan.push_back(Mission10());
  return plan;
}

}  // namespace bt::autoplay
