#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/NameCatalogs.h"

namespace bt {

class Component;

// Which steps a component class overrides; the scene keeps a list per step.
enum StepBits : uint32_t {
  kStepCreate = 1u << 0,
  kStepSceneStart = 1u << 1,
  kStepPhysics = 1u << 2,
  kStepFrame = 1u << 3,
  kStepIK = 1u << 4,
  kStepAfterFrame = 1u << 5,
  kStepTrigger = 1u << 6,
  kStepCollision = 1u << 7,
  kStepPointer = 1u << 8,
};

enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vec2,
  Vec3,
  Color,
  Clip,
  Texture,
  ObjectRef,
  ComponentRef,
  List
};

// One public field of a component class, as scene files and scripts see it.
struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Int;
  FieldKind elementKind = FieldKind::Int;  // for lists
  // For component references (and lists of them): the class the target must be.
  std::string targetTypeName;
  std::function<bool(Component*)> acceptsTarget;
  // A reference the scene must wire: a scene file that leaves it unset is an error.
  bool required = false;
  // A reference that must lead away from its own component's object: neither the
  // object itself nor anything below it (a camera chasing its own child drifts
  // away for ever).
  bool outsideOwnObject = false;
  // For a name another module owns (a material, a picture, a sound clip...): the
  // NameCatalogs id it must be in; empty for free text. Clip and texture fields
  // name their catalogue by themselves.
  std::string catalog;
  // A scene file's value of this field adds a name to that catalogue for the
  // file's other fields (a material the file declares).
  std::string definesInCatalog;
  // Address of the member inside a component of the owning class.
  std::function<void*(Component&)> address;
  // Copies the member from one component of the owning class to another.
  std::function<void(Component& to, const Component& from)> copyValue;
  // For lists of references: visits each handle in the list / replaces the list.
  std::function<void(Component&, const std::function<void(RefBase&)>&)> eachRef;
  std::function<void(Component&, const std::vector<RefBase>&)> assignRefs;

  template <class V>
  V& Get(Component& c) const {
    return *static_cast<V*>(address(c));
  }

  // For registration: Field("material", &MeshRenderer::material).Names(catalog::kMaterial).
  FieldInfo&& Names(std::string catalogId) && {
    catalog = std::move(catalogId);
    return std::move(*this);
  }
  FieldInfo&& Defines(std::string catalogId) && {
    definesInCatalog = std::move(catalogId);
    return std::move(*this);
  }
  FieldInfo&& OutsideOwnObject() && {
    outsideOwnObject = true;
    return std::move(*this);
  }
};

struct ComponentType {
  std::string name;
  int priority = 0;
  uint32_t steps = 0;
  // Numbers the classes from 1, for the scene's list of components by class.
  uint32_t index = 0;
  std::function<std::unique_ptr<Component>()> create;
  // Copy of all settings (the copy constructor where the class has one, else the fields).
  std::function<std::unique_ptr<Component>(const Component&)> copy;
  std::vector<FieldInfo> fields;

  bool Has(uint32_t step) const { return (steps & step) != 0; }
  const FieldInfo* Field(std::string_view fieldName) const;
};

// Kind deduction for member types: the plain ones, one line each.
template <class V>
struct FieldTraits;
template <FieldKind K>
struct PlainField {
  static constexpr FieldKind kKind = K;
};
template <>
struct FieldTraits<bool> : PlainField<FieldKind::Bool> {};
template <>
struct FieldTraits<int> : PlainField<FieldKind::Int> {};
template <>
struct FieldTraits<float> : PlainField<FieldKind::Float> {};
template <>
struct FieldTraits<std::string> : PlainField<FieldKind::String> {};
template <>
struct FieldTraits<Vec3> : PlainField<FieldKind::Vec3> {};
template <>
struct FieldTraits<Vec2> : PlainField<FieldKind::Vec2> {};
template <>
struct FieldTraits<Color> : PlainField<FieldKind::Color> {};
template <>
struct FieldTraits<AudioClip> : PlainField<FieldKind::Clip> {};
template <>
struct FieldTraits<Texture> : PlainField<FieldKind::Texture> {};
template <class T>
struct FieldTraits<Ref<T>> {
  static constexpr FieldKind kKind =
      std::is_same_v<T, Object> ? FieldKind::ObjectRef : FieldKind::ComponentRef;
};
template <class E>
struct FieldTraits<std::vector<E>> {
  static constexpr FieldKind kKind = FieldKind::List;
  static constexpr FieldKind kElement = FieldTraits<E>::kKind;
};

template <class V>
struct RefTarget {
  using Type = void;
};
template <class T>
struct RefTarget<Ref<T>> {
  using Type = T;
};
template <class E>
struct RefTarget<std::vector<E>> {
  using Type = typename RefTarget<E>::Type;
};

