#include "app/monkey/Monkey.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/services/Ads.h"
#include "engine/ui/PointerRouting.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScreenPicture.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/Widget.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator counts what is in use (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace bt {

namespace {

// Fingers the monkey uses, ids 0..kFingers-1: a phone takes about that many.
constexpr int kFingers = 5;
// Chance per frame that the monkey starts something new: some ten things a second.
constexpr double kActPerFrame = 0.17;
// Live heap and resident memory are sampled this often (frames): once a second.
constexpr int kSampleFrames = 60;
// The first samples of a run are the program warming up (pools, caches, the log
// filling): the heap's start figure is taken after this many frames.
constexpr long kWarmUpFrames = 60 * 60;
// A widget that has ended a stay in the home scene (Restart, Main Menu) is picked this
// much less often than others: picked like the rest, it ended a stay in the city after
// some seconds.
constexpr double kSceneEnderWeight = 0.01;

bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

std::string Text(Vec3 v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%g, %g, %g)", v.x, v.y, v.z);
  return text;
}

std::string Text(Quat q) {
  char text[112];
  std::snprintf(text, sizeof text, "(%g, %g, %g, %g)", q.x, q.y, q.z, q.w);
  return text;
}

double MiB(size_t bytes) {
  return static_cast<double>(bytes) / (1 << 20);
}

// Every key of the keyboard the game knows, the test keys among them.
std::vector<Key> AllKeys() {
  std::vector<Key> keys;
  for (int k = static_cast<int>(Key::None) + 1; k < static_cast<int>(Key::Count); ++k)
    keys.push_back(static_cast<Key>(k));
  return keys;
}

}  // namespace

void Monkey::Figures::Range::Add(size_t v) {
  if (v < min) min = v;
  if (v > max) max = v;
}

Monkey::Monkey(Runtime& rt, const Settings& settings, std::ostream& out)
    : rt_(rt), settings_(settings), out_(out), random_(settings.seed) {}

size_t Monkey::LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#elif defined(__EMSCRIPTEN__)
  const struct mallinfo m = mallinfo();  // the browser's C library has no mallinfo2
  return static_cast<size_t>(m.uordblks) + static_cast<size_t>(m.hblkhd);
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

size_t Monkey::ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

const Object* Monkey::FirstBadPose(const Scene& scene, std::string& what) {
  const Object* bad = nullptr;
  for (Object* root : scene.Roots()) {
    root->ForEachInHierarchy([&](Object& o) {
      if (bad) return;
      if (!Finite(o.LocalPosition())) {
        what = "local position " + Text(o.LocalPosition());
      } else if (!Finite(o.LocalRotation())) {
        what = "local rotation " + Text(o.LocalRotation());
      } else if (!Finite(o.Scale())) {
        what = "scale " + Text(o.Scale());
      } else if (!Finite(o.Position())) {
        what = "position " + Text(o.Position());
      } else if (!Finite(o.Rotation())) {
        what = "rotation " + Text(o.Rotation());
      } else {
        return;
      }
      bad = &o;
    });
    if (bad) break;
  }
  return bad;
}

int Monkey::Uniform(int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(random_);
}

Vec2 Monkey::RandomPoint() {
  const Rect screen = ScreenOf(rt_).Bounds();
  std::uniform_real_distribution<float> x(0, screen.width - 1), y(0, screen.height - 1);
  return {x(random_), y(random_)};
}

int Monkey::FreeFinger() {
  for (int id = 0; id < kFingers; ++id) {
    bool used = false;
    for (const Finger& f : fingers_) used = used || f.id == id;
    if (!used) return id;
  }
  return -1;
}

