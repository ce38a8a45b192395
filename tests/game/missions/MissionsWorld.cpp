/*
 * Builds a small scene in code and wires its objects into one CompleteMissions component, so that
 * tests can play missions without loading the real city. The constructor makes the player, the
 * cameras, the button and the marker first and then walks a table of places. That order matters,
 * because a table row finds its parent by name among the objects that already exist. The walk and
 * drive helpers call the component's trigger handlers directly with colliders kept from
 * construction, so no physics overlap is needed. The query helpers read the results back from the
 * same wired objects.
 */
#include "tests/game/missions/MissionsWorld.h"

#include <cmath>

#include "engine/anim/ClipPlayer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "game/state/SaveGameScript.h"

namespace bt::test {
namespace {

// Where each object stands and whether the city starts it shown. Objects
// listed under a parent are its children.
struct Place {
  const char* name;
  const char* parent;
  bool active;
  // A pointer to member, so a table row can name the CompleteMissions field it fills. With null
  // the object is created but no field is set.
  Ref<Object> CompleteMissions::*field;  // the field wired to it, if any
};

// A parent's row must come before its children's, as Mission5Car does before its bomb, fire and
// body; PlayerTransform has no row because the constructor makes it earlier. A row's index also
// sets its direction, so a row inserted in the middle turns every later object by 11 degrees.
const Place kPlaces[] = {
    {"Mission1Car", nullptr, true, nullptr},
    {"Mission1FinishPoint", nullptr, false, &CompleteMissions::FinishPoint},
    {"FinishPoint", "Mission1FinishPoint", true, nullptr},
    {"Mission6Pointred", nullptr, true, nullptr},
    {"Buggy", nullptr, false, &CompleteMissions::Buggy},
    {"Mission4FinishPoint", nullptr, false, &CompleteMissions::Mission4FinishPoint},
    {"Mission5Satchel", nullptr, false, &CompleteMissions::Mission5Satchel},
    {"Mission5Car", nullptr, false, &CompleteMissions::Mission5Car},
    {"Mission5Bomb", "Mission5Car", false, &CompleteMissions::Mission5Bomb},
    {"Mission5Fire", "Mission5Car", false, &CompleteMissions::Mission5Fire},
    {"Body", "Mission5Car", true, nullptr},
    {"Mission5PickUpPoint", nullptr, false, &CompleteMissions::Mission5PickUpPoint},
    {"Mission5BombInHand", "PlayerTransform", false, &CompleteMissions::Mission5BombInHand},
    {"House", nullptr, true, &CompleteMissions::House},
    {"Mission7", nullptr, true, nullptr},
    {"Mission7Box", "Mission7", true, nullptr},
    {"Mission7PickUpPoint", "Mission7", false, &CompleteMissions::Mission7PickUpPoint},
    {"Mission7FinishPoint", nullptr, false, &CompleteMissions::Mission7FinishPoint},
    {"GarageEnter", nullptr, true, &CompleteMissions::GarageEnter},
    {"GarageExit", nullptr, true, &CompleteMissions::GarageExit},
    {"BuyCar1", nullptr, true, &CompleteMissions::BuyCar1},
    {"Car1", nullptr, false, &CompleteMissions::Mission7Car},
    {"Mission8Stunt", nullptr, true, &CompleteMissions::Mission8Stunt},
    {"Mission8Pointred", nullptr, false, &CompleteMissions::Mission8Pointred},
    {"WeaponShopEnter", nullptr, true, &CompleteMissions::WeaponShopEnter},
    {"WeaponShopPistol", nullptr, true, &CompleteMissions::WeaponShopPistol},
    {"Mission10", nullptr, true, &CompleteMissions::Mission10},
    {"Mission10PickupPoint1", "Mission10", true, &CompleteMissions::Mission10PickupPoint1},
    {"Mission10PickUpPoint2", "Mission10", true, &CompleteMissions::Mission10PickUpPoint2},
    {"Mission10PickUpPoint3", "Mission10", true, &CompleteMissions::Mission10PickUpPoint3},
    {"Mission10FinishPoint", "Mission10", true, &CompleteMissions::Mission10FinishPoint},
    {"Helicopter", nullptr, false, &CompleteMissions::Helicopter},
    {"Helicopter1", nullptr, true, &CompleteMissions::Helicopter1},
    {"AI", nullptr, true, nullptr},
    {"CopCar", "AI", true, nullptr},
    {"Cars", "AI", true, nullptr},
};

// Starts the label disabled, so Message() gives "" and ClockShown() gives false until something
// enables the line.
Label& AddLine(TestGame& game, const char* name) {
  Label& line = game.Add<Label>(game.CreateObject(name));
  line.SetEnabled(false);
  return line;
}

}  // namespace

MissionsWorld::MissionsWorld(TestGame& game) : game_(game) {
  game.NewScene("Missions");
  Object& player = game.CreateObject("PlayerTransform");
  player.SetTag("Player");
  playerCollider_ = &game.Add<CapsuleCollider>(player);
  // The missions save through it in mission 2; its own steps stay out of these tests.
  game.Add<SaveGameScript>(player).SetEnabled(false);
  // The vehicle area is an object of its own with its own tag, so that the marker's handler can
  // tell a driver from a walker by the collider it is given.
  Object& area = game.CreateObject("PlayerArea");
  area.SetTag("PlayerArea");
  vehicleAreaCollider_ = &game.Add<BoxCollider>(area);

  Object& camera = game.CreateObject("PlayerCamera");
  camera.SetPosition({0, 2, 0});
  Object& arrow = game.CreateObject("Arrow", &camera);
  // Relative to the camera: with the camera unturned at (0, 2, 0), the arrow stands at (0, 2.5, 1)
  // in the world.
  arrow.SetLocalPosition({0, 0.5f, 1});
  Object& heliCamera = game.CreateObject("HelicopterCamera");
  heliCamera.SetPosition({0, 30, -10});

  Object& bomb = game.CreateObject("BlowBomb");
  auto& button = game.Add<Button>(bomb);
  game.Add<RawImage>(bomb).SetEnabled(false);

  Object& marker = game.CreateObject("MissionPoint");
  marker.SetPosition({0, 0, 7.5f});
  game.Add<MeshRenderer>(marker);
  game.Add<CapsuleCollider>(marker).isTrigger = true;
  missions_ = &game.Add<CompleteMissions>(marker);
  CompleteMissions& m = *missions_;
  // The fields are wired after the component is added but before any frame has run, so the scene
  // starts in the first frame already find them set.
  m.BlowBomb = &button;
  m.GameText = &AddLine(game, "GameText");
  m.TimeLeftText = &AddLine(game, "TimeLeftText");
  m.Arrow = &arrow;
  m.PlayerCamera = &camera;
  m.HelicopterCamera = &heliCamera;
  m.MissionPoint = &marker;
  m.CarBlownMaterial = "Burnt";

  // Each place in its own direction: 50 m out, 11 degrees apart.
  int i = 0;
  for (const Place& p : kPlaces) {
    Object* parent = p.parent ? &game.Find(p.parent) : nullptr;
    Object& o = game.CreateObject(p.name, parent);
    // The increment comes first, so row 1 stands at 11 degrees, about (49.1, 1, 9.5), and not at
    // 0. Past row 32 the angles wrap round: row 34 gets 374, which is 14 degrees, only 3 from row
    // 1. That still exceeds the one-degree tolerance of ArrowPointsAt.
    const float a = static_cast<float>(++i) * 11.0f * 3.14159265f / 180.0f;
    // A world position, also for children. The parent has been placed by then, so moving it cannot
    // carry the child away from its own direction.
    o.SetPosition({50 * std::cos(a), 1, 50 * std::sin(a)});
    o.SetActive(p.active);
    if (p.field) m.*p.field = &o;
  }
  // Components go on after the loop because it creates the objects they sit on. The starting
  // material differs from the "Burnt" set above, so a change of material can be seen.
  game.Add<MeshRenderer>(game.Find("Body")).material = "CarBlack";
  game.Add<ClipPlayer>(game.Find("CopCar"));
  game.Add<ClipPlayer>(game.Find("Cars"));
}

void MissionsWorld::WalkIntoMarker() {
  missions_->OnTriggerEnter(*playerCollider_);
}

void MissionsWorld::DriveIntoMarker() {
  missions_->OnTriggerEnter(*vehicleAreaCollider_);
}

void MissionsWorld::DriveOutOfMarker() {
  missions_->OnTriggerLeave(*vehicleAreaCollider_);
}

// The mission number is static and is set before the entry, so the handler already sees it when it
// runs.
void MissionsWorld::StartMission(int mission) {
  CompleteMissions::CurrentMissionInt = mission;
  WalkIntoMarker();
  game_.Frames(1);
}

bool MissionsWorld::ArrowPointsAt(const std::string& path) {
  const Object& arrow = Obj("Arrow");
  // Measured from the arrow's own position, not the camera's, since the two are more than a metre
  // apart.
  return Angle(arrow.Forward(), Obj(path).Position() - arrow.Position()) < 1.0f;
}

// A line that is shown with empty text also gives "", so this result alone does not prove that the
// line is hidden.
std::string MissionsWorld::Message() {
  const Label& line = *missions_->GameText;
  return line.Enabled() ? line.text : "";
}

bool MissionsWorld::ClockShown() {
  return missions_->TimeLeftText->Enabled();
}

// True only if the marker can be both seen and entered; with just one of the two components
// enabled it is false.
bool MissionsWorld::MarkerShown() {
  const Object& marker = missions_->GetObject();
  return marker.GetComponent<MeshRenderer>()->Enabled() &&
         marker.GetComponent<CapsuleCollider>()->Enabled();
}

}  // namespace bt::test
