/*
 * Reads the JSON values of a scene file into component fields and stops at the first problem with
 * a SceneFileError naming the object, component and field. The work takes two passes over one
 * plan: without built objects, names are checked and references are resolved to indices; with
 * them, those indices are replayed into real handles. Both passes must therefore visit the same
 * components and fields in the same order and share the same ResolvedReferences.
 */
#include "engine/scenefile/FieldValues.h"

#include <climits>

#include "engine/core/NameCatalogs.h"

namespace bt::scenefile {

namespace {

constexpr size_t kShownTextLength = 40;

// Needs room for count floats in out. A wrong length is refused before anything is written, but a
// value that is not a number leaves the entries before it filled in, so the output counts only on
// true.
bool ReadNumbers(const JsonValue& v, float* out, size_t count) {
  if (!v.IsArray() || v.Size() != count) return false;
  for (const JsonValue& n : v) {
    if (!n.IsNumber()) return false;
    *out++ = static_cast<float>(n.Number());
  }
  return true;
}

// The phrases are set into messages after "expected" and "each value", so a new one must read well
// in both places.
const char* KindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool:
      return "true or false";
    case FieldKind::Int:
      return "an integer";
    case FieldKind::Float:
      return "a number";
    case FieldKind::String:
      return "a text";
    case FieldKind::Vec2:
      return "[x, y] (two numbers)";
    case FieldKind::Vec3:
      return "[x, y, z] (three numbers)";
    case FieldKind::Color:
      return "[r, g, b] or [r, g, b, a] (numbers from 0 to 1)";
    case FieldKind::Clip:
      return "a sound clip name (or null)";
    case FieldKind::Texture:
      return "a texture name (or null)";
    case FieldKind::ObjectRef:
      return "the path of an object (or null)";
    case FieldKind::ComponentRef:
      return "the path of the object carrying the component (or null)";
    case FieldKind::List:
      return "an array";
  }
  return "a value";
}

}  // namespace

std::string Describe(const JsonValue& v) {
  switch (v.GetType()) {
    case JsonValue::Type::Null:
      return "null";
    case JsonValue::Type::Bool:
      return v.Bool() ? "true" : "false";
    case JsonValue::Type::String: {
      std::string_view s = v.String();
      if (s.size() <= kShownTextLength) return "the text " + Quote(s);
      // A text of 41 bytes shows its first 40 and three dots.
      return "the text " + Quote(std::string(s.substr(0, kShownTextLength)) + "...");
    }
    case JsonValue::Type::Array:
    case JsonValue::Type::Object: {
      std::string shown = v.Dump(kShownTextLength);
      // An empty dump means there is no short form to show, so the message falls back to a
      // summary.
      if (!shown.empty()) return shown;
      return v.IsArray() ? "an array of " + std::to_string(v.Size()) + " values" : "an object";
    }
    case JsonValue::Type::Int:
    case JsonValue::Type::Float:
      break;
  }
  return "the number " + v.Dump(kShownTextLength);
}

// On failure out keeps its value, as the numbers go through a local array first.
bool ReadVec3(const JsonValue& v, Vec3& out) {
  float n[3];
  if (!ReadNumbers(v, n, 3)) return false;
  out = {n[0], n[1], n[2]};
  return true;
}

// A null built selects the checking pass. Declared names are gathered only then, because CheckName
// returns at once in the other pass.
FieldWriter::FieldWriter(const ScenePlan& plan, const NameIndex& index,
                         ResolvedReferences& resolved, const std::vector<Object*>* built)
    : plan_(plan), index_(index), resolved_(resolved), built_(built) {
  if (!built_) CollectDeclaredNames();
}

// Walks the whole plan before any field is read, so a name may be used earlier in the file than
// the component that defines it.
void FieldWriter::CollectDeclaredNames() {
  for (const ObjectPlan& node : plan_.objects) {
    for (const ComponentPlan& c : node.components) {
      for (const FieldSource& s : c.fields) {
        if (!s.field->definesInCatalog.empty() && s.value->IsString()) {
          declared_[s.field->definesInCatalog].insert(s.value->String());
        }
      }
    }
  }
}

