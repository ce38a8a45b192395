/*
 * Builds scenes in code, from single objects up to a whole street with a HUD. The small helpers
 * each create an object, place it and attach its components, then return a reference so that the
 * caller can adjust it or hang children on it. BuildStreetDemo strings them together: light and
 * camera first, then the world's meshes, the particle emitters and the canvas with its widgets.
 * Parents are created before their children, because a child takes its parent at creation.
 */
#include "tests/desktop/DemoScene.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Widget.h"

namespace bt::demo {

// With a parent, position and angles are local to it; without one they are in world space. The
// size goes only to this object's own scale, which children do not inherit, so a child's offset is
// given in plain units and not in fractions of the parent's size.
Object& Mesh(Scene& scene, const std::string& name, const std::string& mesh,
             const std::string& material, Vec3 position, Vec3 size, Object* parent, Vec3 euler) {
  Object& o = scene.CreateObject(name, parent);
  if (parent) {
    o.SetLocalPosition(position);
    o.SetLocalEulerAngles(euler);
  } else {
    o.SetPosition(position);
    o.SetEulerAngles(euler);
  }
  o.SetScale(size);
  auto* r = o.AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->material = material;
  return o;
}

Object& Sun(Scene& scene, Vec3 euler) {
  Object& o = scene.CreateObject("Sun");
  o.SetEulerAngles(euler);
  o.AddComponent<Light>();
  return o;
}

Object& CameraAt(Scene& scene, Vec3 position, Vec3 lookAt, float fieldOfView) {
  Object& o = scene.CreateObject("Main Camera");
  o.SetTag("MainCamera");
  o.SetPosition(position);
  // Needs the position set first, since the facing direction runs from the object to the target.
  o.LookAt(lookAt);
  auto* cam = o.AddComponent<Camera>();
  cam->fieldOfView = fieldOfView;
  return o;
}

Object& Canvas(Scene& scene) {
  Object& o = scene.CreateObject("Canvas");
  // The qualifier is needed: inside this namespace the plain name finds the function, not the
  // component.
  o.AddComponent<bt::Canvas>();
  return o;
}

// Both anchors and the pivot sit at the parent's top-left corner, so topLeft is the offset between
// the two corners and the size does not stretch with the parent. Nested offsets add up: the AK
// picture at {8, 4} in a box at {1040, 16} lands at {1048, 20}.
Object& WidgetAt(Scene& scene, Object& parent, const std::string& name, Vec2 topLeft, Vec2 size) {
  Object& o = scene.CreateObject(name, &parent);
  auto* w = o.AddComponent<Widget>();
  w->anchorMin = w->anchorMax = {0, 0};
  w->pivot = {0, 0};
  w->anchoredPosition = topLeft;
  w->size = size;
  return o;
}

Label& AddLabel(Object& widget, const std::string& text, float fontSize, Color color,
                const std::string& alignment, bool shadow) {
  auto* l = widget.AddComponent<Label>();
  l->text = text;
  l->fontSize = fontSize;
  l->color = color;
  l->alignment = alignment;
  l->shadow = shadow;
  return *l;
}

// Makes two objects: the button and a child of the same size that carries the caption, centred by
// the label's default alignment. The font is half the button's height, so a height of 70 gives 35.
Button& AddButton(Scene& scene, Object& parent, const std::string& name, Vec2 topLeft, Vec2 size,
                  Color color, const std::string& caption, Color captionColor) {
  Object& o = WidgetAt(scene, parent, name, topLeft, size);
  auto* b = o.AddComponent<Button>();
  b->color = color;
  Object& text = WidgetAt(scene, o, name + "Text", {0, 0}, size);
  AddLabel(text, caption, size.y * 0.5f, captionColor);
  return *b;
}

void BuildStreetDemo(Scene& scene) {
  Sun(scene, {45, 35, 0});
  CameraAt(scene, {-5.5f, 3.2f, -5.5f}, {2, 1, 5}, 60);

  Mesh(scene, "Ground", "Plane", "Grass", {0, 0, 0}, {400, 1, 400});
  Mesh(scene, "Road", "Box", "Road", {0, 0.05f, 40}, {10, 0.1f, 140});
  // Centred 0.01 above the road's box of equal height, so its top lies just over the road's
  // surface and the two do not share a plane.
  Mesh(scene, "Crossing", "Box", "RoadCrossing", {0, 0.06f, 12}, {10, 0.1f, 4});
  // The road ends at x = ±5, and a width of 5 around ±7.5 spans 5 to 10, so each pavement meets
  // its edge.
  Mesh(scene, "Pavement L", "Box", "Pavement", {-7.5f, 0.12f, 40}, {5, 0.24f, 140});
  Mesh(scene, "Pavement R", "Box", "Pavement", {7.5f, 0.12f, 40}, {5, 0.24f, 140});
  const char* facades[] = {"Building", "BuildingBrick", "BuildingGrey", "BuildingBlue", "Shop"};
  for (int i = 0; i < 6; ++i) {
    float z = 6.0f + static_cast<float>(i) * 16.0f;
    // Varies the heights without randomness, so each build gives the same street: 10, 28, 22, 16,
    // 10, 28 for i from 0 to 5. Houses are 14 deep and 16 apart, which leaves gaps of 2.
    float h = 10.0f + static_cast<float>((i * 7) % 4) * 6.0f;
    Mesh(scene, "House L" + std::to_string(i), "Box", facades[i % 5], {-17, h * 0.5f, z},
         {14, h, 14});
    // Four taller than the house opposite, so the centre rises by two to keep the base at y = 0.
    // The facade index is shifted by two so that facing houses differ.
    Mesh(scene, "House R" + std::to_string(i), "Box", facades[(i + 2) % 5], {17, h * 0.5f + 2, z},
         {14, h + 4, 14});
  }
  Mesh(scene, "Mountain", "Cone", "Rock", {-60, 30, 220}, {160, 60, 120});
  Mesh(scene, "Ramp", "Ramp", "Hazard", {3, 0.6f, 24}, {4, 1, 6});

  // The player's red car: a body, a cabin and four wheels on their axles.
  Object& car = Mesh(scene, "Car", "Box", "CarRed", {1.8f, 0.75f, 3}, {1.8f, 0.7f, 4.2f});
  Mesh(scene, "Cabin", "Box", "Glass", {0, 0.6f, -0.3f}, {1.6f, 0.55f, 2.2f}, &car);
  // Even numbers are on the left and the first two at the front: front left, front right, rear
  // left, rear right. Each wheel is turned 30 degrees further than the one before.
  for (int i = 0; i < 4; ++i) {
    float x = i % 2 == 0 ? -0.95f : 0.95f;
    float z = i < 2 ? 1.35f : -1.35f;
    Mesh(scene, "Wheel" + std::to_string(i), "Wheel", "Tyre", {x, -0.35f, z}, {0.3f, 0.75f, 0.75f},
         &car, {30.0f * static_cast<float>(i), 0, 0});
  }
  Mesh(scene, "MissionPoint", "Capsule", "Marker", {-3.5f, 1.1f, 8}, {1.4f, 2.2f, 1.4f});
  // The guidance arrow floats over the car, tipped towards the camera.
  Mesh(scene, "Arrow", "Arrow", "ArrowYellow", {1.8f, 2.6f, 3}, {0.9f, 0.15f, 1.4f}, nullptr,
       {-30, 20, 0});
  Mesh(scene, "Lamp", "Cylinder", "Metal", {-5.5f, 2.5f, 14}, {0.15f, 5, 0.15f});
  Mesh(scene, "Lamp Light", "Sphere", "Lamp", {-5.5f, 5.1f, 14}, {0.5f, 0.5f, 0.5f});

  // A burnt-out wreck on fire down the street.
  Object& wreck =
      Mesh(scene, "Wreck", "Box", "Burnt", {-2, 0.7f, 30}, {1.8f, 1.2f, 4}, nullptr, {0, 25, 0});
  // A child of the wreck, as the smoke is, so both offsets follow its position and its 25 degree
  // turn.
  Object& fire = scene.CreateObject("Fire", &wreck);
  fire.SetLocalPosition({0, 0.8f, 0});
  auto* flames = fire.AddComponent<ParticleEmitter>();
  flames->kind = "Fire";
  flames->ellipsoid = {0.6f, 0.2f, 1.2f};
  Object& smoke = scene.CreateObject("Smoke", &wreck);
  smoke.SetLocalPosition({0, 1.6f, 0});
  auto* plume = smoke.AddComponent<ParticleEmitter>();
  plume->kind = "Smoke";
  plume->rate = 20;

  Object& canvas = Canvas(scene);
  Object& title = WidgetAt(scene, canvas, "Title", {24, 16}, {600, 50});
  AddLabel(title, "Blocktown", 40, {1, 1, 1, 1}, "UpperLeft", true);
  Object& money = WidgetAt(scene, canvas, "CoinsText", {24, 70}, {400, 40});
  AddLabel(money, "$10000", 30, {1, 0.9f, 0.3f, 1}, "UpperLeft", true);
  Object& weaponBox = WidgetAt(scene, canvas, "WeaponBox", {1040, 16}, {216, 108});
  weaponBox.AddComponent<Image>()->color = {0, 0, 0, 0.35f};
  Object& gun = WidgetAt(scene, weaponBox, "AK", {8, 4}, {200, 100});
  gun.AddComponent<RawImage>()->texture = Texture{"AK"};
  // Its centre is {608 + 32, 328 + 32} = {640, 360}, the middle of the 1280×720 layout; a new size
  // needs a new corner.
  Object& aim = WidgetAt(scene, canvas, "AimCross", {608, 328}, {64, 64});
  aim.AddComponent<RawImage>()->texture = Texture{"AimCross"};
  // Button and picture share one object here, with no caption child, so AddButton does not fit.
  Object& fireButton = WidgetAt(scene, canvas, "GunButton", {1120, 560}, {120, 120});
  fireButton.AddComponent<Image>()->texture = Texture{"Fire"};
  fireButton.AddComponent<Button>();
  Object& pause = WidgetAt(scene, canvas, "PauseButtonNewX", {1180, 150}, {76, 76});
  pause.AddComponent<Image>()->texture = Texture{"Pause"};
  pause.AddComponent<Button>();
  AddButton(scene, canvas, "PlayButton", {24, 620}, {220, 70}, {0.15f, 0.6f, 0.25f, 1}, "Play",
            {1, 1, 1, 1});
  Object& hint = WidgetAt(scene, canvas, "GameText", {340, 600}, {600, 90});
  AddLabel(hint, "Walk into the red marker\nto start a mission", 28, {1, 1, 1, 1}, "MiddleCenter",
           true);
}

}  // namespace bt::demo
