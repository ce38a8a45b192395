#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bt {

class Collider;
class Label;

// The logic the gun store's and the garage's entrances share: a player on foot
// who walks in is moved inside and the interior's contents are switched on; a
// player who drives in is told to get out of the car first.
class StoreEntrance : public Component {
 public:
  // Records the enter point and switches the contents off.
  void OnSceneStart() override;
  // Someone walked or drove into the entrance.
  void OnTriggerEnter(Collider& other) override;
  // Runs the get-out-of-the-car message down.
  void OnFrame() override;

  // What tells the twins apart: their shared members, their message and the
  // order of the steps on entering on foot.
  struct Twin {
    Vec3* enterPointV3;
    float* textTime;  // seconds
    bool* entered;
    bool* showText;
    const char* message;
    bool contentsFirst;  // switch the contents on before letting the player in
  };
  // The scene parts an entrance works on (its wired fields).
  struct Parts {
    Object* player;
    Object* contents;
    Object* enterPoint;
    Label* text;
  };

 protected:
  virtual const Twin& Table() const = 0;
  virtual Parts Wired() const = 0;
};

}  // namespace bt
