/*
 * Turns button presses and trigger events into counts, kept per component or in statics shared by
 * the whole process, and registers the fields and statics by name.
 */
#include "content/demo/DemoComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/store/Prefs.h"

namespace bt {

void DemoCounter::OnSceneStart() {
  // The button is used unchecked because it is registered as Required; the label is a plain Field,
  // so OnPressed tests it first.
  button->AddListener([this] { OnPressed(); });
}

void DemoCounter::OnPressed() {
  ++Clicks;
  Prefs& prefs = Rt().Service<Prefs>();
  // The stored total carries on across runs while Clicks restarts at 0: with 7 stored, the first
  // press gives Clicks 1 and a total of 8.
  prefs.SetInt("DemoClicks", prefs.GetInt("DemoClicks") + 1);
  if (label) label->text = "Clicks: " + std::to_string(Clicks);
  if (auto* source = GetObject().GetComponent<AudioSource>()) source->PlayOneShot(clickSound);
}

void DemoTrigger::OnTriggerEnter(Collider& other) {
  ++entered;
  ++Entered;
  // A car's colliders sit on its children; the car is the object with the body.
  Object& root = other.GetObject().Root();
  LastEntered = root.Name();
}

void DemoTrigger::OnTriggerLeave(Collider&) {
  ++left;
  ++Left;
}

void RegisterDemoComponents() {
  ComponentRegistry::Instance().Register<DemoCounter>(
      {Required("button", &DemoCounter::button), Field("label", &DemoCounter::label),
       Field("clickSound", &DemoCounter::clickSound)});
  ComponentRegistry::Instance().Register<DemoTrigger>(
      {Field("entered", &DemoTrigger::entered), Field("left", &DemoTrigger::left)});
  auto& statics = StaticRegistry::Instance();
  statics.Register("DemoCounter.Clicks", &DemoCounter::Clicks);
  statics.Register("DemoTrigger.Entered", &DemoTrigger::Entered);
  statics.Register("DemoTrigger.Left", &DemoTrigger::Left);
  statics.Register("DemoTrigger.LastEntered", &DemoTrigger::LastEntered);
}

}  // namespace bt
