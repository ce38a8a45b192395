/*
 * Runs a whole game without a window and lets a test play it from outside. Input helpers queue an
 * event on the Input service and, apart from the raw Touch, run a frame so the game has reacted
 * when they return. Lookups go through CurrentScene and throw FixtureError instead of handing back
 * null. Saved values are read from the memory store's shared state, not from the live Prefs.
 */
#include "tests/game/GameFixture.h"

#include <cmath>
#include <iostream>

#include "app/GameSetup.h"
#include "app/scenario/GameBridge.h"

namespace bt::test {

namespace {

// Off every widget: where the mouse goes when it leaves.
constexpr Vec2 kOffScreen{-100, -100};

}  // namespace

// Options() allocates a new store state each time, so two games made this way share no save.
TestGame::TestGame() : TestGame(Options()) {}

// The store gets a share of storeFile_ and the fixture keeps its own, which is how SavedInt and
// SavedFloat see what was written. Only storeFile is moved out of options, so the other fields are
// still good in the body.
TestGame::TestGame(Options options) : storeFile_(std::move(options.storeFile)) {
  rt_.log.SetQuiet(options.quietLog);
  GameConfig config;
  config.seed = options.seed;
  config.screenWidth = options.screenWidth;
  config.screenHeight = options.screenHeight;
  std::string error;
  if (!SetUpGame(rt_, config, std::make_unique<MemoryStore>(storeFile_), &error))
    throw FixtureError("the game could not be set up: " + error);
}

TestGame::~TestGame() = default;

// --- Scenes ---

void TestGame::LoadScene(const std::string& name) {
  if (!rt_.LoadSceneNow(name)) {
    // LoadSceneNow reports only success or failure, so the newest log line is added as the likely
    // reason.
    std::string why = rt_.log.Lines().empty() ? "" : ": " + rt_.log.Lines().back();
    throw FixtureError("cannot load scene \"" + name + "\"" + why);
  }
  Frames(1);
}

void TestGame::LoadScene(int index) {
  const std::vector<std::string>& names = rt_.SceneList();
  // The range is checked while the index is still signed; cast first, -1 would become a huge
  // size_t.
  if (index < 0 || index >= static_cast<int>(names.size()))
    throw FixtureError("no scene with index " + std::to_string(index));
  LoadScene(names[static_cast<size_t>(index)]);
}

Scene& TestGame::NewScene(const std::string& name) {
  return rt_.NewEmptyScene(name);
}

Scene& TestGame::CurrentScene() {
  Scene* scene = rt_.CurrentScene();
  if (!scene) throw FixtureError("no scene is loaded: call LoadScene or NewScene first");
  return *scene;
}

// --- Time ---

void TestGame::Frames(int n) {
  for (int i = 0; i < n; ++i) rt_.Frame(Runtime::kHeadlessFrame);
}

// Rounds up to whole frames: 0.51 s is 30.6 frames and runs 31, while 0 s runs none.
void TestGame::Seconds(float seconds) {
  // A hair under a whole frame counts as that frame: 59/60 s is 59 frames.
  Frames(static_cast<int>(std::ceil(seconds / Runtime::kHeadlessFrame - 1e-3f)));
}

// --- Objects ---

Object& TestGame::Find(const std::string& path) {
  bool ambiguous = false;
  Object* o = CurrentScene().FindPath(path, &ambiguous);
  // Tested before the null check so that a duplicate name gets its own message, whatever pointer
  // came back with it.
  if (ambiguous)
    throw FixtureError("\"" + path + "\" matches several objects; give a path Parent/Child");
  if (!o) throw FixtureError("no object \"" + path + "\" in scene " + CurrentScene().Name());
  return *o;
}

// A missing object is an answer here, not an error, but having no scene loaded still throws.
bool TestGame::Exists(const std::string& path) {
  return CurrentScene().FindPath(path) != nullptr;
}

int TestGame::Count(const std::string& name) {
  return static_cast<int>(CurrentScene().FindAll(name).size());
}

Object& TestGame::CreateObject(const std::string& name, Object* parent) {
  return CurrentScene().CreateObject(name, parent);
}

// --- Widgets ---

Vec2 TestGame::CentreOf(const std::string& path) {
  Vec2 centre;
  if (!bridge::WidgetCentre(rt_, Find(path), centre))
    throw FixtureError("\"" + path + "\" is not a widget or screen picture");
  return centre;
}

bool TestGame::FingerHeld(int id) {
  // A finger that lifted last frame is still listed (as ending) until the next.
  PointerSample finger = rt_.Service<Input>().FindPointer(id);
  return finger.present && !finger.ending;
}

// Press and lift go into separate frames, so the game sees the finger down before it goes up. The
// centre is looked up once: the first frame may move or remove the widget, and the lift must still
// land where the press did.
void TestGame::Tap(const std::string& path) {
  if (FingerHeld(kFinger))
    throw FixtureError("Tap: finger " + std::to_string(kFinger) + " is held; release it first");
  Vec2 centre = CentreOf(path);
  Touch(kFinger, TouchPhase::Began, centre);
  Frames(1);
  Touch(kFinger, TouchPhase::Ended, centre);
  Frames(1);
}

void TestGame::Hold(const std::string& path, int finger) {
  if (FingerHeld(finger))
    throw FixtureError("Hold: finger " + std::to_string(finger) + " is already held");
  // CentreOf runs before the touch is queued, so a failed lookup leaves no finger down.
  Touch(finger, TouchPhase::Began, CentreOf(path));
  Frames(1);
}

void TestGame::Release(int finger) {
  if (!FingerHeld(finger))
    throw FixtureError("Release: finger " + std::to_string(finger) + " is not held");
  // The finger lifts where it is now, on the widget it was dragged to.
  Touch(finger, TouchPhase::Ended, rt_.Service<Input>().FindPointer(finger).position);
  Frames(1);
}

// The finger jumps to the target centre in a single move, with no positions in between, and stays
// down until Release.
void TestGame::DragTo(const std::string& path, int finger) {
  if (!FingerHeld(finger))
    throw FixtureError("DragTo: finger " + std::to_string(finger) + " is not held");
  Touch(finger, TouchPhase::Moved, CentreOf(path));
  Frames(1);
}

void TestGame::PointerEnter(const std::string& path) {
  rt_.Service<Input>().PushMouseMove(CentreOf(path));
  Frames(1);
}

void TestGame::PointerLeave() {
  rt_.Service<Input>().PushMouseMove(kOffScreen);
  Frames(1);
}

// Runs no frame and checks nothing about the finger, so a test can queue several touches for the
// same frame.
void TestGame::Touch(int id, TouchPhase phase, Vec2 position) {
  rt_.Service<Input>().PushTouch(id, phase, position);
}

std::string TestGame::Text(const std::string& path) {
  std::string text;
  if (!bridge::LabelText(Find(path), text)) throw FixtureError("\"" + path + "\" has no label");
  return text;
}

// --- Keys and axes ---

void TestGame::KeyDown(Key key) {
  rt_.Service<Input>().PushKey(key, true);
  Frames(1);
}

void TestGame::KeyUp(Key key) {
  rt_.Service<Input>().PushKey(key, false);
  Frames(1);
}

// Takes two frames in all, one with the key down and one after it goes up.
void TestGame::PressKey(Key key) {
  KeyDown(key);
  KeyUp(key);
}

void TestGame::SetAxis(const std::string& axis, float value) {
  rt_.Service<Input>().SetAxisOverride(axis, value);
  Frames(1);
}

// --- Store ---

Prefs& TestGame::Store() {
  return rt_.Service<Prefs>();
}

// Uses find, so asking for an unknown key does not add it to the file. A value saved as a float
// loses its fraction: 2.9 reads as 2.
int TestGame::SavedInt(const std::string& key) const {
  auto it = storeFile_->saved.find(key);
  if (it == storeFile_->saved.end()) return 0;
  const StoreValue& v = it->second;
  return v.kind == StoreKind::Int ? v.intValue : static_cast<int>(v.floatValue);
}

float TestGame::SavedFloat(const std::string& key) const {
  auto it = storeFile_->saved.find(key);
  if (it == storeFile_->saved.end()) return 0;
  const StoreValue& v = it->second;
  // An int entry is converted, so a saved 3 reads as 3.0.
  return v.kind == StoreKind::Float ? v.floatValue : static_cast<float>(v.intValue);
}

// --- Adverts and browser ---

HeadlessAds& TestGame::Ads() {
  // dynamic_cast of a null pointer is null, so an absent service and one of another type both end
  // in the throw below.
  auto* ads = dynamic_cast<HeadlessAds*>(rt_.FindService<AdService>());
  if (!ads) throw FixtureError("the advert service is not the scripted one");
  return *ads;
}

HeadlessBrowser& TestGame::Browser() {
  auto* browser = dynamic_cast<HeadlessBrowser*>(rt_.FindService<bt::Browser>());
  if (!browser) throw FixtureError("the browser is not the headless one");
  return *browser;
}

std::string TestGame::LastAddress() {
  const std::vector<std::string>& opened = Browser().Opened();
  return opened.empty() ? "" : opened.back();
}

// --- Sound ---

AudioSystem& TestGame::Audio() {
  return rt_.Service<AudioSystem>();
}

HeadlessAudioOutput& TestGame::AudioOut() {
  auto* out = dynamic_cast<HeadlessAudioOutput*>(&Audio().Output());
  if (!out) throw FixtureError("the sound output is not the recording one");
  return *out;
}

int TestGame::PlayCount(const std::string& clip) {
  return Audio().PlayCount(clip);
}

bool TestGame::ListenerPaused() {
  return Audio().ListenerPaused();
}

// GoogleTest calls this after the test body and before the fixture is destroyed, so the game and
// its log still exist. With the default quiet log, this is where a failing test's lines get
// printed.
void GameFixture::TearDown() {
  if (!HasFailure()) return;
  std::cerr << "The game's log (" << LogLines().size() << " lines):\n";
  for (const std::string& line : LogLines()) std::cerr << "  " << line << "\n";
}

}  // namespace bt::test