// A field without a catalog, or with one that is not defined, takes any name. Otherwise the name
// must be in the catalog now or be declared somewhere in this plan.
void FieldWriter::CheckName(const JsonValue& v, std::string_view name) {
  if (built_) return;  // checked in the first pass
  const std::string& id = source_->field->catalog;
  if (id.empty()) return;
  const NameCatalogs::Catalog* catalog = NameCatalogs::Instance().Find(id);
  if (!catalog || catalog->has(name)) return;
  auto declared = declared_.find(id);
  if (declared != declared_.end() && declared->second.count(name)) return;
  Fail(&v, "no " + catalog->what + " is named " + Quote(name) + DidYouMean(name, catalog->names()));
}

FieldWriter::~FieldWriter() = default;

// Sets the node, component, source and element that Fail uses to say where a problem is. With a
// null target the values are still read and checked, just not stored.
void FieldWriter::Apply(int node, int index, Component* target) {
  node_ = node;
  component_ = &plan_.objects[node].components[index];
  for (const FieldSource& s : component_->fields) {
    source_ = &s;
    element_ = -1;
    Set(*s.field, *s.value, target);
  }
  source_ = nullptr;
  // Comes after the values have been read, so a value of the wrong type is reported before a
  // reference that is not wired.
  CheckRequired(*component_);
}

void FieldWriter::Set(const FieldInfo& f, const JsonValue& v, Component* target) {
  switch (f.kind) {
    case FieldKind::Bool:
      return Scalar<bool>(f, v, target);
    case FieldKind::Int:
      return Scalar<int>(f, v, target);
    case FieldKind::Float:
      return Scalar<float>(f, v, target);
    case FieldKind::String:
      return Scalar<std::string>(f, v, target);
    case FieldKind::Vec2:
      return Scalar<Vec2>(f, v, target);
    case FieldKind::Vec3:
      return Scalar<Vec3>(f, v, target);
    case FieldKind::Color:
      return Scalar<Color>(f, v, target);
    case FieldKind::Clip:
      return Scalar<AudioClip>(f, v, target);
    case FieldKind::Texture:
      return Scalar<Texture>(f, v, target);
    case FieldKind::ObjectRef:
      return Scalar<Ref<Object>>(f, v, target);
    case FieldKind::ComponentRef: {
      // The member is a Ref of some class that is not known here, so Scalar, which needs the exact
      // type, cannot store it.
      Ref<Component> ref;
      Read(v, ref);
      // Every Ref<T> is a RefBase with nothing added, as the scene's copies rely on too.
      if (target) f.Get<RefBase>(*target) = ref;
      return;
    }
    case FieldKind::List:
      break;
  }
  // Only a list gets this far; its element kind now picks the type to read.
  switch (f.elementKind) {
    case FieldKind::Bool:
      return List<bool>(f, v, target);
    case FieldKind::Int:
      return List<int>(f, v, target);
    case FieldKind::Float:
      return List<float>(f, v, target);
    case FieldKind::String:
      return List<std::string>(f, v, target);
    case FieldKind::Vec2:
      return List<Vec2>(f, v, target);
    case FieldKind::Vec3:
      return List<Vec3>(f, v, target);
    case FieldKind::Color:
      return List<Color>(f, v, target);
    case FieldKind::Clip:
      return List<AudioClip>(f, v, target);
    case FieldKind::Texture:
      return List<Texture>(f, v, target);
    case FieldKind::ObjectRef:
      return List<Ref<Object>>(f, v, target);
    case FieldKind::ComponentRef:
      return List<Ref<Component>>(f, v, target);
    case FieldKind::List:
      Fail(&v, "a list of lists cannot be set from a scene file");
  }
}

// Reading starts from a default value, so a null clip, texture or object reference replaces what
// the component held with the default instead of leaving it.
template <class V>
void FieldWriter::Scalar(const FieldInfo& f, const JsonValue& v, Component* target) {
  V value{};
  Read(v, value);
  if (target) f.Get<V>(*target) = std::move(value);
}

