/*
 * Fills the shared component registry with the test component types, tying each field's key string
 * to the member behind it, and defines the name catalogue that Named refers to by name.
 */
#include "tests/scenefile/TestComponents.h"

#include "engine/core/NameCatalogs.h"

namespace bt::test {

void RegisterTestComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<Gadget>({
      Field("flag", &Gadget::flag),
      Field("count", &Gadget::count),
      Field("speed", &Gadget::speed),
      Field("label", &Gadget::label),
      Field("offset", &Gadget::offset),
      Field("size", &Gadget::size),
      Field("tint", &Gadget::tint),
      Field("clip", &Gadget::clip),
      Field("picture", &Gadget::picture),
      Field("target", &Gadget::target),
      Field("weights", &Gadget::weights),
      Field("names", &Gadget::names),
      Field("points", &Gadget::points),
  });
  registry.Register<Probe>();
  registry.Register<DerivedProbe>({Field("level", &DerivedProbe::level)});
  registry.Register<Wiring>({
      Required("player", &Wiring::player),
      Field("gadget", &Wiring::gadget),
      Field("probe", &Wiring::probe),
      Field("route", &Wiring::route),
      Field("gadgets", &Wiring::gadgets),
  });
  // The check and the list spell out the three colours separately, so a colour added to one must
  // be added to the other, or lookup and listing disagree.
  NameCatalogs::Instance().Define(
      "test-colour",
      {"colour",
       [](std::string_view name) { return name == "Red" || name == "Green" || name == "Blue"; },
       [] {
         return std::vector<std::string>{"Red", "Green", "Blue"};
       }});
  // Three of these fields are tied to the catalogue only by its string, so a rename must be made
  // here and in Define together.
  registry.Register<Named>({
      Field("colour", &Named::colour).Names("test-colour"),
      Field("colours", &Named::colours).Names("test-colour"),
      Field("declares", &Named::declares).Defines("test-colour"),
      Field("follow", &Named::follow).OutsideOwnObject(),
  });
}

}  // namespace bt::test
