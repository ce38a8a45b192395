#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace bt {

class Runtime;
class Object;

// What the scenario runner asks of the engine's modules and devices, in one place.
namespace bridge {

// --- Widgets and input ---

// Centre of the widget or screen picture on the object, in screen pixels.
bool WidgetCentre(Runtime& rt, Object& object, Vec2& centre);
// Text of the label on the object (or the first label below it).
bool LabelText(Object& object, std::string& text);

// The finger of `tap`, `hold` and `release` when no other is named.
inline constexpr int kTapFinger = 10;
// A finger touches down / lifts at a position in screen pixels.
void FingerDown(Runtime& rt, int finger, Vec2 position);
void FingerUp(Runtime& rt, int finger, Vec2 position);
enum class TouchStep { Begin, Move, End, Cancel };
void Touch(Runtime& rt, int id, TouchStep step, Vec2 position);
// The mouse's left button goes down or up, or the mouse moves.
enum class MouseStep { Down, Up, Move };
void Mouse(Runtime& rt, MouseStep step, Vec2 position);
// False when the key name is unknown.
bool Key(Runtime& rt, const std::string& name, bool down);
void HoldAxis(Runtime& rt, const std::string& axis, float value);
// A game controller's stick on a standard axis.
void ControllerAxis(Runtime& rt, const std::string& axis, float value);

// --- Adverts (scripted service only; false when the runtime has another) ---
bool AdsReady(Runtime& rt, bool ready);
bool AdsNext(Runtime& rt, const std::string& outcome);
// Placements of the adverts the game asked to show, in order ("" is the default
// placement); nullptr when the runtime has no scripted advert service.
const std::vector<std::string>* AdsShown(Runtime& rt);

// --- Browser (headless only) ---
// Addresses the game gave the browser, in order; nullptr when it is not the headless one.
const std::vector<std::string>* BrowserOpened(Runtime& rt);

// --- Store (false when the runtime has none) ---
bool PrefsInt(Runtime& rt, const std::string& key, int& value);
bool PrefsFloat(Runtime& rt, const std::string& key, float& value);
bool SetPrefsInt(Runtime& rt, const std::string& key, int value);
bool SetPrefsFloat(Runtime& rt, const std::string& key, float value);

// --- Sound (false when the runtime has no sound module) ---
// How often each clip has started since the program began, by name.
bool SoundStarts(Runtime& rt, std::map<std::string, int>& starts);
// The clip library has a clip of that name.
bool ClipKnown(Runtime& rt, const std::string& clip);
bool ListenerPaused(Runtime& rt, bool& paused);

// --- Touch kit ---
// The sensitivity of the touch kit's controller "Touchpad".
float TouchpadSensitivity(Runtime& rt);

}  // namespace bridge
}  // namespace bt
