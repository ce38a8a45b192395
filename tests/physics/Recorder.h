#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace bt {

// Writes down every trigger and collision notification its object hears, in
// order, by the other collider's object: "enter Zone", "leave Zone", "hit Ground".
// The physics and the kits' tests listen with it.
struct Recorder : Component {
  static constexpr const char* kTypeName = "Recorder";
  std::vector<std::string> heard;
  std::vector<Collision> collisions;
  void OnTriggerEnter(Collider& other) override {
    heard.push_back("enter " + other.GetObject().Name());
  }
  void OnTriggerLeave(Collider& other) override {
    heard.push_back("leave " + other.GetObject().Name());
  }
  void OnCollision(const Collision& c) override {
    heard.push_back("hit " + c.colliderObject->Name());
    collisions.push_back(c);
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (const std::string& h : heard) n += h == what;
    return n;
  }
};

}  // namespace bt