// Describes a member: Field("mass", &RigidBody::mass).
template <class C, class V>
FieldInfo Field(std::string name, V C::*member, bool required = false) {
  FieldInfo f;
  f.name = std::move(name);
  f.kind = FieldTraits<V>::kKind;
  if constexpr (FieldTraits<V>::kKind == FieldKind::List) f.elementKind = FieldTraits<V>::kElement;
  f.required = required;
  FieldKind named = f.kind == FieldKind::List ? f.elementKind : f.kind;
  if (named == FieldKind::Clip) f.catalog = catalog::kSoundClip;
  if (named == FieldKind::Texture) f.catalog = catalog::kPicture;
  f.address = [member](Component& c) -> void* { return &(static_cast<C&>(c).*member); };
  f.copyValue = [member](Component& to, const Component& from) {
    static_cast<C&>(to).*member = static_cast<const C&>(from).*member;
  };
  using Target = typename RefTarget<V>::Type;
  if constexpr (FieldTraits<V>::kKind == FieldKind::List && !std::is_void_v<Target>) {
    f.eachRef = [member](Component& c, const std::function<void(RefBase&)>& visit) {
      for (auto& r : static_cast<C&>(c).*member) visit(r);
    };
    f.assignRefs = [member](Component& c, const std::vector<RefBase>& refs) {
      auto& list = static_cast<C&>(c).*member;
      list.clear();
      for (const RefBase& r : refs) {
        typename V::value_type item;
        static_cast<RefBase&>(item) = r;
        list.push_back(item);
      }
    };
  }
  if constexpr (!std::is_void_v<Target> && !std::is_same_v<Target, Object>) {
    f.targetTypeName = Target::kTypeName;
    f.acceptsTarget = [](Component* c) { return dynamic_cast<Target*>(c) != nullptr; };
  }
  return f;
}

// A wired reference the scene must set.
template <class C, class V>
FieldInfo Required(std::string name, V C::*member) {
  return Field(std::move(name), member, true);
}

// Registration with each name written once, taken from the member itself:
//   reg.Register<CarScript>({BT_FIELD(CarScript, CarTotals), BT_REQUIRED(CarScript, Player)});
//   BT_STATIC(GUIControls, TotalCoins);   // scripts see "GUIControls.TotalCoins"
#define BT_FIELD(Class, member) ::bt::Field(#member, &Class::member)
#define BT_REQUIRED(Class, member) ::bt::Required(#member, &Class::member)
#define BT_STATIC(Class, member) \
  ::bt::StaticRegistry::Instance().Register(#Class "." #member, &Class::member)

template <class T>
constexpr int PriorityOf() {
  if constexpr (requires { T::kPriority; }) {
    return T::kPriority;
  } else {
    return 0;
  }
}

template <class T>
uint32_t StepsOf();

uint32_t NextComponentTypeIndex();

// The type record of a component class, built on first use.
template <class T>
ComponentType& TypeOf() {
  static ComponentType type = [] {
    ComponentType t;
    t.name = T::kTypeName;
    t.priority = PriorityOf<T>();
    t.steps = StepsOf<T>();
    t.index = NextComponentTypeIndex();
    if constexpr (std::is_default_constructible_v<T>) {
      t.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    if constexpr (std::is_copy_constructible_v<T>) {
      t.copy = [](const Component& c) {
        return std::unique_ptr<Component>(new T(static_cast<const T&>(c)));
      };
    }
    return t;
  }();
  return type;
}

// Names → types for scene files; every component class that a scene may name is
// registered once, with the fields a scene may set.
class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();

  // Registering a class again (a second registration call) keeps the fields it
  // already has; a name twice in one field list, or two classes under one type
  // name, is a problem (see Problems()).
  template <class T>
  ComponentType& Register(std::vector<FieldInfo> fields = {}) {
    ComponentType& t = TypeOf<T>();
    AddFields(t, std::move(fields));
    return t;
  }
  const ComponentType* Find(std::string_view name) const;
  std::vector<const ComponentType*> All() const;

  // Registration mistakes found so far, one line each; the game refuses to start
  // while there is one.
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  void AddFields(ComponentType& type, std::vector<FieldInfo> fields);

  std::unordered_map<std::string, const ComponentType*> types_;
  std::vector<std::string> problems_;
};

// Shared static members by "Class.Member", for scripts and the console.
struct StaticInfo {
  std::string name;
  FieldKind kind = FieldKind::Int;
  FieldKind elementKind = FieldKind::Int;  // for lists
  void* address = nullptr;
};

class StaticRegistry {
 public:
  static StaticRegistry& Instance();

  template <class V>
  void Register(std::string name, V* address) {
    StaticInfo info{std::move(name), FieldTraits<V>::kKind, FieldKind::Int, address};
    if constexpr (FieldTraits<V>::kKind == FieldKind::List)
      info.elementKind = FieldTraits<V>::kElement;
    Add(std::move(info));
  }
  // The same member registered again is harmless; another member under a name
  // already taken is a problem, and the first registration stays.
  void Add(StaticInfo info);
  const StaticInfo* Find(std::string_view name) const;
  std::vector<const StaticInfo*> All() const;
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  std::vector<StaticInfo> statics_;
  std::unordered_map<std::string, size_t> byName_;
  std::vector<std::string> problems_;
};

// Every registration problem of both registries, one line each (empty: none).
std::vector<std::string> RegistrationProblems();

}  // namespace bt
