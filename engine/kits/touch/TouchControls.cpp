/*
 * Keeps each controller's axes for the current frame and its sensitivity, and installs the hook
 * that refreshes them. When a frame begins the hook zeroes the axes, then has the current scene's
 * pads add their drags and its sticks update the virtual axes, so code later in the frame reads
 * finished sums.
 */
#include "engine/kits/touch/TouchControls.h"

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/kits/touch/MoveStick.h"
#include "engine/kits/touch/TouchKitScene.h"
#include "engine/kits/touch/Touchpad.h"
#include "engine/ui/Ui.h"

namespace bt {

float TouchControls::Axis(std::string_view controller, std::string_view axis) const {
  auto it = axes_.find(std::string(controller));
  if (it == axes_.end()) return 0;
  if (axis == "Horizontal") return it->second.x;
  if (axis == "Vertical") return it->second.y;
  return 0;
}

float TouchControls::Sensitivity(std::string_view controller) const {
  auto it = sensitivity_.find(std::string(controller));
  return it == sensitivity_.end() ? 1.0f : it->second;
}

void TouchControls::SetSensitivity(std::string_view controller, float sensitivity) {
  sensitivity_[std::string(controller)] = sensitivity;
}

void TouchControls::ClearAxes() {
  // Zeroed, not forgotten: the pads keep their slots, and an axis at zero
  // reads as one nothing feeds.
  for (auto& [name, axes] : axes_) axes = {};
}

void TouchControls::AddAxes(const std::string& controller, Vec2 value) {
  Vec2& v = AxesSlot(controller);
  v = v + value;
}

Vec2& TouchControls::AxesSlot(const std::string& controller) {
  // Creates a zero entry for a new name. Pads keep the address, which stays good because
  // unordered_map does not move its elements when it grows.
  return axes_[controller];
}

float& TouchControls::SensitivitySlot(const std::string& controller) {
  // Starts a new entry at 1 but leaves a value set earlier alone; operator[] would start it at 0,
  // and drags would come out as zero.
  return sensitivity_.try_emplace(controller, 1.0f).first->second;
}

void InstallTouchKit(Runtime& rt) {
  InstallUi(rt);
  // A second hook would clear the axes and sample again after the pads had moved their last
  // positions on, so drags would read as zero.
  if (rt.FindService<TouchControls>()) return;  // installed before: nothing to add
  rt.Provide(std::make_unique<TouchControls>());
  rt.AddHook(Phase::BeginFrame, [](Runtime& r) {
    r.Service<TouchControls>().ClearAxes();
    Scene* scene = r.CurrentScene();
    TouchKitScene* kit = scene ? scene->FindExtension<TouchKitScene>() : nullptr;
    if (!kit) return;
    const Input& in = r.Service<Input>();
    for (Touchpad* pad : kit->pads) {
      pad->Sample(in);
      pad->AddToController();
    }
    for (MoveStick* stick : kit->sticks) stick->Sample(in, r.Service<VirtualInput>());
  });
}

void RegisterTouchComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Touchpad>({Field("controllerName", &Touchpad::controllerName),
                        Field("pixelsPerUnit", &Touchpad::pixelsPerUnit)});
  r.Register<MoveStick>({Field("horizontalAxis", &MoveStick::horizontalAxis),
                         Field("verticalAxis", &MoveStick::verticalAxis)});
}

}  // namespace bt
