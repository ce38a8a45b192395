#pragma once

#include "engine/core/Component.h"

namespace bt {

// Steers a traffic car along its waypoint route.
class SeekSteer : public Component {
 public:
  static constexpr const char* kTypeName = "SeekSteer";

  bool Drive = false;  // the driver is working
};

}  // namespace bt