// The list is built in full before it is stored, so a bad entry leaves the component's old list in
// place; an empty array stores an empty list.
template <class V>
void FieldWriter::List(const FieldInfo& f, const JsonValue& v, Component* target) {
  if (!v.IsArray()) {
    Fail(&v, std::string("expected an array, each value ") + KindName(f.elementKind) + ", got " +
                 Describe(v));
  }
  std::vector<V> values;
  values.reserve(v.Size());
  // Tells Fail which entry is being read: a problem in the third one is shown as index 2. It goes
  // back to -1 afterwards so that later messages carry no index.
  element_ = 0;
  for (const JsonValue& item : v) {
    V value{};
    Read(item, value);
    ++element_;
    values.push_back(std::move(value));
  }
  element_ = -1;
  if (!target) return;
  if constexpr (std::is_same_v<V, Ref<Component>>) {
    // The member is a std::vector<Ref<T>> of the field's class; the handles were
    // checked against T above.
    f.assignRefs(*target, std::vector<RefBase>(values.begin(), values.end()));
  } else {
    f.Get<std::vector<V>>(*target) = std::move(values);
  }
}

void FieldWriter::Read(const JsonValue& v, bool& out) {
  if (!v.IsBool()) Fail(&v, "expected true or false, got " + Describe(v));
  out = v.Bool();
}

void FieldWriter::Read(const JsonValue& v, int& out) {
  if (!v.IsInt()) Fail(&v, "expected an integer, got " + Describe(v));
  // Tested before the cast, so 2147483648, one more than fits, is reported instead of being
  // changed into another number.
  if (v.Int() < INT_MIN || v.Int() > INT_MAX) {
    Fail(&v, "expected an integer that fits 32 bits, got " + Describe(v));
  }
  out = static_cast<int>(v.Int());
}

void FieldWriter::Read(const JsonValue& v, float& out) {
  if (!v.IsNumber()) Fail(&v, "expected a number, got " + Describe(v));
  out = static_cast<float>(v.Number());
}

void FieldWriter::Read(const JsonValue& v, std::string& out) {
  if (!v.IsString()) Fail(&v, "expected a text, got " + Describe(v));
  CheckName(v, v.String());
  out = std::string(v.String());
}

void FieldWriter::Read(const JsonValue& v, Vec2& out) {
  float n[2];
  if (!ReadNumbers(v, n, 2)) Fail(&v, "expected [x, y] (two numbers), got " + Describe(v));
  out = {n[0], n[1]};
}

void FieldWriter::Read(const JsonValue& v, Vec3& out) {
  if (!ReadVec3(v, out)) Fail(&v, "expected [x, y, z] (three numbers), got " + Describe(v));
}

void FieldWriter::Read(const JsonValue& v, Color& out) {
  float n[4] = {1, 1, 1, 1};
  // [0.2, 0.4, 0.6] fills three channels and leaves alpha at 1. For an array of four the first
  // call fails on the length alone and n is untouched for the second.
  bool ok = ReadNumbers(v, n, 3) || ReadNumbers(v, n, 4);
  // One channel outside 0 to 1, such as 1.2, refuses the whole colour.
  for (float c : n) ok = ok && c >= 0 && c <= 1;
  if (!ok) Fail(&v, std::string("expected ") + KindName(FieldKind::Color) + ", got " + Describe(v));
  out = {n[0], n[1], n[2], n[3]};
}

void FieldWriter::Read(const JsonValue& v, AudioClip& out) {
  if (v.IsNull()) return;
  if (!v.IsString()) Fail(&v, "expected a sound clip name or null, got " + Describe(v));
  // An empty name skips the catalog, which would otherwise have to contain it.
  if (!v.String().empty()) CheckName(v, v.String());
  out.name = std::string(v.String());
}

void FieldWriter::Read(const JsonValue& v, Texture& out) {
  if (v.IsNull()) return;
  if (!v.IsString()) Fail(&v, "expected a texture name or null, got " + Describe(v));
  if (!v.String().empty()) CheckName(v, v.String());
  out.name = std::string(v.String());
}

// The checking pass records one entry per reference, with -1 for null. The second pass takes the
// entries in turn through replayed_ and does not look at the JSON again.
void FieldWriter::Read(const JsonValue& v, Ref<Object>& out) {
  if (built_) {
    int node = resolved_.targets[replayed_++];
    if (node >= 0) out = Ref<Object>((*built_)[node]);
    return;
  }
  resolved_.targets.push_back(Resolve(v));
}

