#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace bt {

// Surface patterns drawn procedurally by the renderer, in world units of the
// mesh's own surface (so a tall building gets more floors, not taller windows).
enum class Pattern {
  None,
  Windows,   // building facades: rows of windows per floor, plain roof
  Road,      // asphalt with a dashed centre line along the long side and edge lines
  Crossing,  // zebra stripes across the long side
  Grass,     // mottled green
  Checker,   // two-tone squares of `patternScale` metres
  Tiles,     // pavement slabs with joints
  Rock,      // mountain rock, lighter with height
  Stripes,   // warning stripes
  Count
};

// Pattern::Count when unknown.
Pattern ParsePattern(std::string_view name);

struct Material {
  std::string name;
  Color color{0.8f, 0.8f, 0.8f, 1};
  // Added after lighting: markers, lamps, fire-lit glass.
  Color emissive{0, 0, 0, 1};
  Pattern pattern = Pattern::None;
  // Size of one pattern cell in metres (window bay, tile, checker square).
  float patternScale = 1;
  // Second colour of the pattern (window glass, line paint, checker squares).
  Color patternColor{1, 1, 1, 1};
  // Lit by the sun or drawn flat in its colour.
  bool unlit = false;
};

// The materials by name. Built-in ones are always there ("Default", colours like
// "Red", and the city's "Road", "Pavement", "Building", "Grass"...); content adds
// more with Define() or a `Material` component in a scene file.
//
// One table for the program, not one per Runtime: it is the look of the
// content, the same for every scene and every run of it, and the renderers read
// it by index where no runtime is at hand. A second game in the process would
// share it, and a definition of its own under a name already taken would
// change that name's look for both.
class Materials {
 public:
  // Index of the named material, or -1 when unknown.
  static int Find(std::string_view name);
  // Index of the named material; unknown names get the "Default" look (index 0)
  // and one warning in `unknownNames` (collected for the renderer to report).
  static int Resolve(std::string_view name);
  static const Material& At(int index);
  static int Count();
  // Adds or replaces a material; returns its index. Indices stay stable.
  static int Define(const Material& material);
  // Names asked for that no material has, each once, since the last call.
  static std::vector<std::string> TakeUnknownNames();
  // Bumped whenever a material is defined or replaced, so caches can refresh.
  static int Version();
};

// Declares a material from a scene file:
//   { "type": "Material", "name": "ShopSign", "color": [1, 0.8, 0, 1], "pattern": "Stripes" }
// The definition takes effect when the component is created (before anything draws).
class MaterialDefinition : public Component {
 public:
  static constexpr const char* kTypeName = "Material";

  std::string name;
  Color color{0.8f, 0.8f, 0.8f, 1};
  Color emissive{0, 0, 0, 1};
  std::string pattern;  // empty = none; see Pattern
  float patternScale = 1;
  Color patternColor{1, 1, 1, 1};
  bool unlit = false;

  void OnCreate() override;
};

}  // namespace bt
