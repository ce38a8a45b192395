#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace bt {

// Readable test names and messages for table cases.
inline void PrintTo(Vec3 v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

}  // namespace bt

namespace bt::test {

// Near-equality for poses: float error of a few chained rotations stays far below.
constexpr float kPoseTolerance = 1e-4f;

inline ::testing::AssertionResult Near(Vec3 a, Vec3 b, float tolerance = kPoseTolerance) {
  if (Distance(a, b) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

// Same rotation (q and -q are the same turn), compared by where it sends the axes:
// the angle between two nearly equal quaternions is too coarse in float.
inline ::testing::AssertionResult SameRotation(Quat a, Quat b, float degrees = 0.02f) {
  float worst = 0;
  for (Vec3 axis : {Vec3::Forward(), Vec3::Up(), Vec3::Right()})
    worst = std::max(worst, Distance(a * axis, b * axis));
  if (worst <= degrees * kDeg2Rad) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "rotations differ by about " << worst * kRad2Deg << " degrees";
}

// Steps written down in the order they ran, as "label.step".
using EventLog = std::vector<std::string>;

// Where the next recorder writes: set before AddComponent, because in a started
// scene the creation step runs inside AddComponent.
inline EventLog* nextLog = nullptr;
inline std::string nextLabel;

// Records every game step it gets. Subclasses change the priority or the label.
struct Recorder : Component {
  static constexpr const char* kTypeName = "Recorder";
  EventLog* log = nextLog;
  std::string label = nextLabel;

  void Note(const std::string& step) {
    if (log) log->push_back(label + "." + step);
  }
  void OnCreate() override { Note("create"); }
  void OnSceneStart() override { Note("start"); }
  void OnPhysicsStep() override { Note("physics"); }
  void OnFrame() override { Note("frame"); }
  void OnIKPass(int) override { Note("ik"); }
  void OnAfterFrame() override { Note("after"); }
};

// Records its creation, scene start and frames only.
struct Lifecycle : Component {
  static constexpr const char* kTypeName = "Lifecycle";
  EventLog* log = nextLog;
  std::string label = nextLabel;

  void Note(const std::string& step) {
    if (log) log->push_back(label + "." + step);
  }
  void OnCreate() override { Note("create"); }
  void OnSceneStart() override { Note("start"); }
  void OnFrame() override { Note("frame"); }
};

// Adds a recorder to a new object of the current scene.
template <class T = Recorder>
T* AddRecorder(Scene& scene, const std::string& label, EventLog& log, Object* parent = nullptr) {
  Object& o = scene.CreateObject(label, parent);
  nextLog = &log;
  nextLabel = label;
  T* r = o.AddComponent<T>();
  nextLog = nullptr;
  nextLabel.clear();
  return r;
}

// The entries of `log` that end in ".step", in order.
inline EventLog Only(const EventLog& log, const std::string& step) {
  EventLog out;
  std::string suffix = "." + step;
  for (const std::string& e : log) {
    if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(e);
  }
  return out;
}

}  // namespace bt::test
