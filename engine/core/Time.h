#pragma once

namespace bt {

// Frame and physics-step clocks. Plain data: the runtime writes, everyone reads.
struct Time {
  // Game time of this frame: unscaled frame time × time scale. Inside a physics
  // step this reads as the physics step length instead.
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  // Physics steps advance this much game time each.
  float fixedDeltaTime = 0.02f;
  // The physics step length not multiplied by the time scale.
  float fixedUnscaledDeltaTime = 0.02f;
  // Longest unscaled frame that counts (a stall does not turn into a leap).
  float maxDeltaTime = 1.0f / 3.0f;
  double time = 0;
  double unscaledTime = 0;
  long frameCount = 0;
  // Frames per second the window should aim for; -1 = as fast as it can.
  int targetFrameRate = -1;
  bool inPhysicsStep = false;
  // Game time left over for the next physics step.
  float physicsAccumulator = 0;

  float DeltaTime() const { return inPhysicsStep ? fixedDeltaTime : deltaTime; }
};

}  // namespace bt
