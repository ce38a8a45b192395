#include "app/autoplay/Bot.h"
#include "app/autoplay/Steps.h"

namespace bt::autoplay {

namespace {

class FlyStep : public Step {
 public:
  std::string What() const override { return "fly"; }
  Progress Tick(Bot&) override { return Progress::Failed("cannot fly yet"); }
};

}  // namespace

std::unique_ptr<Step> FlyTo(Target, float, float, Sign) {
  return std::make_unique<FlyStep>();
}
std::unique_ptr<Step> Land() {
  return std::make_unique<FlyStep>();
}

}  // namespace bt::autoplay
