// The bot's plan of the game: the start screen's Play, then the ten missions in
// order, each as the steps a player takes. Places are the city's own objects;
// driving routes are lane points in city coordinates (u east, v north; the map
// is in content/README.md). Right-hand traffic: a lane's centre lies 2.5 m to
// the right of a street's centre line, and the streets run at u and v = -60,
// -20, 20 and 60.

#include "app/autoplay/Bot.h"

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

// Walks to the driver's door until the enter button shows, and gets in.
void GetIn(StepList& s, const std::string& car) {
  s.push_back(Walk(Place(car + "/CarExitPosition"), 0.4f, ButtonShown(kEnterExit)));
  s.push_back(Tap(kEnterExit));
  s.push_back(WaitFor(Not(OnFoot()), 2));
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
  m.steps.push_back(WaitFor(InScene("FreeRoam"), 20));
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
      Says("Mission Completed! To switch weapons, tap the gun in the top right corner."), 3));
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

}  // namespace

std::vector<Mission> GamePlan() {
  std::vector<Mission> plan;
  plan.push_back(StartScreen());
  plan.push_back(Mission1());
  plan.push_back(Mission2());
  plan.push_back(Mission3());
  plan.push_back(Mission4());
  return plan;
}

}  // namespace bt::autoplay
