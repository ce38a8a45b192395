#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "engine/core/ComponentType.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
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
    ASSERT_NE(f, nullptr) << e.name;
    EXPECT_EQ(f->kind, e.kind) << e.name;
  }
  EXPECT_EQ(type->Field("nothing"), nullptr);
  EXPECT_TRUE(type->Field("base")->required);
  EXPECT_FALSE(type->Field("target")->required);
  EXPECT_EQ(type->Field("patrol")->elementKind, FieldKind::ObjectRef);
  EXPECT_EQ(type->Field("ranges")->elementKind, FieldKind::Float);
  EXPECT_TRUE(type->Field("patrol")->eachRef);
  EXPECT_FALSE(type->Field("ranges")->eachRef);
  const FieldInfo* target = type->Field("target");
  EXPECT_EQ(target->targetTypeName, "RegistryTarget");
  Target t;
  OtherTarget o;
  EXPECT_TRUE(target->acceptsTarget(&t));
  EXPECT_FALSE(target->acceptsTarget(&o));
  EXPECT_EQ(ComponentRegistry::Instance().Find("NoSuchComponent"), nullptr);

  auto all = ComponentRegistry::Instance().All();
  EXPECT_TRUE(
      std::is_sorted(all.begin(), all.end(), [](auto* a, auto* b) { return a->name < b->name; }));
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
  auto* turret = dynamic_cast<Turret*>(&c);
  ASSERT_NE(turret, nullptr);
  EXPECT_EQ(&c.Type(), &type);
  type.Field("ammo")->Get<int>(c) = 25;
  type.Field("aim")->Get<Vec3>(c) = {0, 1, 0};
  type.Field("label")->Get<std::string>(c) = "north";
  Ref<Object> baseRef(&base);
  type.Field("base")->Get<RefBase>(c) = baseRef;
  EXPECT_EQ(turret->ammo, 25);
  EXPECT_EQ(turret->aim, Vec3::Up());
  EXPECT_EQ(turret->label, "north");
  EXPECT_EQ(turret->base.Get(), &base);
  int visited = 0;
  turret->patrol = {Ref<Object>(&base), Ref<Object>()};
  type.Field("patrol")->eachRef(c, [&](RefBase&) { ++visited; });
  EXPECT_EQ(visited, 2);
  rt.Frame(Runtime::kHeadlessFrame);
  EXPECT_EQ(turret->frames, 1);
}

int gCoins = 10000;
float gVolume = 0.5f;
bool gMuted = false;
std::string gPlayerName = "Player";
std::vector<int> gOwnedCars;

TEST(StaticRegistry, FindsSharedMembersByClassAndMember) {
  auto& reg = StaticRegistry::Instance();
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
  EXPECT_EQ(gCoins, 250);
  EXPECT_EQ(reg.Find("RegistryTest.Nothing"), nullptr);
  EXPECT_EQ(reg.Find("Coins"), nullptr);

  // The same member again is harmless; another member under a taken name is a
  // problem and the first registration stays.
  size_t count = reg.All().size();
  reg.Register("RegistryTest.Coins", &gCoins);
  EXPECT_TRUE(reg.Problems().empty());
  int otherCoins = 0;
  reg.Register("RegistryTest.Coins", &otherCoins);
  EXPECT_EQ(reg.All().size(), count);
  EXPECT_EQ(reg.Find("RegistryTest.Coins")->address, &gCoins);
  ASSERT_EQ(reg.Problems().size(), 1u);
  EXPECT_THAT(reg.Problems()[0], ::testing::HasSubstr("RegistryTest.Coins"));
}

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
  ComponentType& t = ComponentRegistry::Instance().Register<Radio>(
      {BT_FIELD(Radio, Volume), BT_FIELD(Radio, Presets), BT_REQUIRED(Radio, Antenna),
       BT_FIELD(Radio, Speakers), BT_FIELD(Radio, Volume)});
  BT_STATIC(Radio, Stations);
  BT_STATIC(Radio, Dials);
  ASSERT_NE(t.Field("Volume"), nullptr);
  EXPECT_EQ(t.fields.size(), 4u);
  EXPECT_EQ(t.Field("Presets")->elementKind, FieldKind::Bool);
  EXPECT_EQ(t.Field("Antenna")->kind, FieldKind::ComponentRef);
  EXPECT_TRUE(t.Field("Antenna")->required);
  EXPECT_EQ(t.Field("Antenna")->targetTypeName, "Collider");
  EXPECT_EQ(t.Field("Speakers")->elementKind, FieldKind::ObjectRef);
  ASSERT_NE(StaticRegistry::Instance().Find("Radio.Stations"), nullptr);
  EXPECT_EQ(StaticRegistry::Instance().Find("Radio.Stations")->address, &Radio::Stations);
  EXPECT_EQ(StaticRegistry::Instance().Find("Radio.Dials")->elementKind, FieldKind::Bool);

  std::vector<std::string> problems = RegistrationProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_THAT(problems[0], ::testing::HasSubstr(
                               "Radio: field \"Volume\" is registered twice (entries 1 and 5)"));
}