// A point on a widget the player can see and press now: a button, slider or other
// pointer target on top at that point, or a shown screen picture the game hit-tests.
bool Monkey::FindTapTarget(Vec2& at, std::string& widget) {
  Scene* scene = rt_.CurrentScene();
  if (!scene) return false;
  const Screen& screen = ScreenOf(rt_);
  struct Target {
    Rect rect;
    std::string path;
    double weight;
  };
  std::vector<Target> targets;
  double total = 0;
  WalkUi(*scene, screen, [&](const UiNode& node) {
    const Rect& r = node.frame.rect;
    if (r.width < 1 || r.height < 1) return;
    const Vec2 centre = r.Center();
    const ScreenPicture* picture = node.object->GetComponent<ScreenPicture>();
    if ((picture && picture->HitTest(centre)) ||
        PointerTargetAt(*scene, screen, centre) == node.object) {
      std::string path = node.object->Path();
      const double weight = sceneEnders_.count(path) ? kSceneEnderWeight : 1.0;
      total += weight;
      targets.push_back({r, std::move(path), weight});
    }
  });
  if (targets.empty()) return false;
  double pick = std::uniform_real_distribution<double>(0, total)(random_);
  const Target* chosen = &targets.back();
  for (const Target& t : targets) {
    if (pick < t.weight) {
      chosen = &t;
      break;
    }
    pick -= t.weight;
  }
  // Somewhere on its middle, as a thumb lands.
  std::uniform_real_distribution<float> fx(0.25f, 0.75f), fy(0.25f, 0.75f);
  at = {chosen->rect.x + chosen->rect.width * fx(random_),
        chosen->rect.y + chosen->rect.height * fy(random_)};
  widget = chosen->path;
  return true;
}

// A touch anywhere lands on a way out as rarely as a tap picks one.
bool Monkey::Shuns(Vec2 at) {
  Scene* scene = rt_.CurrentScene();
  if (!scene || sceneEnders_.empty()) return false;
  const Object* target = PointerTargetAt(*scene, ScreenOf(rt_), at);
  return target && sceneEnders_.count(target->Path()) &&
         std::uniform_real_distribution<double>(0, 1)(random_) >= kSceneEnderWeight;
}

void Monkey::Act() {
  if (std::uniform_real_distribution<double>(0, 1)(random_) >= kActPerFrame) return;
  Input& input = rt_.Service<Input>();
  const int what = Uniform(0, 99);
  if (what < 70) {
    const int id = FreeFinger();
    if (id < 0) return;
    Finger f{id, RandomPoint(), {}, 1, 0, {}};
    if (what < 40) {
      // A tap on something there to tap, held a moment.
      if (!FindTapTarget(f.from, f.widget)) return;
      f.to = f.from;
      f.frames = Uniform(1, 8);
      ++figures_.taps;
    } else if (what < 52) {
      // A touch anywhere, held a while.
      if (Shuns(f.from)) return;
      f.to = f.from;
      f.frames = Uniform(1, 40);
      ++figures_.touches;
    } else {
      // A drag: from a widget (the move stick, the slider...) or anywhere, to anywhere.
      if (Uniform(0, 1) == 0) {
        FindTapTarget(f.from, f.widget);
      } else if (Shuns(f.from)) {
        return;
      }
      f.to = RandomPoint();
      f.frames = Uniform(4, 90);
      ++figures_.drags;
    }
    input.PushTouch(f.id, TouchPhase::Began, f.from);
    if (!f.widget.empty()) touchedForFrame_.push_back(f.widget);
    fingers_.push_back(f);
  } else if (what < 95) {
    static const std::vector<Key> keys = AllKeys();
    const Key key = keys[static_cast<size_t>(Uniform(0, static_cast<int>(keys.size()) - 1))];
    for (const HeldKey& held : keys_) {
      if (held.key == key) return;
    }
    input.PushKey(key, true);
    keys_.push_back({key, Uniform(1, 60)});
    ++figures_.keys;
  } else if (auto* ads = dynamic_cast<HeadlessAds*>(rt_.FindService<AdService>())) {
    // The advert service's side: ready or not, and how the next video ends.
    ads->SetReady(Uniform(0, 3) != 0);
    static constexpr AdResult kOutcomes[] = {AdResult::Finished, AdResult::Skipped,
                                             AdResult::Failed};
    ads->QueueNext(kOutcomes[Uniform(0, 2)]);
    ++figures_.adverts;
  }
}

