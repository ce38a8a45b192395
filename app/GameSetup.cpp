/*
 * Prepares a Runtime for the game. Both SetUpGame overloads end in SetUp, one with the file's
 * settings and the SQLite store, the other with default settings and the caller's store. SetUp
 * provides the services, registers and checks the components, and last sets the scene list and the
 * loader that reads scenes from the content folder. When it returns false the runtime is already
 * partly filled.
 */
#include "app/GameSetup.h"

#include <filesystem>
#include <vector>

#include "app/ConfigFile.h"
#include "app/Options.h"
#include "content/registry/Registry.h"
#include "devices/store/DataDir.h"
#include "devices/store/SqliteStore.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/services/Ads.h"
#include "engine/services/AppConfig.h"
#include "engine/services/Browser.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Label.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Ui.h"

namespace bt {

namespace {
// Build order: the city is reloaded by its index (1).
const char* const kSceneNames[] = {"StartScreen", "FreeRoam", "Demo"};
}  // namespace

const char* const* SceneNames(int* count) {
  // A null count means the caller does not want the number; the array itself lives as long as the
  // program.
  if (count) *count = static_cast<int>(std::size(kSceneNames));
  return kSceneNames;
}

std::string DefaultContentDir() {
  // A variable that is set but empty counts as not set.
  if (const char* dir = std::getenv("BLOCKTOWN_CONTENT_DIR"); dir && *dir) return dir;
  return BT_CONTENT_DIR;
}

// "content" and "FreeRoam" give "content/scenes/FreeRoam.json". The loader and CheckSceneFile both
// build their path here.
std::string SceneFilePath(const std::string& contentDir, const std::string& sceneName) {
  return contentDir + "/scenes/" + sceneName + ".json";
}

SceneLoadResult CheckSceneFile(const std::string& contentDir, const std::string& sceneName) {
  return ValidateSceneFile(SceneFilePath(contentDir, sceneName), sceneName);
}

namespace {

// The labels that show the controls legend: the start screen's and the pause menu's.
const char* const kLegendLabels[] = {"ControlsText", "KeysText"};

// Every scene's legend says the keys and controller buttons as this run binds them.
void ShowControlsLegend(Runtime& rt) {
  Scene* scene = rt.CurrentScene();
  const AppConfig* config = rt.FindService<AppConfig>();
  // SetUp provides the AppConfig; without one the labels keep the text they have.
  if (!scene || !config) return;
  for (const char* name : kLegendLabels) {
    for (Object* o : scene->FindAll(name)) {
      if (Label* label = o->GetComponent<Label>()) label->text = ControlsLegend(config->bindings);
    }
  }
}

bool SetUp(Runtime& rt, const GameConfig& config, std::unique_ptr<StoreBackend> store,
           AppConfig app, std::string* error) {
  rt.random.Seed(config.seed);

  Prefs& prefs = rt.Provide(std::make_unique<Prefs>(rt.log, std::move(store)));
  // The hook keeps a reference to the Prefs that Provide returned, so that object must live as
  // long as the hook can run.
  rt.AddHook(Phase::EndFrame, [&prefs](Runtime&) { prefs.CommitFrame(); });

  // The command line's values over the file's.
  if (!config.adsGameId.empty()) app.adsGameId = config.adsGameId;
  if (!config.privacyPolicyUrl.empty()) app.privacyPolicyUrl = config.privacyPolicyUrl;
  // This can only switch adverts off: false leaves the file's choice.
  if (config.noAds) app.adsOn = false;
  rt.Provide(std::make_unique<AppConfig>(std::move(app)));
  rt.AddHook(Phase::SceneOpened, ShowControlsLegend);
  // Results of adverts shown during a frame arrive at the start of a later one.
  InstallAds(rt, std::make_unique<HeadlessAds>());
  rt.Provide<Browser>(std::make_unique<HeadlessBrowser>());

  InstallInput(rt);
  InstallUi(rt);
  rt.Service<Screen>().SetSize(config.screenWidth, config.screenHeight);
  InstallEngineModules(rt);
  RegisterAllComponents();
  // Checked before any scene is loaded, with every problem gathered into one message.
  if (std::vector<std::string> problems = RegistrationProblems(); !problems.empty()) {
    std::string text = "component registration is broken:";
    for (const std::string& p : problems) text += "\n  " + p;
    if (error) *error = text;
    return false;
  }

  std::string contentDir = config.contentDir.empty() ? DefaultContentDir() : config.contentDir;
  if (!std::filesystem::is_directory(contentDir)) {
    if (error) *error = "content folder " + contentDir + " not found (set BLOCKTOWN_CONTENT_DIR)";
    return false;
  }
  rt.SetSceneList({std::begin(kSceneNames), std::end(kSceneNames)});
  // The loader runs after this function has returned, so it takes its own copy of contentDir; rt
  // is held by reference, since the loader is set on that same runtime.
  rt.SetSceneLoader([&rt, contentDir](Scene& scene, const std::string& name) {
    SceneLoadResult r = LoadSceneFile(scene, SceneFilePath(contentDir, name));
    if (!r.ok) rt.log.Error(r.error);
    return r.ok;
  });
  return true;
}

}  // namespace

bool SetUpGame(Runtime& rt, const GameConfig& config, std::string* error) {
  // Resolved once, so the configuration file and the saved game use the same folder.
  std::string dataDir = PlayerDataDir(config.dataDir);
  AppConfig app = LoadConfigFile(dataDir, rt.log);
  return SetUp(rt, config, MakeSqliteStore(dataDir, rt.log), std::move(app), error);
}

bool SetUpGame(Runtime& rt, const GameConfig& config, std::unique_ptr<StoreBackend> store,
               std::string* error) {
  return SetUp(rt, config, std::move(store), AppConfig(), error);
}

// contentDir stays empty, which SetUp takes to mean DefaultContentDir().
GameConfig ConfigFor(const Options& o) {
  GameConfig config;
  config.dataDir = o.dataDir;
  config.seed = o.seed;
  config.screenWidth = o.screenWidth;
  config.screenHeight = o.screenHeight;
  config.adsGameId = o.adsGameId;
  config.privacyPolicyUrl = o.privacyPolicyUrl;
  config.noAds = o.noAds;
  return config;
}

}  // namespace bt
