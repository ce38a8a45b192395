#pragma once

#include <string>

#include "engine/core/Math.h"

namespace bt {

class Runtime;
class Object;

// What the scenario runner asks of the input and widget modules, in one place.
namespace bridge {

// Centre of the widget or screen picture on the object, in screen pixels.
bool WidgetCentre(Runtime& rt, Object& object, Vec2& centre);
// Text of the label on the object (or the first label below it).
bool LabelText(Object& object, std::string& text);

void PointerDown(Runtime& rt, Vec2 position);
void PointerUp(Runtime& rt, Vec2 position);
enum class TouchStep { Begin, Move, End };
void Touch(Runtime& rt, int id, TouchStep step, Vec2 position);
// False when the key name is unknown.
bool Key(Runtime& rt, const std::string& name, bool down);
void HoldAxis(Runtime& rt, const std::string& axis, float value);

// Scripted adverts; false when the runtime has no scripted advert service.
bool AdsReady(Runtime& rt, bool ready);
bool AdsNext(Runtime& rt, const std::string& outcome);

bool PrefsInt(Runtime& rt, const std::string& key, int& value);
bool PrefsFloat(Runtime& rt, const std::string& key, float& value);

}  // namespace bridge
}  // namespace bt
