#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace bt {

class Button;
class Label;
class RectLayer;

// The map in a corner of the HUD: the city from above, north up, round the
// player, with the player's heading, where the mission arrow leads, the red
// marker while no mission runs, the gun store, the garage and the buildings
// (for sale, or owned: a save point). Drawn from the city's own roads,
// pavements, parks and buildings, gathered when the scene starts.
//
// The map's object is active exactly while the map shows: in the city, on
// foot, driving or flying; not while a dialog or the pause menu holds the game
// (time scale 0), not during the overhead sweep (the controls are hidden), and
// not while the player switched it off in the pause menu (kept in the store).
class Minimap : public Component {
 public:
  static constexpr const char* kTypeName = "Minimap";
  // The store key of the pause menu's switch: 1 hides the map (never written: shown).
  static constexpr const char* kHiddenKey = "HideMinimap";

  // --- settings, wired by the scene ---
  Ref<RectLayer> View;                 // the map widget "Minimap"
  Ref<Object> Controls;                // the normal controls, hidden during the overhead sweep
  Ref<Object> PlayerPos;               // the player's position marker, on the player or the vehicle
  Ref<Object> Helicopter;              // its nose is its local +x
  Ref<Object> Arrow;                   // the mission arrow
  Ref<Object> MissionPoint;            // the red marker
  Ref<Object> GunStore;                // the gun store's door
  Ref<Object> Garage;                  // the garage's door
  std::vector<Ref<Object>> Buildings;  // where the five buildings are saved in, by their numbers
  Ref<Button> MinimapToggle;           // the pause menu's switch
  Ref<Label> MinimapToggleText;        // its caption
  AudioClip ClickSound;                // played on this object's audio source after a press
  float Span = 110;                    // metres of city across the map's width

  // --- steps ---
  void OnSceneStart() override;
  void OnFrame() override;
  void OnMinimapToggleClick();

  // Whether the map shows in this frame's state of the game.
  bool Wanted() const;

 private:
  void DrawMarks();
  void AddMark(Vec3 world, const std::string& picture, Color color, float size, bool pinned);
  void ShowToggleText();

  bool hidden_ = false;      // switched off in the pause menu
  size_t groundShapes_ = 0;  // the city's plan; the marks follow it
  Vec2 planeHalf_;           // half the map's view, in plane units
};

}  // namespace bt
