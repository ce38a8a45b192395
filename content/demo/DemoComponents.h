#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace bt {

// The demo scene's one piece of behaviour: counts presses of a button, shows the
// count on a label, keeps the running total in the store and clicks audibly.
class DemoCounter : public Component {
 public:
  static constexpr const char* kTypeName = "DemoCounter";

  Ref<Button> button;
  Ref<Label> label;
  AudioClip clickSound;

  // Presses since the program started.
  static inline int Clicks = 0;

  void OnSceneStart() override;

 private:
  void OnPressed();
};

// Counts what drives into its trigger, for the physics demo.
class DemoTrigger : public Component {
 public:
  static constexpr const char* kTypeName = "DemoTrigger";

  // What entered and left this trigger.
  int entered = 0;
  int left = 0;

  // Objects that entered any demo trigger since the program started.
  static inline int Entered = 0;
  static inline int Left = 0;
  // The name of the object that entered last.
  static inline std::string LastEntered;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerLeave(Collider& other) override;
};

void RegisterDemoComponents();

}  // namespace bt
