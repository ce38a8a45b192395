// The map in the HUD's corner, the marker over the arrow's target and the
// distance beside the arrow, in the real city.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/input/Key.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectLayer.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Widget.h"
#include "game/cameras/CameraOrbit.h"
#include "game/missions/CompleteMissions.h"
#include "game/missions/GangCamera.h"
#include "game/player/GUIControls.h"
#include "game/player/MapGeometry.h"
#include "game/player/Minimap.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace bt::test {
namespace {

class MinimapFixture : public CityFixture {
 public:
  // For the table of states below.
  using CityFixture::LoadCity;
  using CityFixture::PressEnterExit;
  using CityFixture::StandAt;
  using CityFixture::UnlockHelicopter;

 protected:
  bool MapShown() { return Find("Minimap").ActiveSelf(); }
  RectLayer& Map() { return Get<RectLayer>("Minimap"); }
  // The marks on the map with that picture.
  std::vector<RectLayer::Shape> Marks(const std::string& picture) {
    std::vector<RectLayer::Shape> out;
    for (const RectLayer::Shape& s : Map().shapes)
      if (s.texture == picture) out.push_back(s);
    return out;
  }
  void StartMission() {
    StandAt("MissionPoint");
    ASSERT_TRUE(CompleteMissions::MissionsCompleting);
  }
};

// Where the map shows and where it does not: each case plays the game into a
// state from the city's start and says whether the map is up.
struct State {
  const char* name;
  std::function<void(MinimapFixture&)> play;
  bool shown;
};

TEST_F(MinimapFixture, ShowsExactlyWhilePlayingOnFootDrivingOrFlying) {
  const std::vector<State> states = {
      {"on foot", [](MinimapFixture&) {}, true},
      {"driving",
       [](MinimapFixture& t) {
         t.StandAt("Mission1Car/CarExitPosition");
         t.PressEnterExit();
         ASSERT_TRUE(GUIControls::VehicleControlling);
       },
       true},
      {"flying",
       [](MinimapFixture& t) {
         t.UnlockHelicopter();
         t.StandAt(t.Find("Helicopter").Position() + Vec3{0, 0.1f, 3});
         t.PressEnterExit();
         ASSERT_TRUE(GUIControls::FlyingHelicopter);
       },
       true},
      {"pause menu", [](MinimapFixture& t) { t.Tap("PauseButtonNewX"); }, false},
      {"graphics panel",
       [](MinimapFixture& t) {
         t.Tap("PauseButtonNewX");
         t.Tap("PauseGraphics");
       },
       false},
      {"resumed",
       [](MinimapFixture& t) {
         t.Tap("PauseButtonNewX");
         t.Tap("PauseResume");
       },
       true},
      {"purchase dialog", [](MinimapFixture& t) { t.StandAt("House 2"); }, false},
      {"purchase dialog answered",
       [](MinimapFixture& t) {
         t.StandAt("House 2");
         t.Tap("BuyBuildingNo");
       },
       true},
      {"overhead sweep",
       [](MinimapFixture& t) {
         t.PressKey(Key::V);
         t.Seconds(1);
       },
       false},
      {"back from the overhead view",
       [](MinimapFixture& t) {
         t.PressKey(Key::V);
         t.Seconds(15);  // up in the overhead view: J is not heard while sweeping up
         ASSERT_FALSE(t.Get<GangCamera>("GangCamera").SwitchCamera);
         t.PressKey(Key::J);
         t.Seconds(15);
       },
       true},
      {"switched off in the pause menu",
       [](MinimapFixture& t) {
         t.Tap("PauseButtonNewX");
         t.Tap("MinimapToggle");
         t.Tap("PauseResume");
       },
       false},
  };
  for (const State& s : states) {
    SCOPED_TRACE(s.name);
    LoadCity();
    s.play(*this);
    Frames(2);
    EXPECT_EQ(MapShown(), s.shown);
    EXPECT_EQ(Find("Minimap").ActiveInHierarchy(), s.shown);
  }
  LoadScene("StartScreen");
  EXPECT_FALSE(Exists("Minimap")) << "no map on the start screen";
}

TEST_F(MinimapFixture, TheSwitchIsKeptInTheStoreAndShownByDefault) {
  EXPECT_EQ(SavedInt(Minimap::kHiddenKey), 0);
  EXPECT_TRUE(MapShown());
  Tap("PauseButtonNewX");
  EXPECT_EQ(Text("MinimapToggleLabel"), "Map: On");
  Tap("MinimapToggle");
  EXPECT_EQ(Text("MinimapToggleLabel"), "Map: Off");
  EXPECT_EQ(SavedInt(Minimap::kHiddenKey), 1);
  EXPECT_EQ(PlayCount("Click"), 2) << "pause, the switch";

  // The next start of the city (the program started again) keeps it off.
  Tap("PauseRestart");
  Frames(2);
  EXPECT_FALSE(MapShown());
  Tap("PauseButtonNewX");
  EXPECT_EQ(Text("MinimapToggleLabel"), "Map: Off");
  Tap("MinimapToggle");
  Tap("PauseResume");
  Frames(1);
  EXPECT_TRUE(MapShown());
  EXPECT_EQ(SavedInt(Minimap::kHiddenKey), 0);
}

// The map leads where the arrow leads, the marker floats over that object when
// the camera looks at it, and the distance beside the arrow is the player's.
TEST_F(MinimapFixture, MissionOneCarIsMarkedOnTheMapInViewAndByDistance) {
  // Before the mission: the red marker, and the arrow's target is the marker.
  Frames(2);
  EXPECT_EQ(CompleteMissions::ArrowTarget.Get(), &Find("MissionPoint"));
  EXPECT_EQ(Marks("MapDot").size(), 1u);

  StartMission();
  Frames(2);
  Object& car = Find("Mission1Car");
  EXPECT_EQ(CompleteMissions::ArrowTarget.Get(), &car);
  EXPECT_TRUE(Marks("MapDot").empty()) << "no red marker while a mission runs";

  // Stand 20 m north of the car, facing it.
  StandAt(car.Position() + Vec3{0, 0.2f, 20});
  CameraOrbit::x = 180;
  Frames(10);
  const Vec3 player = Find("PlayerPos").Position();
  const int metres = static_cast<int>(std::lround(Distance(player, car.Position())));
  EXPECT_EQ(Text("ArrowDistanceText"), std::to_string(metres) + " m");
  EXPECT_TRUE(Get<Label>("ArrowDistanceText").Enabled());

  // On the map: the target mark at the car, south of the player in the middle.
  const std::vector<RectLayer::Shape> target = Marks("MapTarget");
  ASSERT_EQ(target.size(), 1u);
  const Vec2 mark = target[0].rect.Center();
  EXPECT_NEAR(mark.x, car.Position().x, 0.5f);
  EXPECT_NEAR(mark.y, -car.Position().z, 0.5f);
  EXPECT_NEAR(Map().center.y, -player.z, 0.01f);
  EXPECT_GT(mark.y, Map().center.y) << "south is down";

  // In view: the marker's tip stands above the car on screen.
  RawImage& marker = Get<RawImage>("TargetMarker");
  ASSERT_TRUE(marker.Enabled());
  Camera& camera = *Camera::Main(CurrentScene());
  const Rect tip = FrameOf(marker.GetObject(), ScreenOf(Rt())).rect;
  const Vec3 carOnScreen = camera.WorldToScreenPoint(car.Position());
  const float sx = carOnScreen.x * ScreenOf(Rt()).Width() / camera.PixelWidth();
  const float sy = carOnScreen.y * ScreenOf(Rt()).Height() / camera.PixelHeight();
  EXPECT_NEAR(tip.x + tip.width / 2, sx, tip.width) << "over the car";
  EXPECT_LT(tip.y + tip.height, sy) << "above the car";

  // Turned away: no marker, the distance stays.
  CameraOrbit::x = 0;
  Frames(10);
  EXPECT_FALSE(marker.Enabled());
  EXPECT_TRUE(Get<Label>("ArrowDistanceText").Enabled());

  // Far away, the target waits on the map's edge, on the side it lies.
  StandAt(car.Position() + Vec3{0, 0.2f, 150});
  Frames(2);
  const RectLayer::Shape far = Marks("MapTarget").at(0);
  const Widget& frame = Get<Widget>("Minimap");
  const float bottom = Map().center.y + frame.size.y / 2 / Map().zoom;
  EXPECT_NEAR(far.rect.y + far.rect.height, bottom, 0.01f);
  EXPECT_NEAR(far.rect.Center().x, car.Position().x, 0.5f);
}

// Every target the missions lead to is the one the arrow points at.
TEST_F(MinimapFixture, TheMapsTargetIsTheArrowsAcrossTheMissions) {
  for (int mission : {1, 2, 3, 4, 6, 7, 9, 10}) {
    SCOPED_TRACE("mission " + std::to_string(mission));
    Store().SetInt("CurrentMissionInt", mission);
    Store().SetInt("ShownMissionsTextInt", 1);
    LoadCity();
    StartMission();
    Frames(3);
    Object* target = CompleteMissions::ArrowTarget.Get();
    ASSERT_NE(target, nullptr);
    Object& arrow = Find("Arrow");
    const Vec3 to = (target->Position() - arrow.Position()).Normalized();
    EXPECT_GT(Dot(arrow.Forward(), to), 0.999f) << target->Name();
    const std::vector<RectLayer::Shape> marks = Marks("MapTarget");
    ASSERT_EQ(marks.size(), 1u);
  }
}

// Mission 5 on foot hides the arrow: nothing is led to, on the map or beside it.
TEST_F(MinimapFixture, NothingIsLedToWhileTheArrowIsHidden) {
  Store().SetInt("CurrentMissionInt", 5);
  Store().SetInt("ShownMissionsTextInt", 1);
  LoadCity();
  StartMission();
  Frames(3);
  ASSERT_FALSE(Find("Arrow").ActiveInHierarchy());
  EXPECT_TRUE(MapShown());
  EXPECT_TRUE(Marks("MapTarget").empty());
  EXPECT_FALSE(Get<Label>("ArrowDistanceText").Enabled());
  EXPECT_FALSE(Get<RawImage>("TargetMarker").Enabled());
}

// The plan is the scene's own boxes: roads, pavements, parks and buildings, with
// the rooms under the streets, the ground slab and small fittings left out.
TEST_F(GameFixture, TheMapIsDrawnFromTheScenesBoxes) {
  NewScene();
  const int building = Layers::Index("Building");
  struct Box {
    const char* name;
    const char* material;
    int layer;
    Vec3 position, scale;
    bool onMap;
    MapGround ground;
  };
  const Box boxes[] = {
      {"Road", "Road", 0, {10, 0, 0}, {20, 0.1f, 10}, true, MapGround::Road},
      {"Pavement", "Pavement", 0, {0, 0.05f, 30}, {30, 0.1f, 30}, true, MapGround::Pavement},
      {"Park", "Grass", 0, {-30, 0.1f, 0}, {10, 0.1f, 20}, true, MapGround::Park},
      {"Tower", "BuildingGrey", building, {0, 10, 30}, {10, 20, 8}, true, MapGround::Building},
      {"Interior", "BuildingGrey", building, {0, -40, 30}, {10, 4, 8}, false, MapGround::Count},
      {"Sign", "SaleSign", building, {0, 3, 30}, {2, 0.5f, 0.1f}, false, MapGround::Count},
      {"Ground", "Terrain", 0, {0, -0.5f, 0}, {2400, 1, 2400}, false, MapGround::Count},
      {"Lamp", "Metal", 0, {5, 2, 5}, {0.2f, 4, 0.2f}, false, MapGround::Count},
  };
  for (const Box& b : boxes) {
    Object& o = CreateObject(b.name);
    o.SetLayer(b.layer);
    o.SetPosition(b.position);
    o.SetScale(b.scale);
    Add<MeshRenderer>(o).material = b.material;
  }
  // A building turned a quarter: its plan is turned too.
  Object& turned = CreateObject("Turned");
  turned.SetLayer(building);
  turned.SetPosition({40, 5, 0});
  turned.SetEulerAngles({0, 90, 0});
  turned.SetScale({10, 10, 4});
  Add<MeshRenderer>(turned).material = "Building";
  Frames(1);

  const std::vector<MapPiece> pieces = GatherMapPieces(CurrentScene());
  std::vector<MapPiece> expected;
  for (const Box& b : boxes) {
    if (!b.onMap) continue;
    expected.push_back({b.ground, b.position.x - b.scale.x / 2, b.position.z - b.scale.z / 2,
                        b.position.x + b.scale.x / 2, b.position.z + b.scale.z / 2});
  }
  expected.push_back({MapGround::Building, 38, -5, 42, 5});
  ASSERT_EQ(pieces.size(), expected.size());
  // Drawn park, pavement, road, then the buildings over them.
  const MapGround order[] = {MapGround::Park, MapGround::Pavement, MapGround::Road,
                             MapGround::Building, MapGround::Building};
  for (size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(pieces[i].ground, order[i]) << i;
  for (const MapPiece& e : expected) {
    bool found = false;
    for (const MapPiece& p : pieces) {
      found = found || (p.ground == e.ground && std::fabs(p.x0 - e.x0) < 1e-3f &&
                        std::fabs(p.z0 - e.z0) < 1e-3f && std::fabs(p.x1 - e.x1) < 1e-3f &&
                        std::fabs(p.z1 - e.z1) < 1e-3f);
    }
    EXPECT_TRUE(found) << "a piece at (" << e.x0 << ", " << e.z0 << ")-(" << e.x1 << ", " << e.z1
                       << ")";
  }
}

}  // namespace
}  // namespace bt::test
