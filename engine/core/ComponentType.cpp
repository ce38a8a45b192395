/*
 * Keeps two process-wide tables, one from names to component classes and one from names to shared
 * static members. The header's Register templates build the records and pass them to AddFields or
 * Add. A mistake is noted as text and registration carries on, so RegistrationProblems tells the
 * full story only once all registering is done.
 */
#include "engine/core/ComponentType.h"

#include <algorithm>

namespace bt {

uint32_t NextComponentTypeIndex() {
  static uint32_t next = 1;
  return next++;
}

const FieldInfo* ComponentType::Field(std::string_view fieldName) const {
  for (const FieldInfo& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::AddFields(ComponentType& type, std::vector<FieldInfo> fields) {
  auto known = types_.find(type.name);
  // TypeOf gives each class a single record, so a different address under this name means a
  // different class; the first one keeps the name.
  if (known != types_.end() && known->second != &type) {
    problems_.push_back("two component classes are registered as \"" + type.name + "\"");
    return;
  }
  types_[type.name] = &type;
  const bool again = !type.fields.empty();
  // Runs before the merge below, which moves the names out. Each clashing pair is reported,
  // counted from 1: a name at i = 2 and j = 0 gives "entries 3" paired with "entries 1".
  for (size_t i = 0; i < fields.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (fields[j].name == fields[i].name) {
        problems_.push_back(type.name + ": field \"" + fields[i].name +
                            "\" is registered twice (entries " + std::to_string(j + 1) + " and " +
                            std::to_string(i + 1) + ")");
      }
    }
  }
  for (FieldInfo& f : fields) {
    if (again && type.Field(f.name)) continue;
    // The first field of a name wins, within one list and across repeated calls; new names are
    // appended.
    if (!type.Field(f.name)) type.fields.push_back(std::move(f));
  }
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = types_.find(std::string(name));
  return it == types_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
  std::vector<const ComponentType*> out;
  for (const auto& [name, type] : types_) out.push_back(type);
  // The map has no fixed order, so sorting by name keeps the result stable.
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
  return out;
}

StaticRegistry& StaticRegistry::Instance() {
  static StaticRegistry registry;
  return registry;
}

void StaticRegistry::Add(StaticInfo info) {
  auto it = byName_.find(info.name);
  if (it != byName_.end()) {
    const StaticInfo& first = statics_[it->second];
    if (first.address != info.address || first.kind != info.kind) {
      problems_.push_back("shared member \"" + info.name +
                          "\" is registered twice for two different members");
    }
    return;
  }
  // The size before push_back is the new entry's index; an index stays valid when the vector
  // reallocates.
  byName_[info.name] = statics_.size();
  statics_.push_back(std::move(info));
}

// The pointer holds only until Add stores another new name, which may move the entries.
const StaticInfo* StaticRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : &statics_[it->second];
}

std::vector<const StaticInfo*> StaticRegistry::All() const {
  std::vector<const StaticInfo*> out;
  for (const StaticInfo& s : statics_) out.push_back(&s);
  return out;
}

}  // namespace bt

namespace bt {

std::vector<std::string> RegistrationProblems() {
  std::vector<std::string> out = ComponentRegistry::Instance().Problems();
  for (const std::string& p : StaticRegistry::Instance().Problems()) out.push_back(p);
  return out;
}

}  // namespace bt
