#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bt {

// An RGBA picture, 8 bits a channel, rows top to bottom, alpha not premultiplied.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  uint32_t At(int x, int y) const;  // 0xRRGGBBAA
};

// The pictures the game's widgets name as textures, drawn procedurally (the
// build ships no image files). Widgets tint them with their colour.
//   weapons:   "Pistol", "AK", "M4" (side views for the weapon box)
//   aiming:    "AimCross"
//   controls:  "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "RotateLeft",
//              "RotateRight", "Pause", "Camera", "Car", "Jump", "Fire",
//              "SwitchWeapon", "Missile", "Bomb", "StickBase", "StickKnob"
//   settings:  "GraphicsSelected", "GraphicsUnselected"
//   menu:      "Play", "Reset", "Coin", "Loading", "Panel", "White"
//   map:       "MapPlayer0" .. "MapPlayer15", "MapDot", "MapTarget", "MapGunStore",
//              "MapGarage", "MapHouseForSale", "MapHouseOwned"; "TargetMarker"
//              (floats over what the mission arrow leads to)
const std::vector<std::string>& PictureNames();
bool IsPictureName(std::string_view name);

// The map's player mark comes turned to one of kMapHeadings headings:
// "MapPlayer<i>" points i * 360 / kMapHeadings degrees clockwise from north (up).
constexpr int kMapHeadings = 16;
const char* MapPlayerName(int heading);

// Draws a named picture; false (and an empty picture) for a name it does not know.
bool DrawPicture(std::string_view name, Picture& out);

}  // namespace bt
