#pragma once

// The game test fixture: the whole game, headless, for one test.
//
// It sets the game up as the program does (SetUpGame: every engine module, every
// component class registered, the scene list and loader), with the saved game in
// memory, the scripted adverts and browser, the recording sound output and a
// 1920x1080 screen. A test then loads a real scene or builds a few objects of its
// own, plays it through the player's inputs and looks at what came out:
//
//   TEST_F(GameFixture, PlayOpensTheCity) {
//     Store().SetInt("TotalCoins", 700);   // as a previous run saved it
//     LoadScene("StartScreen");            // the scene's first frame has run
//     Tap("PlayButton");                   // a finger on the widget, lifted;
//                                          // the load it asks for is done
//     EXPECT_EQ(CurrentScene().Name(), "FreeRoam");
//     EXPECT_EQ(Text("CoinsText"), "$700");
//     EXPECT_EQ(PlayCount("Click"), 1);
//   }
//
//   TEST_F(GameFixture, ParkedCarStaysOff) {
//     NewScene();                          // empty; it starts at the first frame
//     Object& car = CreateObject("Car");
//     auto& script = Add<CarScript>(car);  // fields are set directly,
//     script.Player = &CreateObject("PlayerTransform");  // references too
//     Frames(3);
//   }
//
// What a test can do (each call that plays runs the frames it needs, so its
// effect has landed when it returns):
//  - scenes: LoadScene(name or index), NewScene(), CurrentScene(); components
//    may call Runtime::LoadScene themselves, the load happens at the frame's end;
//  - time: Frames(n), Seconds(s) (1/60 s frames, as the headless game runs);
//  - objects: Find("Name") or Find("Parent/Child") sees inactive objects too,
//    Get<T>(path) a component on it, Exists(path), Count(name); CreateObject,
//    Add<T>(object) in code;
//  - widgets: Tap(path) on any widget or screen picture (finger down, a frame,
//    up, a frame), Hold(path[, finger]) and Release([finger]),
//    DragTo(path[, finger]), PointerEnter(path) and PointerLeave() with the
//    mouse, Touch(id, phase, position) raw; Text(path) reads a label;
//  - keys and axes: KeyDown(key), KeyUp(key), PressKey(key), SetAxis(name, v);
//  - the store: Store() is the game's Prefs (read and write it before or after a
//    load); SavedInt/SavedFloat(key) read what reached the store "file" at the
//    end of a frame; Options::storeFile shares one "file" between two games, as
//    two runs on one data directory;
//  - adverts: AdsReady(bool), AdsNext(result), AdsShown() (placements, in order);
//    LastAddress() is the last address the browser opened (it refuses
//    anything but web addresses);
//  - sound: PlayCount(clip), ListenerPaused(); log: LogLines(), LogCount(text).
//
// A lookup that finds nothing, or a name that is not unique, throws FixtureError:
// the test fails with the name in its message. Objects and components found
// before a scene load are gone after it. Each test case runs in its own process
// (CTest), so shared members start at their initial values.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioOutput.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/services/Ads.h"
#include "engine/services/Browser.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Prefs.h"

namespace bt::test {

// A misuse of the fixture or a lookup that found nothing; fails the test.
class FixtureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The running game of one test. GameFixture below is the GoogleTest form.
class TestGame {
 public:
  struct Options {
    uint64_t seed = 1;
    int screenWidth = 1920;
    int screenHeight = 1080;
    // The saved game's "file"; a fresh empty one unless a test shares one.
    std::shared_ptr<MemoryStore::State> storeFile = std::make_shared<MemoryStore::State>();
    // Log lines are kept (LogLines) but not printed.
    bool quietLog = true;
  };
  // The finger that Tap, Hold and Release use unless told otherwise.
  static constexpr int kFinger = 10;

  TestGame();
  explicit TestGame(Options options);
  ~TestGame();
  TestGame(const TestGame&) = delete;
  TestGame& operator=(const TestGame&) = delete;