void Monkey::StepInput() {
  Input& input = rt_.Service<Input>();
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    Finger& f = *it;
    ++f.age;
    const float t = static_cast<float>(f.age) / static_cast<float>(f.frames);
    const Vec2 at = f.from + (f.to - f.from) * (t > 1 ? 1.0f : t);
    if (f.age >= f.frames) {
      input.PushTouch(f.id, TouchPhase::Ended, at);
      if (!f.widget.empty()) touchedForFrame_.push_back(f.widget);
      it = fingers_.erase(it);
      continue;
    }
    if (f.to.x != f.from.x || f.to.y != f.from.y) input.PushTouch(f.id, TouchPhase::Moved, at);
    ++it;
  }
  for (auto it = keys_.begin(); it != keys_.end();) {
    if (--it->frames > 0) {
      ++it;
      continue;
    }
    input.PushKey(it->key, false);
    it = keys_.erase(it);
  }
}

bool Monkey::Fail(const std::string& why) {
  out_ << "monkey: FAILED at frame " << figures_.frames << " (" << figures_.gameSeconds
       << " s of game time): " << why << "\n";
  return false;
}

bool Monkey::Check() {
  Scene* scene = rt_.CurrentScene();
  if (!scene) return Fail("no scene");
  std::string what;
  if (const Object* bad = FirstBadPose(*scene, what)) return Fail(bad->Path() + " has the " + what);
  cameras_.Look(rt_);

  const size_t objects = scene->ObjectCount();
  const int half = figures_.frames < halfFrame_ ? 0 : 1;
  Figures::SceneFigures& seen = figures_.scenes[scene->Name()];
  seen.objects[half].Add(objects);
  if (objects > figures_.objectsMax) figures_.objectsMax = objects;
  if (objects > settings_.objectLimit)
    return Fail(scene->Name() + " holds " + std::to_string(objects) + " objects, more than " +
                std::to_string(settings_.objectLimit));

  if (figures_.frames % kSampleFrames == 0) {
    const size_t heap = LiveHeapBytes();
    seen.heap[half].Add(heap);
    seen.restSamples[half].emplace_back(objects, heap);
    if (heap > figures_.heapPeak) figures_.heapPeak = heap;
    if (figures_.frames >= kWarmUpFrames && figures_.heapStart == 0) {
      figures_.heapStart = heap;
      figures_.residentStart = ResidentBytes();
    }
    figures_.heapEnd = heap;
    figures_.residentEnd = ResidentBytes();
  }
  return true;
}

bool Monkey::Run() {
  // The runtime must load no scene once the monkey is gone (the program ends with it).
  rt_.AddHook(Phase::SceneOpened, [this](Runtime& rt) {
    if (rt.CurrentScene()) ++figures_.sceneLoads[rt.CurrentScene()->Name()];
    ++loads_;
  });
  if (rt_.CurrentScene()) ++figures_.sceneLoads[rt_.CurrentScene()->Name()];
  const long frames = std::lround(settings_.seconds / static_cast<double>(Runtime::kHeadlessFrame));
  halfFrame_ = frames / 2;
  figures_.heapStart = 0;
  bool ok = true;
  while (ok && figures_.frames < frames) {
    Act();
    const int loadsBefore = loads_;
    const bool home = rt_.CurrentScene() && rt_.CurrentScene()->Name() == settings_.home;
    rt_.Frame(Runtime::kHeadlessFrame);
    // The one widget a finger went down on or lifted from in a frame that ended the
    // stay at home is a way out (with several, which one it was is not known: taking
    // them all once made Resume a way out, and the pause menu all ways out).
    if (home && loads_ != loadsBefore && touchedForFrame_.size() == 1)
      sceneEnders_.insert(touchedForFrame_.front());
    touchedForFrame_.clear();
    ++figures_.frames;
    figures_.gameSeconds = static_cast<double>(figures_.frames) * Runtime::kHeadlessFrame;
    if (rt_.time.timeScale > 0) figures_.playingSeconds += Runtime::kHeadlessFrame;
    StepInput();
    ok = Check();
  }
  if (!ok) return false;
  if (cameras_.Frames() > 0) return Fail(cameras_.Summary());

  // Growth between the halves, scene by scene (the city holds more than the menu).
  for (const auto& [name, seen] : figures_.scenes) {
    auto above = [](size_t second, size_t first, double factor, size_t margin) {
      return static_cast<double>(second) >
             static_cast<double>(first) * factor + static_cast<double>(margin);
    };
    const Figures::Range* objects = seen.objects;
    const Figures::Range* heap = seen.heap;
    if (!objects[0].Seen() || !objects[1].Seen() || !heap[0].Seen() || !heap[1].Seen()) continue;
    char text[200];
    if (above(objects[1].max, objects[0].max, settings_.peakFactor, settings_.objectMargin)) {
      std::snprintf(text, sizeof text,
                    "%s: the objects grew from at most %zu in the first half of the run to %zu",
                    name.c_str(), objects[0].max, objects[1].max);
      return Fail(text);
    }
    // At rest: the least heap of each half among the samples holding at least as
    // many objects as both halves did at their emptiest.
    const size_t fullness = std::max(objects[0].min, objects[1].min);
    Figures::Range rest[2];
    for (int half = 0; half < 2; ++half) {
      for (const auto& [count, bytes] : seen.restSamples[half])
        if (count >= fullness) rest[half].Add(bytes);
    }
    if (rest[0].Seen() && rest[1].Seen() &&
        above(rest[1].min, rest[0].min, settings_.restFactor, settings_.heapRestMargin)) {
      std::snprintf(text, sizeof text,
                    "%s: the live heap at rest grew from %.2f MiB in the first half of the run "
                    "to %.2f MiB",
                    name.c_str(), MiB(rest[0].min), MiB(rest[1].min));
      return Fail(text);
    }
    if (above(heap[1].max, heap[0].max, settings_.peakFactor, settings_.heapPeakMargin)) {
      std::snprintf(text, sizeof text,
                    "%s: the live heap grew from at most %.1f MiB in the first half of the run "
                    "to %.1f MiB",
                    name.c_str(), MiB(heap[0].max), MiB(heap[1].max));
      return Fail(text);
    }
  }
  return true;
}

