#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"
#include "engine/scenefile/JsonReader.h"

namespace bt::scenefile {

// The first problem found in a scene file. Thrown inside the loader and turned
// into one message naming the file, the line, the object, the component and the
// field.
struct SceneFileError {
  const JsonValue* where = nullptr;  // the value the problem is about (gives the line)
  std::string object;                // path of the object entry
  std::string component;             // class name
  std::string field;
  std::string problem;
};

// A copy entry takes the values of its original's subtree (plan nodes
// [begin, end)) into its own subtree starting at `to`; references that pointed
// inside the original point at the same place inside the copy.
struct Remap {
  int begin = 0;
  int end = 0;
  int to = 0;
};

struct FieldSource {
  const FieldInfo* field = nullptr;
  const JsonValue* value = nullptr;
  std::vector<Remap> remaps;  // copies the value was taken through, oldest first
};

struct ComponentPlan {
  const ComponentType* type = nullptr;
  const JsonValue* entry = nullptr;
  bool enabled = true;
  std::vector<FieldSource> fields;
};

// One object as the file describes it. Nodes are in creation order (depth
// first, parents before children), so every subtree is a contiguous range.
struct ObjectPlan {
  std::string_view name;
  std::string_view tag = "Untagged";
  std::string_view layer;  // empty: the default layer
  int parent = -1;
  int end = 0;     // one past the last descendant; 0 while the entry is still being read
  int depth = 1;   // level in the hierarchy, roots being 1
  int copies = 0;  // how many copies deep (a copy of an original is 1)
  bool active = true;
  bool isTemplate = false;
  Vec3 position;
  Vec3 rotation;  // Euler degrees
  Vec3 scale = Vec3::One();
  std::vector<int> children;
  std::vector<ComponentPlan> components;
};

struct ScenePlan {
  std::string sceneName;
  const JsonValue* sceneValue = nullptr;
  std::vector<ObjectPlan> objects;
};

// "Name/Child/..." as Scene::FindPath reads it: the first name must be unique
// among the file's objects, each further part names the first child so called.
class NameIndex {
 public:
  void Add(const ScenePlan& plan, int node);
  // The node, or -1 with the reason in `problem`.
  int Find(const ScenePlan& plan, std::string_view path, std::string& problem) const;
  // A path below `node` ("" is the node itself).
  int FindBelow(const ScenePlan& plan, int node, std::string_view path, std::string& problem) const;

 private:
  struct Entry {
    int first = -1;
    int count = 0;
  };
  int Child(const ScenePlan& plan, int node, std::string_view name) const;

  std::unordered_map<std::string_view, Entry> byName_;
  // Children by name (the first of each name) for objects with many children,
  // made on first use and topped up as children are added.
  struct ChildMap {
    size_t seen = 0;
    std::unordered_map<std::string_view, int> byName;
  };
  mutable std::unordered_map<int, ChildMap> childMaps_;
};

// Reads the document's structure: objects, hierarchy, poses, component classes
// and which value each field gets. Field values themselves are checked later
// (FieldWriter), once every object is known. Throws SceneFileError.
void MakePlan(const JsonValue& root, ScenePlan& plan, NameIndex& index);

// "text" in double quotes, for messages.
std::string Quote(std::string_view text);

// "; did you mean "X"?" for the candidate within a few typos of `name`, else "".
std::string DidYouMean(std::string_view name, const std::vector<std::string>& candidates);

// "Parent/Child" of a node, for messages.
std::string ObjectPath(const ScenePlan& plan, int node);

}  // namespace bt::scenefile
