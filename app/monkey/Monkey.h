#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/CameraWatch.h"
#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace bt {

class Object;
class Runtime;
class Scene;

// The soak test's player: plays the running game headless with random input (taps on
// the widgets it can see, touches and drags anywhere, keys, advert outcomes) for a
// stretch of game time, and watches it every frame: every pose a finite number, the
// scene's objects within bounds, the heap flat, no camera in a wall. `blocktown --headless --monkey
// SECONDS`.
class Monkey {
 public:
  struct Settings {
    double seconds = 600;  // game time to play, frames of 1/60 s (the clock a held game keeps)
    uint64_t seed = 1;
    // The scene the monkey means to play in: the widgets that have taken it out of
    // there (a restart too) are pressed rarely, so that a stay there lasts a while.
    std::string home;
    // More objects than this in a scene at once: a leak of objects, the run stops.
    size_t objectLimit = 20000;
    // Growth allowed from the first half of the run to the second, scene by scene. The
    // most objects and the most live heap at once may grow by peakFactor and a margin
    // (a busier stretch of play); the least live heap, the scene at rest, by restFactor
    // and a margin: a leak lifts it, however the play went.
    double peakFactor = 1.25;
    size_t objectMargin = 100;
    size_t heapPeakMargin = size_t{8} << 20;
    double restFactor = 1.05;
    size_t heapRestMargin = size_t{512} << 10;
  };

  // What the run did and saw.
  struct Figures {
    long frames = 0;
    double gameSeconds = 0;     // frames × 1/60 s
    double playingSeconds = 0;  // of those, with the time scale above 0
    long taps = 0, touches = 0, drags = 0, keys = 0, adverts = 0;
    std::map<std::string, int> sceneLoads;
    // Per scene: objects and live heap bytes, min and max, in each half of the run.
    struct Range {
      size_t min = SIZE_MAX, max = 0;
      void Add(size_t v);
      bool Seen() const { return max >= min; }
    };
    struct SceneFigures {
      Range objects[2];
      Range heap[2];
      // Each heap sample with the objects alive then, to weigh the scene at rest
      // at the same fullness in both halves (a city just loaded holds no traffic yet).
      std::vector<std::pair<size_t, size_t>> restSamples[2];  // objects, heap bytes
    };
    std::map<std::string, SceneFigures> scenes;
    size_t heapStart = 0, heapEnd = 0, heapPeak = 0;  // live heap bytes
    size_t residentStart = 0, residentEnd = 0;        // resident memory bytes
    size_t objectsMax = 0;
  };

  Monkey(Runtime& rt, const Settings& settings, std::ostream& out);

  // Plays from the current scene; false when a check failed (said on `out`). The
  // runtime must load no scene after the monkey is gone.
  bool Run();
  const Figures& Results() const { return figures_; }
  void PrintFigures() const;

  // The first object whose pose (local or world position, rotation or scale) is
  // not finite, with what is wrong; nullptr when every pose is sound.
  static const Object* FirstBadPose(const Scene& scene, std::string& what);
  // Bytes the program has allocated and not freed: what the sanitizer's allocator
  // counts, or malloc's own count.
  static size_t LiveHeapBytes();
  static size_t ResidentBytes();

 private:
  // A finger on the screen: from `from` to `to` over its frames (a tap stays put).
  struct Finger {
    int id;
    Vec2 from, to;
    int frames;
    int age = 0;
    std::string widget;  // the path of the widget it went down on, if any
  };
  struct HeldKey {
    Key key;
    int frames;
  };

  void Act();
  void StepInput();
  bool Check();
  bool Fail(const std::string& why);
  bool FindTapTarget(Vec2& at, std::string& widget);
  Vec2 RandomPoint();
  bool Shuns(Vec2 at);
  int Uniform(int lo, int hi);  // [lo, hi]
  int FreeFinger();

  Runtime& rt_;
  Settings settings_;
  std::ostream& out_;
  std::mt19937_64 random_;
  Figures figures_;
  std::vector<Finger> fingers_;
  std::vector<HeldKey> keys_;
  // Widgets a finger went down on or lifted from for the coming frame, and those that
  // have ended a stay at home.
  std::vector<std::string> touchedForFrame_;
  std::set<std::string> sceneEnders_;
  CameraWatch cameras_;
  int loads_ = 0;
  long halfFrame_ = 0;
};

}  // namespace bt
