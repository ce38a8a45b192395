#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace bt {

// Points in the frame where engine modules take part (the frame itself is
// documented at Runtime::Frame).
enum class Phase {
  BeginFrame,    // input sources, advert results
  PhysicsStep,   // the physics world steps and reports contacts
  Pointer,       // pointer routing to widgets
  EndFrame,      // sound, drawing, the store's commit
  SceneOpened,   // a scene was loaded (before its creation steps)
  SceneClosing,  // the current scene is about to be destroyed
  Shutdown,      // the program is ending
};

// The running game: clocks, log, random numbers, the current scene and the
// scene list, the engine modules (as services) and the frame loop.
class Runtime {
 public:
  using Hook = std::function<void(Runtime&)>;
  using SceneLoader = std::function<bool(Scene& scene, const std::string& name)>;

  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Time time;
  Log log;
  Random random;

  // --- Engine modules ---
  template <class T>
  T& Provide(std::unique_ptr<T> service);
  template <class T>
  T* FindService() const;
  template <class T>
  T& Service() const;

  void AddHook(Phase phase, Hook hook);
  void RunHooks(Phase phase);

  // --- Scenes ---
  // Scene names in build order; the index of a name is its scene index.
  void SetSceneList(std::vector<std::string> names) { sceneNames_ = std::move(names); }
  const std::vector<std::string>& SceneList() const { return sceneNames_; }
  void SetSceneLoader(SceneLoader loader) { loader_ = std::move(loader); }
  // Requests: the load takes effect at the end of the current frame.
  void LoadScene(std::string_view name);
  void LoadScene(int index);
  // Loads at once and runs the creation and scene-start steps; false (with a
  // logged message) when the scene is unknown or its file is bad.
  bool LoadSceneNow(std::string_view name);
  // An empty scene for tests and tools; its steps start at the first frame.
  Scene& NewEmptyScene(std::string name = "Empty");
  Scene* CurrentScene() const { return scene_.get(); }
  Scene& CurrentSceneRef() const { return *scene_; }
  int CurrentSceneIndex() const;
  bool HasPendingLoad() const { return !pendingLoad_.empty(); }

  // --- Application services ---
  int QualityLevel() const { return qualityLevel_; }
  void SetQualityLevel(int level);
  static constexpr int kQualityLevels = 3;

  // --- Frame ---
  // One frame of `unscaledSeconds`:
  //  1. clocks (clamped to maxDeltaTime, scaled by the time scale)
  //  2. BeginFrame hooks, then scene starts due
  //  3. physics steps of fixedDeltaTime game time while the accumulator allows
  //     (none at time scale 0): each runs the physics step of the components,
  //     then the PhysicsStep hooks (world step, trigger and contact reports)
  //  4. Pointer hooks (widget events), scene starts due
  //  5. the frame step, delayed removals, the IK pass, the after-frame step
  //  6. EndFrame hooks (sound, drawing, store commit)
  //  7. a requested scene load
  void Frame(float unscaledSeconds);
  static constexpr float kHeadlessFrame = 1.0f / 60.0f;
  static constexpr int kMaxPhysicsStepsPerFrame = 20;

 private:
  struct ServiceHolder {
    virtual ~ServiceHolder() = default;
  };
  template <class T>
  struct Holder : ServiceHolder {
    explicit Holder(std::unique_ptr<T> s) : service(std::move(s)) {}
    std::unique_ptr<T> service;
  };
  static size_t NextServiceId();
  template <class T>
  static size_t ServiceId() {
    static const size_t id = NextServiceId();
    return id;
  }

  void ReplaceScene(std::unique_ptr<Scene> next);

  std::vector<void*> services_;
  std::vector<std::unique_ptr<ServiceHolder>> owned_;
  std::vector<std::vector<Hook>> hooks_;
  std::vector<std::string> sceneNames_;
  SceneLoader loader_;
  std::unique_ptr<Scene> scene_;
  std::string pendingLoad_;
  int qualityLevel_ = 2;
};

template <class T>
T& Runtime::Provide(std::unique_ptr<T> service) {
  size_t id = ServiceId<T>();
  if (services_.size() <= id) services_.resize(id + 1, nullptr);
  T& ref = *service;
  services_[id] = &ref;
  owned_.push_back(std::make_unique<Holder<T>>(std::move(service)));
  return ref;
}

template <class T>
T* Runtime::FindService() const {
  size_t id = ServiceId<T>();
  return id < services_.size() ? static_cast<T*>(services_[id]) : nullptr;
}

template <class T>
T& Runtime::Service() const {
  T* s = FindService<T>();
  if (!s) std::abort();  // a module the game needs was not set up: a programming error
  return *s;
}

}  // namespace bt
