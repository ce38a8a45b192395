/*
 * Counts presses of a button in a static counter and in the preferences, then updates an optional
 * label and plays a sound.
 */
#include "app/demo/DemoCounter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/store/Prefs.h"

namespace bt {

void DemoCounter::OnSceneStart() {
  // No null check here, unlike label: button is registered as Required.
  button->AddListener([this] { OnPressed(); });
}

void DemoCounter::OnPressed() {
  ++Clicks;
  Prefs& prefs = Rt().Service<Prefs>();
  // Counted apart from Clicks: with 5 stored and Clicks at 0, a press stores 6 but shows "Clicks:
  // 1".
  prefs.SetInt("DemoClicks", prefs.GetInt("DemoClicks") + 1);
  if (label) label->text = "Clicks: " + std::to_string(Clicks);
  if (auto* source = GetObject().GetComponent<AudioSource>()) source->PlayOneShot(clickSound);
}

void RegisterDemoComponents() {
  ComponentRegistry::Instance().Register<DemoCounter>({Required("button", &DemoCounter::button),
                                                       Field("label", &DemoCounter::label),
                                                       Field("clickSound", &DemoCounter::clickSound)});
  StaticRegistry::Instance().Register("DemoCounter.Clicks", &DemoCounter::Clicks);
}

}  // namespace bt