// A null takes one entry, -1, and any other reference takes two: the second component of object 5
// is recorded as 5, 1. Reading and recording must use the same number of entries, or all later
// references would be shifted.
void FieldWriter::Read(const JsonValue& v, Ref<Component>& out) {
  if (built_) {
    int node = resolved_.targets[replayed_++];
    if (node < 0) return;
    int index = resolved_.targets[replayed_++];
    // Relies on the built object keeping its components in the order of the plan.
    out = Ref<Component>((*built_)[node]->Components()[index].get());
    return;
  }
  int node = Resolve(v);
  resolved_.targets.push_back(node);
  if (node < 0) return;
  int index = AcceptedComponent(node);
  if (index < 0) {
    Fail(&v, Quote(ObjectPath(plan_, node)) + " has no " + source_->field->targetTypeName);
  }
  resolved_.targets.push_back(index);
}

// Returns the index of the object in the plan, or -1 for null; a path that leads nowhere throws.
int FieldWriter::Resolve(const JsonValue& v) {
  if (v.IsNull()) return -1;
  if (!v.IsString()) {
    FieldKind kind = source_->field->kind == FieldKind::List ? source_->field->elementKind
                                                             : source_->field->kind;
    Fail(&v, std::string("expected ") + KindName(kind) + ", got " + Describe(v));
  }
  std::string problem;
  int node = index_.Find(plan_, v.String(), problem);
  if (node < 0) Fail(&v, problem);
  for (const Remap& r : source_->remaps) {
    // Moves an index from one range of the plan to the same place in another: with begin 10, end
    // 15 and to 30, object 12 becomes 42 - 10 = 32. The remaps run in order, each on the result of
    // the one before.
    if (node >= r.begin && node < r.end) node = node - r.begin + r.to;
  }
  // An object and those below it fill the range from its index up to, but not including, end: for
  // object 4 with end 7, targets 4, 5 and 6 are refused and 7 is accepted. The test uses the index
  // after remapping.
  if (source_->field->outsideOwnObject && node >= node_ && node < plan_.objects[node_].end) {
    Fail(&v, Quote(ObjectPath(plan_, node)) +
                 (node == node_ ? " is this component's own object"
                                : " is below this component's own object") +
                 "; this reference must lead away from it");
  }
  return node;
}

// The first match in plan order wins, so an object with two fitting components always yields the
// earlier one.
int FieldWriter::AcceptedComponent(int node) {
  const FieldInfo& f = *source_->field;
  const auto& components = plan_.objects[node].components;
  for (size_t i = 0; i < components.size(); ++i) {
    const ComponentType* type = components[i].type;
    if (!f.acceptsTarget || type->name == f.targetTypeName) return static_cast<int>(i);
    // The test needs an instance to look at, so one sample per type is created when first needed
    // and kept for later references.
    auto& sample = samples_[type];
    if (!sample) sample = type->create();
    if (f.acceptsTarget(sample.get())) return static_cast<int>(i);
  }
  return -1;
}

void FieldWriter::CheckRequired(const ComponentPlan& c) {
  for (const FieldInfo& f : c.type->fields) {
    if (!f.required) continue;
    const FieldSource* given = nullptr;
    for (const FieldSource& s : c.fields) {
      // When a field is given twice the last entry counts, as it does in Apply, where the later
      // value overwrites the earlier.
      if (s.field == &f) given = &s;
    }
    // Points Fail at this field. It is null when the field was not given, so that case throws
    // directly with the component's own entry and the field's name.
    source_ = given;
    element_ = -1;
    if (!given) {
      throw SceneFileError{c.entry, ObjectPath(plan_, node_), c.type->name, f.name,
                           "this reference must be wired: the component cannot work without it"};
    }
    const JsonValue& v = *given->value;
    if (v.IsNull()) Fail(&v, "this reference must be wired, not null");
    if (v.IsArray()) {
      element_ = 0;
      // Entries are looked at one by one, so an empty list passes.
      for (const JsonValue& item : v) {
        if (item.IsNull()) Fail(&item, "this list must name an object in every entry");
        ++element_;
      }
    }
  }
}

// Never returns, and the callers depend on it: after a failed type test they go straight on to use
// the value. Without a current source the field name stays empty.
void FieldWriter::Fail(const JsonValue* where, std::string problem) const {
  std::string field;
  if (source_) {
    field = source_->field->name;
    if (element_ >= 0) {
      field += '[';
      field += std::to_string(element_);
      field += ']';
    }
  }
  throw SceneFileError{where, ObjectPath(plan_, node_), component_ ? component_->type->name : "",
                       std::move(field), std::move(problem)};
}

}  // namespace bt::scenefile
