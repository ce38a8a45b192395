#include "engine/core/ComponentType.h"

#include <algorithm>

namespace bt {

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

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = types_.find(std::string(name));
  return it == types_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
  std::vector<const ComponentType*> out;
  for (const auto& [name, type] : types_) out.push_back(type);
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
    statics_[it->second] = std::move(info);
    return;
  }
  byName_[info.name] = statics_.size();
  statics_.push_back(std::move(info));
}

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