// Layer numbers are handed out from process start (each test case runs in its
// own process under CTest).
TEST(Layers, NamesGetTheNextFreeNumber) {
  EXPECT_EQ(Layers::Find("Default"), 0);
  EXPECT_EQ(Layers::Index("Default"), 0);
  EXPECT_EQ(Layers::Find("AIVehicle"), -1);  // asking does not add it
  EXPECT_EQ(Layers::Index("AIVehicle"), 1);
  EXPECT_EQ(Layers::Index("Water"), 2);
  EXPECT_EQ(Layers::Index("AIVehicle"), 1);
  EXPECT_EQ(Layers::Find("Water"), 2);
  EXPECT_EQ(Layers::Name(2), "Water");
  EXPECT_EQ(Layers::Name(0), "Default");
  EXPECT_EQ(Layers::Name(32), "");
  EXPECT_EQ(Layers::Name(-1), "");
  EXPECT_EQ(Layers::Mask({"Default", "Water"}), 0b101u);
  EXPECT_EQ(Layers::Mask({}), 0u);
}

TEST(Layers, AFullTableRefusesNewNames) {
  // Exactly as many new names fit as there are free numbers (32 in all); the next is
  // refused and changes nothing.
  int free = 0;
  for (int i = 0; i < 32; ++i) free += Layers::Name(i).empty() ? 1 : 0;
  ASSERT_GT(free, 0);
  std::set<int> numbers;
  for (int i = 0; i < free; ++i) {
    const int n = Layers::Index("Layer" + std::to_string(i));
    EXPECT_TRUE(n > 0 && n < 32) << "Layer" << i << " got " << n;
    numbers.insert(n);
  }
  EXPECT_EQ(static_cast<int>(numbers.size()), free);  // every name its own number
  for (int i = 0; i < 32; ++i) EXPECT_FALSE(Layers::Name(i).empty()) << i;
  EXPECT_EQ(Layers::Index("OneTooMany"), -1);
  EXPECT_EQ(Layers::Find("OneTooMany"), -1);
  EXPECT_EQ(Layers::Mask({"OneTooMany"}), 0u);
  const int first = Layers::Find("Layer0");
  EXPECT_EQ(Layers::Mask({"Layer0", "OneTooMany"}), 1u << first);
  EXPECT_EQ(Layers::Find("Layer" + std::to_string(free - 1)), *numbers.rbegin());
}

struct IntRange {
  int lo, hi;
};

TEST(Random, WholeNumbersExcludeTheUpperBound) {
  Random random(7);
  for (IntRange r : {IntRange{0, 5}, IntRange{-3, 3}, IntRange{10, 11}, IntRange{1, 3}}) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int v = random.Range(r.lo, r.hi);
      ASSERT_GE(v, r.lo);
      ASSERT_LT(v, r.hi);
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), r.hi - r.lo) << r.lo << ".." << r.hi;
  }
  EXPECT_EQ(random.Range(4, 4), 4);
  EXPECT_EQ(random.Range(4, 2), 4);
  // The widest range stays inside the ints.
  for (int i = 0; i < 1000; ++i) {
    int v = random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    ASSERT_LT(v, std::numeric_limits<int>::max());
  }
}

TEST(Random, FloatsStayInsideBothEnds) {
  Random random(11);
  struct Range {
    float lo, hi;
  };
  for (Range r : {Range{0, 1}, Range{-2, 5}, Range{100, 100.5f}}) {
    float low = r.hi, high = r.lo;
    for (int i = 0; i < 20000; ++i) {
      float v = random.Range(r.lo, r.hi);
      ASSERT_GE(v, r.lo);
      ASSERT_LE(v, r.hi);
      low = std::min(low, v);
      high = std::max(high, v);
    }
    // The draws spread over the whole range.
    EXPECT_LT(low, r.lo + (r.hi - r.lo) * 0.01f);
    EXPECT_GT(high, r.hi - (r.hi - r.lo) * 0.01f);
  }
  EXPECT_EQ(random.Range(3.0f, 3.0f), 3.0f);
  float v = random.Value();
  EXPECT_GE(v, 0.0f);
  EXPECT_LE(v, 1.0f);
}

TEST(Random, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  std::vector<float> seqA, seqB, seqC;
  for (int i = 0; i < 50; ++i) {
    seqA.push_back(a.Range(0.0f, 1.0f) + static_cast<float>(a.Range(0, 1000)));
    seqB.push_back(b.Range(0.0f, 1.0f) + static_cast<float>(b.Range(0, 1000)));
    seqC.push_back(c.Range(0.0f, 1.0f) + static_cast<float>(c.Range(0, 1000)));
  }
  EXPECT_EQ(seqA, seqB);
  EXPECT_NE(seqA, seqC);
  // Seeding again starts the sequence over (the runtime's generator, seeded by --seed).
  Runtime rt;
  rt.random.Seed(42);
  EXPECT_EQ(rt.random.Range(0.0f, 1.0f) + static_cast<float>(rt.random.Range(0, 1000)), seqA[0]);
  a.Seed(42);
  EXPECT_EQ(a.Range(0.0f, 1.0f) + static_cast<float>(a.Range(0, 1000)), seqA[0]);
}

}  // namespace
}  // namespace bt
