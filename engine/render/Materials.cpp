/*
 * Keeps one table of named surface looks and hands out integer indices into it. The first call
 * that needs the table builds it with the built-in looks. Scene components and direct callers then
 * add or replace looks through the same insert step, which keeps the list, the name map and the
 * version counter in agreement. Lookups by name either report a miss or fall back to index 0 and
 * queue the name for a later report.
 */
#include "engine/render/Materials.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Runtime.h"

namespace bt {

namespace {

// Indexed by the enum's value, so the order must follow Pattern; the assert below catches a wrong
// count but not two swapped names.
constexpr const char* kPatternNames[] = {"None",    "Windows", "Road", "Crossing", "Grass",
                                         "Checker", "Tiles",   "Rock", "Stripes"};
static_assert(sizeof(kPatternNames) / sizeof(kPatternNames[0]) ==
              static_cast<size_t>(Pattern::Count));

Material Make(const char* name, Color color, Pattern pattern = Pattern::None,
              Color patternColor = {1, 1, 1, 1}, float scale = 1, Color emissive = {0, 0, 0, 1},
              bool unlit = false) {
  Material m;
  m.name = name;
  m.color = color;
  m.pattern = pattern;
  m.patternColor = patternColor;
  m.patternScale = scale;
  m.emissive = emissive;
  m.unlit = unlit;
  return m;
}

// byName holds positions in list, and entries are replaced or appended but not removed, so an
// index once handed out keeps meaning the same name.
struct Table {
  std::vector<Material> list;
  std::unordered_map<std::string, int> byName;
  // Not cleared when `unknown` is taken, so a bad name is queued once in the program's life,
  // however often it is looked up.
  std::unordered_set<std::string> warned;
  std::vector<std::string> unknown;
  int version = 0;

  // Default has to come first: Resolve() returns 0 for unknown names and At() uses list[0] for bad
  // indices.
  Table() {
    // The look of the city: warm buildings with blue-grey glass, dark asphalt with
    // white paint, light pavements, green verges and grey-brown mountains.
    const Material builtIn[] = {
        Make("Default", {0.75f, 0.75f, 0.75f, 1}),
        Make("White", {0.95f, 0.95f, 0.95f, 1}),
        Make("Black", {0.08f, 0.08f, 0.09f, 1}),
        Make("Grey", {0.5f, 0.5f, 0.52f, 1}),
        Make("DarkGrey", {0.25f, 0.25f, 0.27f, 1}),
        Make("Red", {0.85f, 0.1f, 0.08f, 1}),
        Make("Green", {0.2f, 0.7f, 0.25f, 1}),
        Make("Blue", {0.15f, 0.3f, 0.85f, 1}),
        Make("Yellow", {0.95f, 0.85f, 0.15f, 1}),
        Make("Orange", {0.95f, 0.5f, 0.1f, 1}),
        Make("Brown", {0.45f, 0.3f, 0.18f, 1}),
        Make("Road", {0.2f, 0.2f, 0.22f, 1}, Pattern::Road, {0.92f, 0.92f, 0.88f, 1}, 1),
        Make("RoadCrossing", {0.2f, 0.2f, 0.22f, 1}, Pattern::Crossing, {0.92f, 0.92f, 0.88f, 1},
             1),
        Make("Pavement", {0.68f, 0.66f, 0.62f, 1}, Pattern::Tiles, {0.55f, 0.53f, 0.5f, 1}, 1.5f),
        Make("Grass", {0.3f, 0.55f, 0.2f, 1}, Pattern::Grass, {0.22f, 0.45f, 0.15f, 1}, 2),
        Make("Terrain", {0.36f, 0.5f, 0.25f, 1}, Pattern::Grass, {0.42f, 0.4f, 0.3f, 1}, 6),
        Make("Rock", {0.48f, 0.44f, 0.4f, 1}, Pattern::Rock, {0.85f, 0.85f, 0.88f, 1}, 8),
        Make("Building", {0.82f, 0.74f, 0.6f, 1}, Pattern::Windows, {0.3f, 0.42f, 0.55f, 1}, 3),
        Make("BuildingBrick", {0.66f, 0.34f, 0.26f, 1}, Pattern::Windows, {0.28f, 0.36f, 0.46f, 1},
             3),
        Make("BuildingGrey", {0.62f, 0.64f, 0.66f, 1}, Pattern::Windows, {0.25f, 0.38f, 0.52f, 1},
             3),
        Make("BuildingBlue", {0.5f, 0.6f, 0.72f, 1}, Pattern::Windows, {0.18f, 0.26f, 0.4f, 1}, 3),
        Make("Shop", {0.9f, 0.88f, 0.8f, 1}, Pattern::Windows, {0.35f, 0.55f, 0.7f, 1}, 4),
        Make("Roof", {0.35f, 0.33f, 0.32f, 1}),
        Make("Glass", {0.4f, 0.55f, 0.68f, 1}),
        Make("Tyre", {0.07f, 0.07f, 0.07f, 1}),
        Make("Chrome", {0.78f, 0.8f, 0.82f, 1}),
        Make("CarRed", {0.8f, 0.08f, 0.06f, 1}),
        Make("CarBlue", {0.1f, 0.25f, 0.75f, 1}),
        Make("CarYellow", {0.95f, 0.75f, 0.05f, 1}),
        Make("CarWhite", {0.92f, 0.92f, 0.92f, 1}),
        Make("CarBlack", {0.1f, 0.1f, 0.12f, 1}),
        Make("CarGreen", {0.1f, 0.55f, 0.25f, 1}),
        Make("Police", {0.08f, 0.1f, 0.3f, 1}),
        Make("Taxi", {0.98f, 0.8f, 0.1f, 1}),
        Make("Burnt", {0.09f, 0.08f, 0.07f, 1}),
        Make("Marker", {1, 0.1f, 0.08f, 0.55f}, Pattern::None, {1, 1, 1, 1}, 1,
             {0.6f, 0.05f, 0.03f, 1}),
        Make("ArrowYellow", {1, 0.85f, 0.1f, 1}, Pattern::None, {1, 1, 1, 1}, 1,
             {0.45f, 0.35f, 0.02f, 1}),
        Make("Lamp", {1, 0.95f, 0.75f, 1}, Pattern::None, {1, 1, 1, 1}, 1, {1, 0.9f, 0.6f, 1},
             true),
        Make("Water", {0.2f, 0.42f, 0.6f, 1}),
        Make("Wood", {0.55f, 0.38f, 0.22f, 1}),
        Make("Skin", {0.87f, 0.68f, 0.55f, 1}),
        Make("Cloth", {0.25f, 0.35f, 0.6f, 1}),
        Make("Checker", {0.9f, 0.9f, 0.9f, 1}, Pattern::Checker, {0.2f, 0.2f, 0.2f, 1}, 1),
        Make("Hazard", {0.95f, 0.8f, 0.1f, 1}, Pattern::Stripes, {0.1f, 0.1f, 0.1f, 1}, 0.5f),
        Make("Metal", {0.55f, 0.57f, 0.6f, 1}),
        Make("Army", {0.33f, 0.4f, 0.22f, 1}),
    };
    for (const Material& m : builtIn) Add(m);
  }