  Runtime& Rt() { return rt_; }

  // --- Scenes ---
  // Loads a scene of the game (content/scenes) as the game does and runs its
  // first frame; FixtureError when it cannot be loaded.
  void LoadScene(const std::string& name);
  void LoadScene(int index);
  // An empty scene for objects built in code; its steps start at the first frame.
  Scene& NewScene(const std::string& name = "Test");
  Scene& CurrentScene();

  // --- Time ---
  void Frames(int n = 1);
  // As many frames as `seconds` of unscaled time take (1/60 s each).
  void Seconds(float seconds);

  // --- Objects ---
  // A name, or a path "Parent/Child" from a uniquely named object; inactive
  // objects too.
  Object& Find(const std::string& path);
  bool Exists(const std::string& path);
  // Objects with that name, active or not.
  int Count(const std::string& name);
  template <class T>
  T& Get(const std::string& path);
  Object& CreateObject(const std::string& name, Object* parent = nullptr);
  template <class T>
  T& Add(Object& object);

  // --- Widgets (screen pixels, y down from the top) ---
  Vec2 CentreOf(const std::string& path);
  void Tap(const std::string& path);
  void Hold(const std::string& path, int finger = kFinger);
  void Release(int finger = kFinger);
  // Moves a held finger onto another widget.
  void DragTo(const std::string& path, int finger = kFinger);
  // The mouse moves onto the widget, or off every widget.
  void PointerEnter(const std::string& path);
  void PointerLeave();
  // A raw touch, folded in at the next frame.
  void Touch(int id, TouchPhase phase, Vec2 position);
  // The text of the label on the object (or the first one below it).
  std::string Text(const std::string& path);

  // --- Keys and axes (folded in at the next frame; these run one) ---
  void KeyDown(Key key);
  void KeyUp(Key key);
  // Down for one frame, up the next.
  void PressKey(Key key);
  // Holds "Vertical" or "Horizontal" at a value until set again (0 releases).
  void SetAxis(const std::string& axis, float value);

  // --- Store ---
  Prefs& Store();
  // What reached the store file; 0 for a key never written there.
  int SavedInt(const std::string& key) const;
  float SavedFloat(const std::string& key) const;
  MemoryStore::State& StoreFile() { return *storeFile_; }

  // --- Adverts and browser ---
  HeadlessAds& Ads();
  void AdsReady(bool ready) { Ads().SetReady(ready); }
  // The outcome of the next rewarded video shown.
  void AdsNext(AdResult result) { Ads().QueueNext(result); }
  const std::vector<std::string>& AdsShown() { return Ads().Shows(); }
  HeadlessBrowser& Browser();
  // The last address the browser opened; "" while it opened none.
  std::string LastAddress();

  // --- Sound ---
  AudioSystem& Audio();
  HeadlessAudioOutput& AudioOut();
  // Play and PlayOneShot calls of the clip so far.
  int PlayCount(const std::string& clip);
  bool ListenerPaused();

  // --- Log ---
  const std::deque<std::string>& LogLines() const { return rt_.log.Lines(); }
  int LogCount(const std::string& text) const { return rt_.log.Count(text); }

 private:
  bool FingerHeld(int id);

  std::shared_ptr<MemoryStore::State> storeFile_;
  Runtime rt_;
};

template <class T>
T& TestGame::Get(const std::string& path) {
  Object& o = Find(path);
  T* c = o.GetComponent<T>();
  if (!c) throw FixtureError("\"" + path + "\" has no " + T::kTypeName);
  return *c;
}

template <class T>
T& TestGame::Add(Object& object) {
  return *object.AddComponent<T>();
}

// The fixture of every game unit test: TEST_F(GameFixture, ...) or a fixture of
// its own derived from it. A failing test prints the game's log.
class GameFixture : public ::testing::Test, public TestGame {
 protected:
  void TearDown() override;
};

}  // namespace bt::test
