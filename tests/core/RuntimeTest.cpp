/*
 * Drives a Runtime through scene loads, service lookup and teardown, and checks the results and
 * the order of events. LoadScene only files a request that is carried out at the end of the frame,
 * while LoadSceneNow acts at once and reports success. The fixture's hooks and components write to
 * one shared log, so its order shows how closing, removal, opening and start interleave. Services
 * and shutdown hooks are checked by letting a runtime go out of scope.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/core/Runtime.h"
#include "tests/core/CoreTestSupport.h"

namespace bt {
namespace {

using test::EventLog;
using ::testing::ElementsAre;

// The menu's play button: asks for the city during its frame step.
struct SceneSwitcher : Component {
  static constexpr const char* kTypeName = "RuntimeSceneSwitcher";
  std::string next;
  std::string* sceneDuringAfterFrame = nullptr;
  EventLog* log = nullptr;
  // The request must not tear down the scene at once, because this component is still running
  // inside it.
  void OnFrame() override {
    if (!next.empty()) Rt().LoadScene(next);
  }
  // Runs later in the same frame than OnFrame, so it records which scene is current after the
  // request was made.
  void OnAfterFrame() override {
    if (sceneDuringAfterFrame) *sceneDuringAfterFrame = Rt().CurrentScene()->Name();
  }
  void OnSceneStart() override {
    if (log) log->push_back(GetScene().Name() + ".start");
  }

 protected:
  void OnRemove() override {
    if (log) log->push_back(GetScene().Name() + ".remove");
  }
};

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.log.SetQuiet(true);
    rt.SetSceneList({"StartScreen", "FreeRoam", "Broken"});
    // For "Broken" the loader fails after it has already created an object, which leaves partial
    // content for the runtime to discard.
    rt.SetSceneLoader([this](Scene& scene, const std::string& name) {
      if (name == "Broken") {
        scene.CreateObject("HalfLoaded");
        return false;
      }
      auto* s = scene.CreateObject(name + "Root").AddComponent<SceneSwitcher>();
      s->log = &log;
      return true;
    });
    // The name logged depends on timing: CurrentScene() is still the old scene while closing and
    // already the new one when opened.
    rt.AddHook(Phase::SceneClosing,
               [this](Runtime& r) { log.push_back(r.CurrentScene()->Name() + ".closing"); });
    rt.AddHook(Phase::SceneOpened,
               [this](Runtime& r) { log.push_back(r.CurrentScene()->Name() + ".opened"); });
  }
  void Frame() { rt.Frame(Runtime::kHeadlessFrame); }

  EventLog log;  // outlives the runtime, whose teardown may still write
  Runtime rt;
};

TEST_F(Scenes, LoadTakesEffectAtTheEndOfTheFrame) {
  ASSERT_TRUE(rt.LoadSceneNow("StartScreen"));
  EXPECT_EQ(rt.CurrentSceneIndex(), 0);
  // Nothing was loaded before, so there is no closing entry.
  EXPECT_THAT(log, ElementsAre("StartScreen.opened", "StartScreen.start"));
  auto* menu = rt.CurrentScene()->Find("StartScreenRoot")->GetComponent<SceneSwitcher>();
  Ref<SceneSwitcher> menuRef(menu);
  menu->next = "FreeRoam";
  std::string sceneDuringAfterFrame;
  menu->sceneDuringAfterFrame = &sceneDuringAfterFrame;
  log.clear();
  Frame();

  EXPECT_EQ(sceneDuringAfterFrame, "StartScreen");  // still the menu inside the frame
  // The handle expires with the scene that held its component.
  EXPECT_FALSE(menuRef);
  EXPECT_EQ(rt.CurrentScene()->Name(), "FreeRoam");
  EXPECT_EQ(rt.CurrentSceneIndex(), 1);
  EXPECT_FALSE(rt.HasPendingLoad());
  // The old scene hears its removal before the new one opens and starts.
  EXPECT_THAT(log, ElementsAre("StartScreen.closing", "StartScreen.remove", "FreeRoam.opened",
                               "FreeRoam.start"));
  EXPECT_NE(rt.CurrentScene()->Find("FreeRoamRoot"), nullptr);

  rt.LoadScene(0);
  EXPECT_TRUE(rt.HasPendingLoad());
  Frame();
  EXPECT_EQ(rt.CurrentSceneIndex(), 0);
}

TEST_F(Scenes, UnknownOrBadSceneIsLoggedAndTheCurrentOneKept) {
  ASSERT_TRUE(rt.LoadSceneNow("StartScreen"));
  Object* root = rt.CurrentScene()->Find("StartScreenRoot");
  Ref<Object> rootRef(root);
  Scene* before = rt.CurrentScene();

  rt.LoadScene("Nowhere");
  Frame();
  EXPECT_EQ(rt.log.Count("unknown scene \"Nowhere\""), 1);
  // Three scenes are listed, so valid indices are 0 to 2. A bad index is refused during the call
  // and leaves nothing pending.
  rt.LoadScene(7);
  EXPECT_FALSE(rt.HasPendingLoad());
  EXPECT_EQ(rt.log.Count("no scene with index 7"), 1);
  rt.LoadScene(-1);
  EXPECT_EQ(rt.log.Count("no scene with index -1"), 1);
  rt.LoadScene("Broken");
  Frame();

  // The same pointer shows that the old scene was kept, not rebuilt under the same name.
  EXPECT_EQ(rt.CurrentScene(), before);
  EXPECT_TRUE(rootRef);
  EXPECT_EQ(rt.CurrentScene()->Find("HalfLoaded"), nullptr);
  EXPECT_EQ(rt.CurrentSceneIndex(), 0);
  Frame();  // and it keeps playing
  EXPECT_EQ(rt.CurrentScene()->Name(), "StartScreen");

  // With no loader set, loading fails and the scene index stays at -1.
  Runtime bare;
  bare.log.SetQuiet(true);
  EXPECT_FALSE(bare.LoadSceneNow("StartScreen"));
  EXPECT_EQ(bare.log.Count("no scene loader"), 1);
  EXPECT_EQ(bare.CurrentSceneIndex(), -1);
}

struct Audio {
  std::vector<std::string>* order;
  ~Audio() { order->push_back("audio"); }
};
struct Physics {
  std::vector<std::string>* order;
  ~Physics() { order->push_back("physics"); }
};
struct Missing {};

TEST(Runtime, ServicesAreFoundByTypeAndGoInReverseOrder) {
  std::vector<std::string> order;
  {
    Runtime rt;
    Audio& audio = rt.Provide(std::make_unique<Audio>(Audio{&order}));
    rt.Provide(std::make_unique<Physics>(Physics{&order}));
    EXPECT_EQ(&rt.Service<Audio>(), &audio);
    EXPECT_EQ(rt.FindService<Missing>(), nullptr);
    ASSERT_NE(rt.FindService<Physics>(), nullptr);
    // Each runtime has its own modules.
    Runtime other;
    EXPECT_EQ(other.FindService<Audio>(), nullptr);
    // The temporaries moved into make_unique also wrote entries as they died; clearing leaves only
    // what teardown adds.
    order.clear();
  }
  EXPECT_THAT(order, ElementsAre("physics", "audio"));
}

TEST(Runtime, ShutdownHooksRunAndQualityLevelStaysInRange) {
  // Declared outside the block because the hook writes to it while the runtime is being destroyed.
  bool shutdown = false;
  {
    Runtime rt;
    rt.AddHook(Phase::Shutdown, [&](Runtime&) { shutdown = true; });
    EXPECT_EQ(rt.QualityLevel(), 2);
    rt.SetQualityLevel(0);
    EXPECT_EQ(rt.QualityLevel(), 0);
    // Out-of-range levels are clamped to the nearest end: 9 becomes kQualityLevels - 1 and -3
    // becomes 0.
    rt.SetQualityLevel(9);
    EXPECT_EQ(rt.QualityLevel(), Runtime::kQualityLevels - 1);
    rt.SetQualityLevel(-3);
    EXPECT_EQ(rt.QualityLevel(), 0);
  }
  EXPECT_TRUE(shutdown);
}

}  // namespace
}  // namespace bt