  // The version rises for a replacement as well, because data cached about that index is then
  // stale. Redefining Red, for example, overwrites slot 5 and returns 5.
  int Add(const Material& m) {
    ++version;
    auto it = byName.find(m.name);
    if (it != byName.end()) {
      list[it->second] = m;
      return it->second;
    }
    int index = static_cast<int>(list.size());
    list.push_back(m);
    byName.emplace(m.name, index);
    return index;
  }
};

// Built on first use, so code that runs during the static initialisation of another source file
// can already call Materials.
Table& Get() {
  static Table table;
  return table;
}

}  // namespace

Pattern ParsePattern(std::string_view name) {
  if (name.empty()) return Pattern::None;
  for (size_t i = 0; i < static_cast<size_t>(Pattern::Count); ++i) {
    if (name == kPatternNames[i]) return static_cast<Pattern>(i);
  }
  // The caller must handle Count before using the value as a pattern. Matching is exact: "Road"
  // gives 2, "road" gives Count.
  return Pattern::Count;
}

int Materials::Find(std::string_view name) {
  Table& t = Get();
  auto it = t.byName.find(std::string(name));
  return it == t.byName.end() ? -1 : it->second;
}

int Materials::Resolve(std::string_view name) {
  int index = Find(name);
  if (index >= 0) return index;
  Table& t = Get();
  std::string key(name);
  // insert() reports true on the first sighting alone. The miss is not stored as an answer, so
  // once the name is defined the same call returns its real index.
  if (t.warned.insert(key).second) t.unknown.push_back(key);
  return 0;
}

// A bad index, such as the -1 from Find(), gives Default. The reference points into the vector, so
// don't hold it across a Define(), which may move the elements.
const Material& Materials::At(int index) {
  const Table& t = Get();
  if (index < 0 || index >= static_cast<int>(t.list.size())) return t.list[0];
  return t.list[index];
}

int Materials::Count() {
  return static_cast<int>(Get().list.size());
}

int Materials::Define(const Material& material) {
  return Get().Add(material);
}

std::vector<std::string> Materials::TakeUnknownNames() {
  std::vector<std::string> out;
  out.swap(Get().unknown);
  return out;
}

int Materials::Version() {
  return Get().version;
}

void MaterialDefinition::OnCreate() {
  Runtime& rt = Rt();
  if (name.empty()) {
    rt.log.Error("Material on \"" + GetObject().Path() + "\": field \"name\" is empty");
    return;
  }
  Material m;
  m.name = name;
  m.color = color;
  m.emissive = emissive;
  // A cell size must be positive; 0 or -2 becomes 1.
  m.patternScale = patternScale > 0 ? patternScale : 1;
  m.patternColor = patternColor;
  m.unlit = unlit;
  m.pattern = ParsePattern(pattern);
  // Count is a marker, not a pattern, so it must not reach the table. The rest of the material is
  // still defined, with a plain surface.
  if (m.pattern == Pattern::Count) {
    rt.log.Error("Material \"" + name + "\" on \"" + GetObject().Path() + "\": unknown pattern \"" +
                 pattern + "\"");
    m.pattern = Pattern::None;
  }
  Materials::Define(m);
}

}  // namespace bt
