/*
 * Runs the game one frame at a time and owns what outlives a scene. Frame advances the clocks,
 * then alternates hooks registered by the engine modules with the steps of the current scene.
 * Scene changes asked for through LoadScene wait in pendingLoad_ until the frame's end, where
 * LoadSceneNow builds the new scene and ReplaceScene swaps it in.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cstdlib>

namespace bt {

namespace {
// Sizes the hook table, so Shutdown must stay the last enumerator.
constexpr size_t kPhaseCount = static_cast<size_t>(Phase::Shutdown) + 1;
}

size_t Runtime::NextServiceId() {
  static size_t next = 0;
  return next++;
}

Runtime::Runtime() : hooks_(kPhaseCount) {}

Runtime::~Runtime() {
  RunHooks(Phase::Shutdown);
  // The scene goes before the modules, so components can still reach services in OnRemove.
  if (scene_) {
    RunHooks(Phase::SceneClosing);
    scene_.reset();
  }
  // Modules go in reverse order of provision: later ones may use earlier ones.
  while (!owned_.empty()) owned_.pop_back();
}

void Runtime::AddHook(Phase phase, Hook hook) {
  hooks_[static_cast<size_t>(phase)].push_back(std::move(hook));
}

void Runtime::RunHooks(Phase phase) {
  auto& list = hooks_[static_cast<size_t>(phase)];
  for (size_t i = 0; i < list.size(); ++i) list[i](*this);
}

// A later request in the same frame replaces an earlier one; the name is checked when the load
// runs.
void Runtime::LoadScene(std::string_view name) {
  pendingLoad_ = std::string(name);
}

void Runtime::LoadScene(int index) {
  if (index < 0 || index >= static_cast<int>(sceneNames_.size())) {
    log.Error("no scene with index " + std::to_string(index));
    return;
  }
  pendingLoad_ = sceneNames_[index];
}

int Runtime::CurrentSceneIndex() const {
  if (!scene_) return -1;
  auto it = std::find(sceneNames_.begin(), sceneNames_.end(), scene_->Name());
  return it == sceneNames_.end() ? -1 : static_cast<int>(it - sceneNames_.begin());
}

void Runtime::ReplaceScene(std::unique_ptr<Scene> next) {
  if (scene_) {
    RunHooks(Phase::SceneClosing);
    scene_.reset();
  }
  scene_ = std::move(next);
  // Physics time left over from the old scene must not trigger steps in the new one.
  time.physicsAccumulator = 0;
  RunHooks(Phase::SceneOpened);
}

bool Runtime::LoadSceneNow(std::string_view name) {
  std::string sceneName(name);
  if (!loader_) {
    log.Error("cannot load scene \"" + sceneName + "\": no scene loader");
    return false;
  }
  if (std::find(sceneNames_.begin(), sceneNames_.end(), sceneName) == sceneNames_.end()) {
    log.Error("unknown scene \"" + sceneName + "\"");
    return false;
  }
  // Load into a fresh scene first: a bad file leaves the current scene playing.
  auto next = std::make_unique<Scene>(*this, sceneName);
  if (!loader_(*next, sceneName)) return false;
  ReplaceScene(std::move(next));
  scene_->Start();
  return true;
}

Scene& Runtime::NewEmptyScene(std::string name) {
  ReplaceScene(std::make_unique<Scene>(*this, std::move(name)));
  return *scene_;
}

void Runtime::SetQualityLevel(int level) {
  qualityLevel_ = std::clamp(level, 0, kQualityLevels - 1);
}

void Runtime::Frame(float unscaledSeconds) {
  time.unscaledDeltaTime = std::clamp(unscaledSeconds, 0.0f, time.maxDeltaTime);
  time.deltaTime = time.unscaledDeltaTime * time.timeScale;
  time.unscaledTime += time.unscaledDeltaTime;
  time.time += time.deltaTime;
  ++time.frameCount;

  RunHooks(Phase::BeginFrame);
  Scene* scene = scene_.get();
  if (scene) {
    if (!scene->Started()) scene->Start();
    scene->RunPendingStarts();

    if (time.timeScale > 0) {
      time.physicsAccumulator += time.deltaTime;
      // Inside a physics step deltaTime reads as the step length (see Time).
      const float frameDelta = time.deltaTime;
      int steps = 0;
      // A small tolerance keeps 1/60 s frames from drifting a step late.
      while (time.physicsAccumulator + 1e-6f >= time.fixedDeltaTime &&
             steps < kMaxPhysicsStepsPerFrame) {
        // The remainder carries over: with steps of 0.02 s, a 0.05 s frame runs two and leaves
        // 0.01 s.
        time.physicsAccumulator -= time.fixedDeltaTime;
        ++steps;
        time.inPhysicsStep = true;
        time.deltaTime = time.fixedDeltaTime;
        scene->RunPhysicsStep();
        RunHooks(Phase::PhysicsStep);
        scene->FlushRemovals();
        time.inPhysicsStep = false;
        time.deltaTime = frameDelta;
      }
      // Drops the backlog at the cap, so one slow frame does not burden the next ones with
      // catch-up steps.
      if (steps == kMaxPhysicsStepsPerFrame) time.physicsAccumulator = 0;
    }

    RunHooks(Phase::Pointer);
    scene->FlushRemovals();
    scene->RunPendingStarts();
    scene->RunFrame();
    // Uses scaled time, so delayed removals stand still at time scale 0.
    scene->UpdateTimers(time.deltaTime);
    scene->RunIKPass();
    scene->RunAfterFrame();
  }
  RunHooks(Phase::EndFrame);

  if (!pendingLoad_.empty()) {
    std::string name;
    // Emptied before loading, so a request made by the new scene's start steps survives for the
    // next frame, and a failed load is not retried.
    name.swap(pendingLoad_);
    LoadSceneNow(name);
  }
}

}  // namespace bt
