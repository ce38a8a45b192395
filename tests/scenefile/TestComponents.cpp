#include "tests/scenefile/TestComponents.h"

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
}

}  // namespace bt::test
