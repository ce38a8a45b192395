#pragma once

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"

namespace bt {

class Button;
class Label;
class Object;
class Scene;

namespace demo {

// Small helpers to build scenes in code for the window tests and the demo tool.
Object& Mesh(Scene& scene, const std::string& name, const std::string& mesh,
             const std::string& material, Vec3 position, Vec3 size, Object* parent = nullptr,
             Vec3 euler = {});
Object& Sun(Scene& scene, Vec3 euler = {50, 30, 0});
Object& CameraAt(Scene& scene, Vec3 position, Vec3 lookAt, float fieldOfView = 60);

// A canvas with the 1280×720 reference layout.
Object& Canvas(Scene& scene);
// A widget anchored at the canvas's top-left: position and size in canvas units.
Object& WidgetAt(Scene& scene, Object& parent, const std::string& name, Vec2 topLeft, Vec2 size);
Label& AddLabel(Object& widget, const std::string& text, float fontSize, Color color,
                const std::string& alignment = "MiddleCenter", bool shadow = false);
Button& AddButton(Scene& scene, Object& parent, const std::string& name, Vec2 topLeft, Vec2 size,
                  Color color, const std::string& caption, Color captionColor);

// The demo: a street with buildings, a red car with wheels, the mission marker,
// the guidance arrow, a smoking wreck and a HUD with a label and a button.
void BuildStreetDemo(Scene& scene);

}  // namespace demo
}  // namespace bt
