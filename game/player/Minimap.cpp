#include "game/player/Minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/render/Pictures.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectLayer.h"
#include "engine/ui/Widget.h"
#include "game/missions/CompleteMissions.h"
#include "game/player/GUIControls.h"
#include "game/player/GuidedTarget.h"
#include "game/player/MapGeometry.h"
#include "game/state/SaveGameScript.h"

namespace bt {

namespace {

// The looks of the ground plan, in MapGround's order.
constexpr Color kGroundColors[static_cast<int>(MapGround::Count)] = {
    {0.36f, 0.43f, 0.3f, 1},   // hills
    {0.3f, 0.56f, 0.3f, 1},    // parks
    {0.66f, 0.66f, 0.62f, 1},  // pavements
    {0.24f, 0.25f, 0.28f, 1},  // roads
    {0.62f, 0.44f, 0.38f, 1},  // buildings
};

// The marks, in canvas units across.
constexpr float kPlayerSize = 26;
constexpr float kTargetSize = 20;
constexpr float kPlaceSize = 16;
constexpr Color kPlain{1, 1, 1, 1};
constexpr Color kTargetColor{1, 0.86f, 0.2f, 1};
constexpr Color kMarkerColor{0.92f, 0.16f, 0.12f, 1};

// Owned buildings by their numbers, in the order of the Buildings field.
const bool* const kOwned[] = {&SaveGameScript::OwnHouse1, &SaveGameScript::OwnHouse2,
                              &SaveGameScript::OwnHouse3, &SaveGameScript::OwnHouse4,
                              &SaveGameScript::OwnHouse5};

// Map plane: x east, y south (down on screen), in metres.
Vec2 Plane(Vec3 world) {
  return {world.x, -world.z};
}

// Degrees clockwise from north of a direction on the ground.
float Heading(Vec3 forward) {
  return std::atan2(forward.x, forward.z) * kRad2Deg;
}

}  // namespace

void Minimap::OnSceneStart() {
  hidden_ = Rt().Service<Prefs>().GetInt(kHiddenKey) == 1;
  RectLayer& view = *View;
  view.shapes.clear();
  for (const MapPiece& p : GatherMapPieces(GetScene())) {
    view.shapes.push_back(
        {{p.x0, -p.z1, p.x1 - p.x0, p.z1 - p.z0}, kGroundColors[static_cast<int>(p.ground)], {}});
  }
  groundShapes_ = view.shapes.size();
  Ref<Minimap> self(this);
  MinimapToggle->AddListener([self] {
    if (self) self->OnMinimapToggleClick();
  });
  ShowToggleText();
  View->GetObject().SetActive(Wanted());
}

bool Minimap::Wanted() const {
  return !hidden_ && PlayingWithControls(Rt(), Controls);
}

void Minimap::OnFrame() {
  Object& map = View->GetObject();
  const bool wanted = Wanted();
  if (map.ActiveSelf() != wanted) map.SetActive(wanted);
  if (wanted) DrawMarks();
}

// The view follows the player; the marks are redrawn over the plan each frame.
void Minimap::DrawMarks() {
  RectLayer& view = *View;
  const Widget* frame = view.GetObject().GetComponent<Widget>();
  view.zoom = frame->size.x / Span;
  planeHalf_ = {frame->size.x * 0.5f / view.zoom, frame->size.y * 0.5f / view.zoom};
  view.shapes.resize(groundShapes_);
  const Vec3 player = PlayerPos->Position();
  view.center = Plane(player);

  AddMark(GunStore->Position(), "MapGunStore", kPlain, kPlaceSize, false);
  AddMark(Garage->Position(), "MapGarage", kPlain, kPlaceSize, false);
  for (size_t i = 0; i < Buildings.size() && i < std::size(kOwned); ++i) {
    if (!Buildings[i]) continue;
    AddMark(Buildings[i]->Position(), *kOwned[i] ? "MapHouseOwned" : "MapHouseForSale", kPlain,
            kPlaceSize, false);
  }
  // The red marker starts the next mission; it keeps its place on the map's edge
  // while it lies beyond it, as the arrow's target does.
  if (!CompleteMissions::MissionsCompleting && CompleteMissions::CurrentMissionInt <= 10 &&
      MissionPoint && MissionPoint->ActiveInHierarchy())
    AddMark(MissionPoint->Position(), "MapDot", kMarkerColor, kPlaceSize, true);
  if (Object* target = GuidedTarget(Arrow))
    AddMark(target->Position(), "MapTarget", kTargetColor, kTargetSize, true);

  // The player on top, turned the way the body faces (the helicopter's nose is its +x).
  const Object* body = PlayerPos->Parent();
  Vec3 facing = body ? body->Forward() : PlayerPos->Forward();
  if (GUIControls::FlyingHelicopter && Helicopter) facing = Helicopter->Right();
  const int step = static_cast<int>(std::lround(Heading(facing) / (360.0f / kMapHeadings)));
  AddMark(player, MapPlayerName(step), kPlain, kPlayerSize, false);
}

// A mark of `size` canvas units; a pinned one beyond the view waits on its edge.
void Minimap::AddMark(Vec3 world, const std::string& picture, Color color, float size,
                      bool pinned) {
  RectLayer& view = *View;
  Vec2 at = Plane(world);
  const float half = size * 0.5f / view.zoom;
  if (pinned) {
    at.x =
        std::clamp(at.x, view.center.x - planeHalf_.x + half, view.center.x + planeHalf_.x - half);
    at.y =
        std::clamp(at.y, view.center.y - planeHalf_.y + half, view.center.y + planeHalf_.y - half);
  }
  view.shapes.push_back({{at.x - half, at.y - half, half * 2, half * 2}, color, picture});
}

void Minimap::OnMinimapToggleClick() {
  hidden_ = !hidden_;
  Rt().Service<Prefs>().SetInt(kHiddenKey, hidden_ ? 1 : 0);
  ShowToggleText();
  if (AudioSource* source = GetObject().GetComponent<AudioSource>())
    source->PlayOneShot(ClickSound);
}

void Minimap::ShowToggleText() {
  MinimapToggleText->text = hidden_ ? "Map: Off" : "Map: On";
}

}  // namespace bt
