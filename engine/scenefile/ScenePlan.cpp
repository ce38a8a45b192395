/*
 * Turns the parsed JSON of a scene file into a flat list of object plans, and resolves object
 * paths against that list. MakePlan runs a Planner, whose Entry adds one object, expands a copy,
 * then reads components, recurses into children and applies overrides. Add gives each object the
 * next index and records it in NameIndex, so a path finds only objects already added and copyOf
 * can only look back. The first problem throws SceneFileError and ends the run. Plans keep
 * pointers into the JSON document, which must outlive them.
 */
#include "engine/scenefile/ScenePlan.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Layers.h"
#include "engine/scenefile/FieldValues.h"
#include "engine/scenefile/SceneFile.h"

namespace bt::scenefile {

namespace {

// Below this many children a scan beats building a map.
constexpr size_t kChildMapThreshold = 16;

// Used for messages and suggestions only; EntryKeys decides what is accepted, so a new key has to
// go into both.
const char* const kObjectKeys[] = {"name",       "tag",      "layer",    "active",
                                   "template",   "position", "rotation", "scale",
                                   "components", "children", "copyOf",   "overrides"};

// Edit distance between two names, to point at the name a typo meant.
size_t Distance(std::string_view a, std::string_view b) {
  // One row of the Levenshtein table is enough: after round i, row[j] is the distance from the
  // first i letters of `a` to the first j of `b`. Swapped letters count as two edits, so "tga" is
  // 2 from "tag".
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // The old row[j] is saved before it is overwritten because the next column needs it as its
      // diagonal.
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// "; did you mean "X"?" for the closest candidate within a few typos, else "".
template <class Names>
std::string Suggestion(std::string_view name, const Names& candidates) {
  std::string best;
  // One more than the typos allowed, as the test below is strict: 2 edits for names up to 11
  // letters, 3 for 12 to 15. On a tie the earlier candidate stays.
  size_t bestDistance = std::max<size_t>(2, name.size() / 4) + 1;
  for (const auto& candidate : candidates) {
    std::string_view c(candidate);
    size_t d = Distance(name, c);
    if (d < bestDistance) {
      bestDistance = d;
      best = std::string(c);
    }
  }
  return best.empty() ? "" : "; did you mean " + Quote(best) + "?";
}

std::string TypeSuggestion(std::string_view name) {
  std::vector<std::string> names;
  for (const ComponentType* t : ComponentRegistry::Instance().All()) names.push_back(t->name);
  return Suggestion(name, names);
}

std::string FieldSuggestion(std::string_view name, const ComponentType& type) {
  std::vector<std::string> names;
  for (const FieldInfo& f : type.fields) names.push_back(f.name);
  return Suggestion(name, names);
}

std::string ObjectKeyList() {
  std::string out;
  for (const char* k : kObjectKeys) {
    if (!out.empty()) out += ", ";
    out += k;
  }
  return out;
}

std::string FieldList(const ComponentType& type) {
  if (type.fields.empty()) return type.name + " has no fields a scene can set";
  std::string out = type.name + " has ";
  for (size_t i = 0; i < type.fields.size(); ++i) {
    if (i > 0) out += ", ";
    out += type.fields[i].name;
  }
  return out;
}

// Names the object entry a problem is in; the path is only made for a message.
struct Where {
  int parent = -1;
  size_t ordinal = 0;     // place among its siblings in the file
  std::string_view name;  // empty while the entry's name is not known
};

class Planner {
 public:
  Planner(ScenePlan& plan, NameIndex& index) : plan_(plan), index_(index) {}

  void Document(const JsonValue& root);

 private:
  void Entry(const JsonValue& e, int parent, size_t ordinal);
  void Copy(int source, int self, const JsonValue& copyOf);
  void CheckRoom(const JsonValue& where, const Where& at, size_t adding) const;
  void CheckPlace(const JsonValue& where, const Where& at, const ObjectPlan& node,
                  bool copied) const;
  ComponentPlan Component(const JsonValue& c, const Where& at);
  void Override(const JsonValue& o, int self);
  void Fields(const JsonValue& entry, ComponentPlan& planned, const Where& at, bool isOverride);
  int Add(ObjectPlan node);
  void CheckLayer(const JsonValue& value, std::string_view name, const Where& at);
  const JsonValue* ArrayOrNull(const JsonValue* member, const char* ofWhat, const Where& at) const;

  Where At(int node) const { return {plan_.objects[node].parent, 0, plan_.objects[node].name}; }
  // An unnamed entry shows its place instead: "objects[0]" at the top level, "City/children[2]"
  // below a root object named City.
  std::string Path(const Where& at) const {
    std::string parentPath = at.parent < 0 ? "" : ObjectPath(plan_, at.parent) + "/";
    if (!at.name.empty()) return parentPath + std::string(at.name);
    std::string place = at.parent < 0 ? "objects[" : "children[";
    return parentPath + place + std::to_string(at.ordinal) + "]";
  }
  [[noreturn]] void Fail(const JsonValue* value, const Where& at, std::string component,
                         std::string_view field, std::string problem) const {
    throw SceneFileError{value, Path(at), std::move(component), std::string(field),
                         std::move(problem)};
  }
  // For the document's own keys, outside any object.
  [[noreturn]] static void FailDocument(const JsonValue* value, std::string_view field,
                                        std::string problem) {
    throw SceneFileError{value, "", "", std::string(field), std::move(problem)};
  }

  ScenePlan& plan_;
  NameIndex& index_;
  // Layer names the file adds, to tell before building that they fit.
  std::unordered_set<std::string_view> newLayers_;
  // -1 until CheckLayer first needs the count.
  int freeLayers_ = -1;
};

// The member when it is an array; null when it is absent.
const JsonValue* Planner::ArrayOrNull(const JsonValue* member, const char* ofWhat,
                                      const Where& at) const {
  if (member && !member->IsArray()) {
    Fail(member, at, "", member->Key(),
         std::string("expected an array of ") + ofWhat + ", got " + Describe(*member));
  }
  return member;
}

void Planner::Document(const JsonValue& root) {
  if (!root.IsObject()) {
    FailDocument(
        &root, "",
        "a scene file is one JSON object with \"scene\" and \"objects\", not " + Describe(root));
  }
  // Unknown keys are refused first: "objects" may be left out, so a misspelt one would otherwise
  // pass as a scene with no objects.
  for (const JsonValue& member : root) {
    if (member.Key() != "scene" && member.Key() != "objects") {
      FailDocument(&member, member.Key(),
                   "unknown key; a scene file has \"scene\" and \"objects\"");
    }
  }
  const JsonValue* scene = root.Find("scene");
  if (!scene) FailDocument(&root, "", "missing \"scene\" (the scene's name)");
  if (!scene->IsString() || scene->String().empty()) {
    FailDocument(scene, "scene", "expected the scene's name, got " + Describe(*scene));
  }
  plan_.sceneName = std::string(scene->String());
  plan_.sceneValue = scene;

  const JsonValue* objects = root.Find("objects");
  if (!objects) return;
  if (!objects->IsArray()) {
    FailDocument(objects, "objects", "expected an array of objects, got " + Describe(*objects));
  }
  size_t ordinal = 0;
  for (const JsonValue& e : *objects) Entry(e, -1, ordinal++);
}

// The members of an object entry, found in one pass over it.
struct EntryKeys {
  const JsonValue* name = nullptr;
  const JsonValue* tag = nullptr;
  const JsonValue* layer = nullptr;
  const JsonValue* active = nullptr;
  const JsonValue* isTemplate = nullptr;
  const JsonValue* position = nullptr;
  const JsonValue* rotation = nullptr;
  const JsonValue* scale = nullptr;
  const JsonValue* components = nullptr;
  const JsonValue* children = nullptr;
  const JsonValue* copyOf = nullptr;
  const JsonValue* overrides = nullptr;
  // The first one met; Entry reports it after reading the name, so the message can say which
  // object it is in.
  const JsonValue* unknown = nullptr;

  explicit EntryKeys(const JsonValue& e) {
    for (const JsonValue& m : e) {
      std::string_view k = m.Key();
      // The address of the matching member, so one assignment serves every key; null means the key
      // is unknown.
      const JsonValue** slot = k == "name"         ? &name
                               : k == "tag"        ? &tag
                               : k == "layer"      ? &layer
                               : k == "active"     ? &active
                               : k == "template"   ? &isTemplate
                               : k == "position"   ? &position
                               : k == "rotation"   ? &rotation
                               : k == "scale"      ? &scale
                               : k == "components" ? &components
                               : k == "children"   ? &children
                               : k == "copyOf"     ? &copyOf
                               : k == "overrides"  ? &overrides
                                                   : nullptr;
      if (slot) {
        *slot = &m;
      } else if (!unknown) {
        unknown = &m;
      }
    }
  }
};

// Name, place, pose and limits are checked before Add; after it the object is reached by index,
// since plan_.objects may move its elements as it grows.
void Planner::Entry(const JsonValue& e, int parent, size_t ordinal) {
  Where unnamed{parent, ordinal, {}};
  if (!e.IsObject()) {
    Fail(&e, unnamed, "", "", "an object entry is a JSON object, not " + Describe(e));
  }
  EntryKeys keys(e);

  const JsonValue* name = keys.name;
  if (!name) Fail(&e, unnamed, "", "", "missing \"name\"");
  if (!name->IsString()) Fail(name, unnamed, "", "name", "expected a text, got " + Describe(*name));
  std::string_view nameText = name->String();
  if (nameText.empty()) Fail(name, unnamed, "", "name", "an object's name cannot be empty");
  // Find splits at '/', so such a name could never be reached by a path.
  if (nameText.find('/') != std::string_view::npos) {
    Fail(name, unnamed, "", "name", "a name cannot contain '/': paths use it between names");
  }
  Where at{parent, ordinal, nameText};
  if (keys.unknown) {
    std::string_view key = keys.unknown->Key();
    Fail(keys.unknown, at, "", key,
         "unknown key" + Suggestion(key, kObjectKeys) + " (an object entry has " + ObjectKeyList() +
             ")");
  }

  ObjectPlan node;
  int source = -1;
  if (const JsonValue* copyOf = keys.copyOf) {
    if (!copyOf->IsString()) {
      Fail(copyOf, at, "", "copyOf",
           "expected the path of an earlier object, got " + Describe(*copyOf));
    }
    std::string problem;
    // This object is not in the index yet, so it cannot find itself, and a name reused further
    // down the file does not make this path ambiguous.
    source = index_.Find(plan_, copyOf->String(), problem);
    if (source < 0) Fail(copyOf, at, "", "copyOf", problem + " earlier in the file");
    // An end of 0 marks an entry still being read, here an ancestor of this one. Copying it would
    // need a range that has no end yet.
    if (plan_.objects[source].end == 0) {
      Fail(copyOf, at, "", "copyOf", "an object cannot copy an object it is part of");
    }
    // Starts from all the original's values; keys present in this entry then replace tag, layer,
    // flags and pose. The child list is emptied because it holds indexes of the original's
    // children, and Add fills it anew for the clones.
    node = plan_.objects[source];
    node.children.clear();
    // Like a copy made in play: the copy itself is no template.
    node.isTemplate = false;
  } else if (keys.overrides) {
    Fail(keys.overrides, at, "", "overrides", "overrides belong to a \"copyOf\" entry");
  }
  node.name = nameText;
  node.parent = parent;
  // The end taken from the original would make this entry look finished to a copyOf inside it.
  node.end = 0;
  node.depth = parent < 0 ? 1 : plan_.objects[parent].depth + 1;
  if (source >= 0) node.copies = plan_.objects[source].copies + 1;
  CheckPlace(keys.copyOf ? *keys.copyOf : e, at, node, false);
  // A copy is charged for its whole subtree before any clone is made: an original at 3 with end 6
  // asks for 3 places. Copies of copies can multiply quickly, so a check afterwards would come too
  // late to bound the memory used.
  CheckRoom(keys.copyOf ? *keys.copyOf : e, at,
            source >= 0 ? static_cast<size_t>(plan_.objects[source].end - source) : 1);

  if (const JsonValue* tag = keys.tag) {
    if (!tag->IsString()) Fail(tag, at, "", "tag", "expected a text, got " + Describe(*tag));
    node.tag = tag->String();
  }
  if (const JsonValue* layer = keys.layer) {
    if (!layer->IsString()) {
      Fail(layer, at, "", "layer", "expected a layer name, got " + Describe(*layer));
    }
    node.layer = layer->String();
    CheckLayer(*layer, node.layer, at);
  }
  // Both helpers leave `out` as it is when the key is absent, which keeps the default or the
  // copied value.
  auto flag = [&](const JsonValue* v, bool& out) {
    if (!v) return;
    if (!v->IsBool()) Fail(v, at, "", v->Key(), "expected true or false, got " + Describe(*v));
    out = v->Bool();
  };
  flag(keys.active, node.active);
  flag(keys.isTemplate, node.isTemplate);
  auto vector = [&](const JsonValue* v, Vec3& out) {
    if (v && !ReadVec3(*v, out)) {
      Fail(v, at, "", v->Key(), "expected [x, y, z] (three numbers), got " + Describe(*v));
    }
  };
  vector(keys.position, node.position);
  vector(keys.rotation, node.rotation);
  vector(keys.scale, node.scale);

  int self = Add(std::move(node));
  // Directly after Add, so the clones land right behind their root, and before this entry's own
  // components and overrides, whose values must not get this copy's remap.
  if (source >= 0) Copy(source, self, *keys.copyOf);

  // In a copy these are added to the components it already has; changing a copied one takes an
  // override.
  if (const JsonValue* components = ArrayOrNull(keys.components, "components", at)) {
    for (const JsonValue& c : *components) {
      ComponentPlan planned = Component(c, at);
      plan_.objects[self].components.push_back(std::move(planned));
    }
  }
  if (const JsonValue* children = ArrayOrNull(keys.children, "objects", at)) {
    size_t childOrdinal = 0;
    // Each entry checks its depth before it gets here, so recursion goes at most one call beyond
    // kMaxSceneDepth before it fails.
    for (const JsonValue& child : *children) Entry(child, self, childOrdinal++);
  }
  // Overrides come last so they may reach every object of the copy.
  if (const JsonValue* overrides = ArrayOrNull(keys.overrides, "overrides", at)) {
    for (const JsonValue& o : *overrides) Override(o, self);
  }

  // Closes the entry, so later ones may copy it. With self 10, two clones and one added child, the
  // list holds 14 objects and end is 14.
  plan_.objects[self].end = static_cast<int>(plan_.objects.size());
}

// The file's limits on size; each message names the limit, and the entry that
// crosses it.
void Planner::CheckRoom(const JsonValue& where, const Where& at, size_t adding) const {
  if (plan_.objects.size() + adding <= kMaxSceneObjects) return;
  Fail(&where, at, "", "",
       "the file makes more than " + std::to_string(kMaxSceneObjects) +
           " objects (copies included), the most a scene file may make");
}

// `copied` is true for a descendant pulled in by a copy. The copyOf value is then the place to
// report, since the copy itself may be shallow enough while something below it is not.
void Planner::CheckPlace(const JsonValue& where, const Where& at, const ObjectPlan& node,
                         bool copied) const {
  if (node.depth > kMaxSceneDepth) {
    Fail(&where, at, "", "",
         "objects nest at most " + std::to_string(kMaxSceneDepth) + " levels deep, and " +
             (copied ? "this copy puts one" : "this one would be") + " at level " +
             std::to_string(node.depth));
  }
  // A copy of an object that is already 8 copies deep would be 9 deep and is refused.
  if (node.copies > kMaxCopyDepth) {
    Fail(&where, at, "", "copyOf",
         "copies of copies go at most " + std::to_string(kMaxCopyDepth) +
             " deep, and this copy would make one " + std::to_string(node.copies) + " deep");
  }
}

// Takes the original's descendants and every component value into the copy.
void Planner::Copy(int source, int self, const JsonValue& copyOf) {
  int sourceEnd = plan_.objects[source].end;
  Remap remap{source, sourceEnd, self};
  Where at = At(self);
  // Plan order puts parents first, so each clone's parent is already in place when Add links it.
  for (int i = source + 1; i < sourceEnd; ++i) {
    // A value, not a reference: Add may reallocate plan_.objects.
    ObjectPlan clone = plan_.objects[i];
    // Indexes move by the distance between the two roots. With source 3 and self 10, a parent of 3
    // becomes 10 and an end of 5 becomes 12.
    clone.parent = clone.parent - source + self;
    clone.end = clone.end - source + self;
    // Depth moves by the difference in level: an original at level 1 copied to level 4 puts its
    // level 2 child at level 5.
    clone.depth = clone.depth - plan_.objects[source].depth + plan_.objects[self].depth;
    clone.copies += 1;
    clone.children.clear();
    CheckPlace(copyOf, at, clone, true);
    Add(std::move(clone));
  }
  // Includes the copy's root. A value cloned from an earlier copy keeps that copy's remap and gets
  // this one behind it, which keeps the list oldest first.
  for (int i = self; i < self + (sourceEnd - source); ++i) {
    for (ComponentPlan& c : plan_.objects[i].components) {
      for (FieldSource& f : c.fields) f.remaps.push_back(remap);
    }
  }
}

ComponentPlan Planner::Component(const JsonValue& c, const Where& at) {
  if (!c.IsObject()) {
    Fail(&c, at, "", "", "a component entry is a JSON object, not " + Describe(c));
  }
  const JsonValue* type = c.Find("type");
  if (!type) Fail(&c, at, "", "", "a component entry needs \"type\"");
  if (!type->IsString()) {
    Fail(type, at, "", "type", "expected a component class name, got " + Describe(*type));
  }
  std::string typeName(type->String());
  ComponentPlan planned;
  planned.type = ComponentRegistry::Instance().Find(typeName);
  planned.entry = &c;
  if (!planned.type) {
    Fail(type, at, "", "", "unknown component type " + Quote(typeName) + TypeSuggestion(typeName));
  }
  if (!planned.type->create) {
    Fail(type, at, typeName, "", "this class cannot be made by a scene file");
  }
  Fields(c, planned, at, false);
  return planned;
}

// The entry's "enabled" and field values; an override's replace earlier ones.
void Planner::Fields(const JsonValue& entry, ComponentPlan& planned, const Where& at,
                     bool isOverride) {
  const std::string& typeName = planned.type->name;
  for (const JsonValue& value : entry) {
    std::string_view key = value.Key();
    if (key == "type" || (isOverride && key == "object")) continue;
    // Handled before the field lookup, so "enabled" means the component's switch even if the class
    // has a field of that name.
    if (key == "enabled") {
      if (!value.IsBool()) {
        Fail(&value, at, typeName, key, "expected true or false, got " + Describe(value));
      }
      planned.enabled = value.Bool();
      continue;
    }
    const FieldInfo* field = planned.type->Field(key);
    if (!field) {
      Fail(&value, at, typeName, key,
           "unknown field" + FieldSuggestion(key, *planned.type) + " (" + FieldList(*planned.type) +
               ")");
    }
    // No remaps: the value is written here and has not been taken through a copy. In an override
    // this also drops the remaps of the value it replaces.
    FieldSource source{field, &value, {}};
    if (isOverride) {
      auto same = std::find_if(planned.fields.begin(), planned.fields.end(),
                               [&](const FieldSource& s) { return s.field == field; });
      if (same != planned.fields.end()) {
        *same = std::move(source);
        continue;
      }
    }
    planned.fields.push_back(std::move(source));
  }
}

// { "object": "Body/Wheel", "type": "Class", "enabled": ..., <field>: <value> }
void Planner::Override(const JsonValue& o, int self) {
  // Problems are reported against the copy until the target is known, then against the target.
  Where copyAt = At(self);
  if (!o.IsObject()) {
    Fail(&o, copyAt, "", "overrides", "an override is a JSON object, not " + Describe(o));
  }
  int target = self;
  if (const JsonValue* objectKey = o.Find("object")) {
    if (!objectKey->IsString()) {
      Fail(objectKey, copyAt, "", "object",
           "expected a path inside the copy, got " + Describe(*objectKey));
    }
    std::string problem;
    target = index_.FindBelow(plan_, self, objectKey->String(), problem);
    if (target < 0) Fail(objectKey, copyAt, "", "object", problem);
  }
  Where targetAt = At(target);
  const JsonValue* type = o.Find("type");
  if (!type) Fail(&o, targetAt, "", "", "an override needs \"type\"");
  if (!type->IsString()) {
    Fail(type, targetAt, "", "type", "expected a component class name, got " + Describe(*type));
  }
  ComponentPlan* planned = nullptr;
  // The first component of the class is taken. The pointer stays valid because Fields changes only
  // this component and adds none to the object.
  for (ComponentPlan& c : plan_.objects[target].components) {
    if (c.type->name == type->String()) {
      planned = &c;
      break;
    }
  }
  if (!planned) {
    Fail(type, targetAt, "", "",
         "this object has no " + std::string(type->String()) + " to override");
  }
  Fields(o, *planned, targetAt, true);
}

// The parent must already be in the plan. Children are linked in the order they are added, which
// Child relies on to return the first of a name. The index comes last because it reads the name
// from the plan.
int Planner::Add(ObjectPlan node) {
  int self = static_cast<int>(plan_.objects.size());
  int parent = node.parent;
  plan_.objects.push_back(std::move(node));
  if (parent >= 0) plan_.objects[parent].children.push_back(self);
  index_.Add(plan_, self);
  return self;
}

void Planner::CheckLayer(const JsonValue& value, std::string_view name, const Where& at) {
  if (name.empty()) Fail(&value, at, "", "layer", "a layer name cannot be empty");
  // A new name takes one layer, however many objects use it.
  if (Layers::Find(name) >= 0 || newLayers_.count(name)) return;
  if (freeLayers_ < 0) {
    freeLayers_ = 0;
    for (int i = 1; i < Layers::kCount; ++i) {
      if (Layers::Name(i).empty()) ++freeLayers_;
    }
  }
  // With 2 free layers the third new name fails.
  if (static_cast<int>(newLayers_.size()) >= freeLayers_) {
    Fail(&value, at, "", "layer",
         "no layer is left for " + Quote(name) + ": all 32 layers have names");
  }
  newLayers_.insert(name);
}

}  // namespace

void NameIndex::Add(const ScenePlan& plan, int node) {
  // The first node keeps its place while duplicates only raise the count, which lets Find tell a
  // unique name from an ambiguous one.
  Entry& e = byName_[plan.objects[node].name];
  if (e.count++ == 0) e.first = node;
}

// For "Car/Body/Wheel" this looks up Car among all names, then hands "Body/Wheel" to FindBelow.
int NameIndex::Find(const ScenePlan& plan, std::string_view path, std::string& problem) const {
  if (path.empty()) {
    problem = "an empty path names no object (write null for none)";
    return -1;
  }
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  auto it = byName_.find(head);
  if (it == byName_.end()) {
    problem = "no object is named " + Quote(head);
    return -1;
  }
  if (it->second.count > 1) {
    problem = std::to_string(it->second.count) + " objects are named " + Quote(head) +
              "; name one by a path from a uniquely named object (" +
              Quote("Parent/" + std::string(head)) + ")";
    return -1;
  }
  if (slash == std::string_view::npos) return it->second.first;
  return FindBelow(plan, it->second.first, path.substr(slash + 1), problem);
}

// Steps down one child per part. An empty path skips the loop and gives `node` back; on failure
// the message names the last object reached.
int NameIndex::FindBelow(const ScenePlan& plan, int node, std::string_view path,
                         std::string& problem) const {
  int at = node;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    int next = Child(plan, at, part);
    if (next < 0) {
      problem = Quote(ObjectPath(plan, at)) + " has no child " + Quote(part);
      return -1;
    }
    at = next;
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  return at;
}

int NameIndex::Child(const ScenePlan& plan, int node, std::string_view name) const {
  const std::vector<int>& children = plan.objects[node].children;
  if (children.size() < kChildMapThreshold) {
    for (int c : children) {
      if (plan.objects[c].name == name) return c;
    }
    return -1;
  }
  ChildMap& map = childMaps_[node];
  // Catches up from where the last lookup stopped: with 16 children seen and 20 now, only indexes
  // 16 to 19 are added. This holds because children are only appended. emplace keeps the first
  // child of a name, the same answer as the scan above.
  for (; map.seen < children.size(); ++map.seen) {
    int c = children[map.seen];
    map.byName.emplace(plan.objects[c].name, c);
  }
  auto it = map.byName.find(name);
  return it == map.byName.end() ? -1 : it->second;
}

// If this throws, plan and index keep what was added before the problem, with the open entries'
// end still 0, so they are not fit for use.
void MakePlan(const JsonValue& root, ScenePlan& plan, NameIndex& index) {
  Planner(plan, index).Document(root);
}

std::string DidYouMean(std::string_view name, const std::vector<std::string>& candidates) {
  return Suggestion(name, candidates);
}

std::string Quote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out += text;
  out += '"';
  return out;
}

std::string ObjectPath(const ScenePlan& plan, int node) {
  std::vector<std::string_view> names;
  // Goes up to the root, so the names come out last first and are joined in reverse.
  for (int at = node; at >= 0; at = plan.objects[at].parent) names.push_back(plan.objects[at].name);
  std::string out;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += *it;
  }
  return out;
}

}  // namespace bt::scenefile
