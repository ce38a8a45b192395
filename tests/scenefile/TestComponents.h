#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace bt::test {

// A field of every plain kind.
struct Gadget : Component {
  static constexpr const char* kTypeName = "TestGadget";
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label = "default";
  Vec2 offset;
  Vec3 size;
  Color tint;
  AudioClip clip;
  Texture picture;
  Ref<Object> target;
  std::vector<float> weights;
  std::vector<std::string> names;
  std::vector<Vec3> points;
};

// A class named by its base in reference fields.
struct Probe : Component {
  static constexpr const char* kTypeName = "TestProbe";
};
struct DerivedProbe : Probe {
  static constexpr const char* kTypeName = "TestDerivedProbe";
  int level = 0;
};

// Wiring: a required reference, component references, lists of references. Its
// creation step notes what it saw, to show fields are set before it runs.
struct Wiring : Component {
  static constexpr const char* kTypeName = "TestWiring";
  Ref<Object> player;
  Ref<Gadget> gadget;
  Ref<Probe> probe;
  std::vector<Ref<Object>> route;
  std::vector<Ref<Gadget>> gadgets;

  int creations = 0;
  bool sawPlayerAtCreation = false;
  void OnCreate() override {
    ++creations;
    sawPlayerAtCreation = static_cast<bool>(player);
  }
};

// Names from a catalogue ("test-colour": Red, Green, Blue, and what the file
// declares), and a reference that must lead away from its own object.
struct Named : Component {
  static constexpr const char* kTypeName = "TestNamed";
  std::string colour = "Red";
  std::vector<std::string> colours;
  std::string declares;
  Ref<Object> follow;
};

void RegisterTestComponents();

}  // namespace bt::test
