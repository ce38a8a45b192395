// Renders the city from a few fixed viewpoints into PNG files, so its look can be
// checked (and the pictures in docs/screenshots/ made again) after a change:
//
//   xvfb-run -a -s '-screen 0 1280x720x24' bt_city_views [OUT_DIR]
//
// The game is set up as the program sets it up, with its saved game in memory
// only (a fresh start); each scene is stepped a few frames so the physics settles,
// and the main camera is put at each viewpoint in turn.

#include <cstdio>
#include <string>

#include "app/GameSetup.h"
#include "devices/desktop/Desktop.h"
#include "devices/desktop/DesktopDevices.h"
#include "engine/core/Runtime.h"
#include "engine/store/StoreBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Screen.h"
#include "game/shops/AdsScript.h"

namespace {

using namespace bt;

// City coordinates (see content/README.md): u east, v north from (-24, 0, -85).
Vec3 City(float u, float y, float v) {
  return {u - 24, y, v - 85};
}

// Plays the game into the moment a view shows (the frames it needs included).
using Setup = void (*)(Runtime& rt);

void Frames(Runtime& rt, int n) {
  for (int i = 0; i < n; ++i) rt.Frame(Runtime::kHeadlessFrame);
}

// The player walks into building 2's purchase area: the purchase dialog opens.
void WalkIntoBuilding2(Runtime& rt) {
  Scene& scene = rt.CurrentSceneRef();
  scene.FindPath("PlayerTransform")->SetPosition(scene.FindPath("House 2")->Position());
  Frames(rt, 3);
}

// Yes to the purchase, then Save: "Game Saved".
void BuyAndSave(Runtime& rt) {
  Scene& scene = rt.CurrentSceneRef();
  scene.FindPath("BuyBuildingYes")->GetComponent<Button>()->Click();
  Frames(rt, 2);
  scene.FindPath("SaveGameYes")->GetComponent<Button>()->Click();
  Frames(rt, 2);
}

// A rewarded video, as the watch-video prompt asks for one: the test advert.
void WatchVideo(Runtime& rt) {
  Frames(rt, 60);  // the local adverts are ready after half a second
  if (AdsScript::RewardedVideo) AdsScript::RewardedVideo->ShowRewardedAd();
  Frames(rt, 2);
}

struct View {
  const char* file;
  const char* scene;
  Vec3 eye;  // eye == look: the camera stays where the game put it
  Vec3 look;
  bool hud;
  Setup setup = nullptr;
};

const View kViews[] = {
    // Down the street south of the plaza: building 1's lobby, the gun store, the
    // garage and the mountains at the far end.
    {"city-street.png", "FreeRoam", City(-57, 1.8f, -23), City(40, 3, -21), false},
    // Over the roofs from the south-west: the towers with the packages.
    {"city-rooftops.png", "FreeRoam", City(-78, 52, -82), City(-5, 8, 15), false},
    // From the east edge of town: the mountain road, the ramp and the peaks.
    {"city-mountains.png", "FreeRoam", City(58, 9, -2), City(170, 14, 30), false},
    // What the player sees at the start: the plaza, the marker and the HUD.
    {"city-hud.png", "FreeRoam", City(-11.6f, 2.3f, 0), City(0, 1.2f, 0), true},
    // In the order a player meets them: a purchase dialog, the save message, an advert.
    {"state-buy-building.png", "FreeRoam", {0, 0, 0}, {0, 0, 0}, true, WalkIntoBuilding2},
    {"state-game-saved.png", "FreeRoam", {0, 0, 0}, {0, 0, 0}, true, BuyAndSave},
    {"shops-test-advert.png", "FreeRoam", {0, 0, 0}, {0, 0, 0}, true, WatchVideo},
    {"city-menu.png", "StartScreen", {0, 0, 0}, {0, 0, 0}, true},
};

}  // namespace

int main(int argc, char** argv) {
  std::string out = argc > 1 ? argv[1] : ".";
  Runtime rt;
  GameConfig config;
  config.screenWidth = 1280;
  config.screenHeight = 720;
  std::string error;
  if (!SetUpGame(rt, config, nullptr, &error)) {
    std::fprintf(stderr, "bt_city_views: %s\n", error.c_str());
    return 1;
  }
  DesktopOptions options;
  if (!InstallDesktopDevices(rt, options, &error)) {
    std::fprintf(stderr, "bt_city_views: %s\n", error.c_str());
    return 1;
  }
  DesktopDevices& window = rt.Service<DesktopDevices>();
  int failures = 0;
  for (const View& v : kViews) {
    if (!rt.CurrentScene() || rt.CurrentScene()->Name() != v.scene) {
      if (!rt.LoadSceneNow(v.scene)) {
        std::fprintf(stderr, "bt_city_views: cannot load %s\n", v.scene);
        return 1;
      }
    }
    Scene& scene = rt.CurrentSceneRef();
    // The HUD and the mission arrow belong to the player's view only.
    for (Object* hud : scene.FindAll("HUD")) hud->SetActive(v.hud);
    for (Object* arrow : scene.FindAll("Arrow")) arrow->SetActive(v.hud);
    if (v.setup) v.setup(rt);
    Object* camera = scene.FindWithTag("MainCamera");
    if (camera && !(v.eye == v.look)) {
      camera->SetPosition(v.eye);
      camera->SetRotation(Quat::LookRotation(v.look - v.eye));
    }
    for (int i = 0; i < 3; ++i) {
      window.PumpEvents();
      rt.Frame(Runtime::kHeadlessFrame);
      if (camera && !(v.eye == v.look)) {
        camera->SetPosition(v.eye);
        camera->SetRotation(Quat::LookRotation(v.look - v.eye));
      }
      window.RenderFrame(i == 2);
    }
    std::string path = out + "/" + v.file;
    if (window.SaveScreenshot(path, &error)) {
      std::printf("%s\n", path.c_str());
    } else {
      std::fprintf(stderr, "bt_city_views: %s\n", error.c_str());
      ++failures;
    }
  }
  for (const std::string& line : rt.log.Lines()) std::fprintf(stderr, "%s\n", line.c_str());
  return failures == 0 ? 0 : 1;
}