void Monkey::PrintFigures() const {
  const Figures& f = figures_;
  char line[256];
  std::snprintf(line, sizeof line,
                "monkey: %ld frames, %.1f s of game time (%.1f s of it not held by a dialog "
                "or the pause), seed %llu\n",
                f.frames, f.gameSeconds, f.playingSeconds,
                static_cast<unsigned long long>(settings_.seed));
  out_ << line;
  std::snprintf(line, sizeof line,
                "monkey: input: %ld taps on widgets, %ld touches, %ld drags, %ld keys, %ld "
                "advert outcomes\n",
                f.taps, f.touches, f.drags, f.keys, f.adverts);
  out_ << line;
  out_ << "monkey: " << cameras_.Summary() << "\n";
  out_ << "monkey: scenes started:";
  for (const auto& [name, count] : f.sceneLoads) out_ << " " << name << " " << count;
  out_ << "\n";
  for (const auto& [name, seen] : f.scenes) {
    auto range = [](const Figures::Range& r, bool heap) {
      char text[64];
      if (!r.Seen()) return std::string("-");
      if (heap) {
        std::snprintf(text, sizeof text, "%.1f..%.1f MiB", MiB(r.min), MiB(r.max));
      } else {
        std::snprintf(text, sizeof text, "%zu..%zu", r.min, r.max);
      }
      return std::string(text);
    };
    out_ << "monkey: " << name << ": objects " << range(seen.objects[0], false) << " then "
         << range(seen.objects[1], false) << "; live heap " << range(seen.heap[0], true) << " then "
         << range(seen.heap[1], true) << " (first half, then second)\n";
  }
  std::snprintf(line, sizeof line,
                "monkey: objects at most %zu; live heap %.1f MiB after the first minute, %.1f "
                "MiB at the end, %.1f MiB at most; resident %.1f MiB then %.1f MiB\n",
                f.objectsMax, MiB(f.heapStart), MiB(f.heapEnd), MiB(f.heapPeak),
                MiB(f.residentStart), MiB(f.residentEnd));
  out_ << line;
  if (const AudioSystem* audio = rt_.FindService<AudioSystem>()) {
    // What happened, as heard: clicks, shots, engines, explosions...
    std::vector<std::pair<int, std::string>> heard;
    for (const auto& [clip, count] : audio->PlayCounts()) heard.emplace_back(count, clip);
    std::sort(heard.rbegin(), heard.rend());
    out_ << "monkey: sounds started:";
    for (const auto& [count, clip] : heard) out_ << " " << clip << " " << count;
    out_ << "\n";
  }
}

}  // namespace bt
