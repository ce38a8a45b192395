/*
 * Registers component classes and shared variables, then looks them up by name and checks the
 * descriptions that come back. A component's field descriptors carry a kind, reference details and
 * typed access, so a value can be written into a component known only by its base reference.
 * Static entries carry an address and a kind instead. Each test registers what it needs before
 * looking it up, so none relies on another having run first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/ComponentType.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"

namespace bt {
namespace {

using ::testing::ElementsAre;

struct Target : Component {
  static constexpr const char* kTypeName = "RegistryTarget";
};
struct OtherTarget : Component {
  static constexpr const char* kTypeName = "RegistryOtherTarget";
};

// Between them the members cover the field kinds checked below. The frames counter is left out of
// the registration and only shows that the component runs.
struct Turret : Component {
  static constexpr const char* kTypeName = "RegistryTurret";
  static constexpr int kPriority = 3;
  int ammo = 10;
  float range = 1;
  bool armed = false;
  std::string label;
  Vec3 aim;
  Ref<Object> base;
  Ref<Target> target;
  std::vector<Ref<Object>> patrol;
  std::vector<float> ranges;
  int frames = 0;
  void OnFrame() override { ++frames; }
};

// Describes nine of the ten members. Only base goes through Required, so its descriptor is the one
// with required set.
void RegisterTurret() {
  ComponentRegistry::Instance().Register<Turret>(
      {Field("ammo", &Turret::ammo), Field("range", &Turret::range), Field("armed", &Turret::armed),
       Field("label", &Turret::label), Field("aim", &Turret::aim), Required("base", &Turret::base),
       Field("target", &Turret::target), Field("patrol", &Turret::patrol),
       Field("ranges", &Turret::ranges)});
}

TEST(ComponentRegistry, DescribesRegisteredClassesByName) {
  RegisterTurret();
  RegisterTurret();  // registering twice keeps one set of fields
  const ComponentType* type = ComponentRegistry::Instance().Find("RegistryTurret");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->priority, 3);
  // This flag is not passed to Register; it follows from Turret overriding OnFrame.
  EXPECT_TRUE(type->Has(kStepFrame));
  ASSERT_EQ(type->fields.size(), 9u);
  struct Expect {
    const char* name;
    FieldKind kind;
  };
  for (const Expect& e : {Expect{"ammo", FieldKind::Int}, Expect{"range", FieldKind::Float},
                          Expect{"armed", FieldKind::Bool}, Expect{"label", FieldKind::String},
                          Expect{"aim", FieldKind::Vec3}, Expect{"base", FieldKind::ObjectRef},
                          Expect{"target", FieldKind::ComponentRef},
                          Expect{"patrol", FieldKind::List}, Expect{"ranges", FieldKind::List}}) {
    const FieldInfo* f = type->Field(e.name);
    // Stops the test here, since the next check dereferences the descriptor.
    ASSERT_NE(f, nullptr) << e.name;
    EXPECT_EQ(f->kind, e.kind) << e.name;
  }
  EXPECT_EQ(type->Field("nothing"), nullptr);
  EXPECT_TRUE(type->Field("base")->required);
  EXPECT_FALSE(type->Field("target")->required);
  // For a list, kind says only List; elementKind tells what it holds.
  EXPECT_EQ(type->Field("patrol")->elementKind, FieldKind::ObjectRef);
  EXPECT_EQ(type->Field("ranges")->elementKind, FieldKind::Float);
  // The visitor is set only where the elements are handles, so code must test it before calling it
  // on a list such as ranges.
  EXPECT_TRUE(type->Field("patrol")->eachRef);
  EXPECT_FALSE(type->Field("ranges")->eachRef);
  const FieldInfo* target = type->Field("target");
  EXPECT_EQ(target->targetTypeName, "RegistryTarget");
  // These two live outside any scene, as the target check looks at the class alone.
  Target t;
  OtherTarget o;
  EXPECT_TRUE(target->acceptsTarget(&t));
  // Both structs derive from Component, so sharing that base is not enough to be accepted.
  EXPECT_FALSE(target->acceptsTarget(&o));
  EXPECT_EQ(ComponentRegistry::Instance().Find("NoSuchComponent"), nullptr);

  auto all = ComponentRegistry::Instance().All();
  EXPECT_TRUE(
      std::is_sorted(all.begin(), all.end(), [](auto* a, auto* b) { return a->name < b->name; }));
  // Compares pointers: All() lists the same description object that Find returned.
  EXPECT_NE(std::find(all.begin(), all.end(), type), all.end());
}

// What a scene loader does: make a component by name, set fields through the
// descriptors, and it then runs like any other.
TEST(ComponentRegistry, FieldDescriptorsReachTheMembers) {
  RegisterTurret();
  const ComponentType& type = *ComponentRegistry::Instance().Find("RegistryTurret");
  Runtime rt;
  Scene& scene = rt.NewEmptyScene();
  Object& base = scene.CreateObject("Base");
  Component& c = base.AddComponent(type);
  // AddComponent by description returns a plain Component reference; the cast proves that a real
  // Turret was built.
  auto* turret = dynamic_cast<Turret*>(&c);
  ASSERT_NE(turret, nullptr);
  EXPECT_EQ(&c.Type(), &type);
  // Writes go through the descriptor and the checks below read through turret, so a Get that
  // returned a copy would fail them.
  type.Field("ammo")->Get<int>(c) = 25;
  type.Field("aim")->Get<Vec3>(c) = {0, 1, 0};
  type.Field("label")->Get<std::string>(c) = "north";
  Ref<Object> baseRef(&base);
  // The handle is written through RefBase, so the caller need not name the member's exact handle
  // type.
  type.Field("base")->Get<RefBase>(c) = baseRef;
  EXPECT_EQ(turret->ammo, 25);
  EXPECT_EQ(turret->aim, Vec3::Up());
  EXPECT_EQ(turret->label, "north");
  EXPECT_EQ(turret->base.Get(), &base);
  int visited = 0;
  turret->patrol = {Ref<Object>(&base), Ref<Object>()};
  type.Field("patrol")->eachRef(c, [&](RefBase&) { ++visited; });
  // The empty second handle is visited as well, so a visitor has to test each handle before using
  // it.
  EXPECT_EQ(visited, 2);
  rt.Frame(Runtime::kHeadlessFrame);
  EXPECT_EQ(turret->frames, 1);
}

// The registry keeps addresses rather than values, so these variables sit at namespace scope and
// outlive the test that registers them.
int gCoins = 10000;
float gVolume = 0.5f;
bool gMuted = false;
std::string gPlayerName = "Player";
std::vector<int> gOwnedCars;

TEST(StaticRegistry, FindsSharedMembersByClassAndMember) {
  auto& reg = StaticRegistry::Instance();
  // Only a name and a pointer are given; the kind, and for a list the element kind, come from the
  // pointer's type.
  reg.Register("RegistryTest.Coins", &gCoins);
  reg.Register("RegistryTest.Volume", &gVolume);
  reg.Register("RegistryTest.Muted", &gMuted);
  reg.Register("RegistryTest.PlayerName", &gPlayerName);
  reg.Register("RegistryTest.OwnedCars", &gOwnedCars);
  struct Expect {
    const char* name;
    FieldKind kind;
    void* address;
  };
  for (const Expect& e : {Expect{"RegistryTest.Coins", FieldKind::Int, &gCoins},
                          Expect{"RegistryTest.Volume", FieldKind::Float, &gVolume},
                          Expect{"RegistryTest.Muted", FieldKind::Bool, &gMuted},
                          Expect{"RegistryTest.PlayerName", FieldKind::String, &gPlayerName},
                          Expect{"RegistryTest.OwnedCars", FieldKind::List, &gOwnedCars}}) {
    const StaticInfo* s = reg.Find(e.name);
    ASSERT_NE(s, nullptr) << e.name;
    EXPECT_EQ(s->kind, e.kind) << e.name;
    EXPECT_EQ(s->address, e.address) << e.name;
  }
  EXPECT_EQ(reg.Find("RegistryTest.OwnedCars")->elementKind, FieldKind::Int);
  *static_cast<int*>(reg.Find("RegistryTest.Coins")->address) = 250;
  // The write above went through the stored address, so the variable itself changes from 10000 to
  // 250.
  EXPECT_EQ(gCoins, 250);
  EXPECT_EQ(reg.Find("RegistryTest.Nothing"), nullptr);
  // Lookup needs the full key; the member part alone finds nothing.
  EXPECT_EQ(reg.Find("Coins"), nullptr);

  // The same member again is harmless; another member under a taken name is a
  // problem and the first registration stays.
  size_t count = reg.All().size();
  reg.Register("RegistryTest.Coins", &gCoins);
  EXPECT_TRUE(reg.Problems().empty());
  int otherCoins = 0;
  // Had this replaced the first entry, the registry would point at a dead local once the test
  // returned.
  reg.Register("RegistryTest.Coins", &otherCoins);
  EXPECT_EQ(reg.All().size(), count);
  EXPECT_EQ(reg.Find("RegistryTest.Coins")->address, &gCoins);
  ASSERT_EQ(reg.Problems().size(), 1u);
  EXPECT_THAT(reg.Problems()[0], ::testing::HasSubstr("RegistryTest.Coins"));
}

// The lists of bool are a case of their own: std::vector<bool> packs its elements and hands out
// proxies instead of bool references.
struct Radio : Component {
  static constexpr const char* kTypeName = "Radio";
  int Volume = 3;
  std::vector<bool> Presets;
  Ref<Collider> Antenna;
  std::vector<Ref<Object>> Speakers;
  static inline int Stations = 7;
  static inline std::vector<bool> Dials;
};

// Names come from the members: each is written once, and a slip that writes a
// field twice is reported with both entries instead of silently dropped.
TEST(Registration, NamesComeFromTheMembersAndDuplicatesAreProblems) {
  // Five entries go in, with Volume both first and last, and four fields remain.
  ComponentType& t = ComponentRegistry::Instance().Register<Radio>(
      {BT_FIELD(Radio, Volume), BT_FIELD(Radio, Presets), BT_REQUIRED(Radio, Antenna),
       BT_FIELD(Radio, Speakers), BT_FIELD(Radio, Volume)});
  // The key joins class and member with a dot, giving "Radio.Stations".
  BT_STATIC(Radio, Stations);
  BT_STATIC(Radio, Dials);
  ASSERT_NE(t.Field("Volume"), nullptr);
  EXPECT_EQ(t.fields.size(), 4u);
  EXPECT_EQ(t.Field("Presets")->elementKind, FieldKind::Bool);
  EXPECT_EQ(t.Field("Antenna")->kind, FieldKind::ComponentRef);
  EXPECT_TRUE(t.Field("Antenna")->required);
  // The target name comes from the handle's class, not from the member name Antenna.
  EXPECT_EQ(t.Field("Antenna")->targetTypeName, "Collider");
  EXPECT_EQ(t.Field("Speakers")->elementKind, FieldKind::ObjectRef);
  ASSERT_NE(StaticRegistry::Instance().Find("Radio.Stations"), nullptr);
  EXPECT_EQ(StaticRegistry::Instance().Find("Radio.Stations")->address, &Radio::Stations);
  EXPECT_EQ(StaticRegistry::Instance().Find("Radio.Dials")->elementKind, FieldKind::Bool);

  // The message counts entries from 1 in the order they were passed, so the repeated Volume is
  // reported as entries 1 and 5.
  std::vector<std::string> problems = RegistrationProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_THAT(problems[0], ::testing::HasSubstr(
                               "Radio: field \"Volume\" is registered twice (entries 1 and 5)"));
}

}  // namespace
}  // namespace bt
