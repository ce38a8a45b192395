#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scenefile/ScenePlan.h"

namespace bt::scenefile {

// How a value reads in a message: "the number 3", "the text \"abc\"", "null".
std::string Describe(const JsonValue& v);
// [x, y, z]: exactly three numbers.
bool ReadVec3(const JsonValue& v, Vec3& out);

// What the checking pass found each reference to name, in the order it met
// them; the writing pass meets them in the same order and reuses the answers.
struct ResolvedReferences {
  std::vector<int> targets;  // per reference: the node, then (components) the index on it
};

// Reads the field values of planned components. Without built objects it only
// checks them (types, references, required references) and notes where the
// references lead; with them it writes the values into the components made for
// the plan, which must be visited in the same order as when checking.
class FieldWriter {
 public:
  FieldWriter(const ScenePlan& plan, const NameIndex& index, ResolvedReferences& resolved,
              const std::vector<Object*>* built = nullptr);
  ~FieldWriter();

  // Throws SceneFileError at the first bad value. `target` is the component made
  // for plan.objects[node].components[index], or null to check only.
  void Apply(int node, int index, Component* target);

 private:
  template <class V>
  void Scalar(const FieldInfo& f, const JsonValue& v, Component* target);
  template <class V>
  void List(const FieldInfo& f, const JsonValue& v, Component* target);
  void Set(const FieldInfo& f, const JsonValue& v, Component* target);
  void CheckRequired(const ComponentPlan& c);

  void Read(const JsonValue& v, bool& out);
  void Read(const JsonValue& v, int& out);
  void Read(const JsonValue& v, float& out);
  void Read(const JsonValue& v, std::string& out);
  void Read(const JsonValue& v, Vec2& out);
  void Read(const JsonValue& v, Vec3& out);
  void Read(const JsonValue& v, Color& out);
  void Read(const JsonValue& v, AudioClip& out);
  void Read(const JsonValue& v, Texture& out);
  void Read(const JsonValue& v, Ref<Object>& out);
  void Read(const JsonValue& v, Ref<Component>& out);

  // The node a reference names, or -1 for null.
  int Resolve(const JsonValue& v);
  // A name the current field takes from a catalogue (a material, a picture...) must be in
  // it or be declared by the file.
  void CheckName(const JsonValue& v, std::string_view name);
  void CollectDeclaredNames();
  // Index of the first component on the node that the current field accepts, or -1.
  int AcceptedComponent(int node);
  [[noreturn]] void Fail(const JsonValue* where, std::string problem) const;

  const ScenePlan& plan_;
  const NameIndex& index_;
  ResolvedReferences& resolved_;
  size_t replayed_ = 0;
  const std::vector<Object*>* built_;
  // One default-made component per class, to ask a field whether it accepts
  // a class derived from the one it names.
  std::unordered_map<const ComponentType*, std::unique_ptr<Component>> samples_;
  // Names the file itself adds to a catalogue, by catalogue.
  std::unordered_map<std::string, std::unordered_set<std::string_view>> declared_;

  int node_ = -1;
  const ComponentPlan* component_ = nullptr;
  const FieldSource* source_ = nullptr;
  int element_ = -1;
};

}  // namespace bt::scenefile
