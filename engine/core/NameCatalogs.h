#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bt {

// The sets of names that component fields refer to and other modules own:
// materials, pictures (textures), sound clips, particle kinds, text alignments.
// A module defines its catalogue when it registers its components; a field that
// holds such a name says which catalogue (FieldInfo::catalog), and the scene-file
// checks refuse a name outside it, with the closest one as a suggestion. Without
// the owning module (a test of the loader alone) nothing is checked.
class NameCatalogs {
 public:
  struct Catalog {
    // What one name is, for messages: "material" gives `no material is named "X"`.
    std::string what;
    std::function<bool(std::string_view)> has;
    // Every name, for suggestions.
    std::function<std::vector<std::string>()> names;
  };

  static NameCatalogs& Instance();

  // Defining a catalogue again replaces it (registration runs once per program).
  void Define(const std::string& id, Catalog catalog);
  // Null when no module defined it.
  const Catalog* Find(std::string_view id) const;

 private:
  std::unordered_map<std::string, Catalog> catalogs_;
};

// The catalogues the engine's fields name.
namespace catalog {
inline constexpr char kMaterial[] = "material";
inline constexpr char kPicture[] = "picture";
inline constexpr char kSoundClip[] = "clip";
inline constexpr char kParticleKind[] = "particle";
inline constexpr char kTextAlignment[] = "alignment";
}  // namespace catalog

}  // namespace bt
