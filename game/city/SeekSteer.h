#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace bt {

// Drives an AI car along a route of waypoints and stops it for what is in its way.
class SeekSteer : public Component {
 public:
  static constexpr const char* kTypeName = "SeekSteer";

  bool Drive = false;     // the driver is working
  bool CanDrive = false;  // the car may move
  // What is in the car's way: [0] the player's vehicle area, [1] the player,
  // [2] a player car, [3] another AI car.
  std::vector<bool> InArea = std::vector<bool>(4, false);
};

}  // namespace bt
