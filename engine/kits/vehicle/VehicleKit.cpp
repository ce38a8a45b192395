/*
 * Ties the vehicle components to the engine in two independent ways: one function lists their
 * settings with the component registry, the other assembles a drivable car from code. The car is a
 * small object tree with its rigid body at the root. The box collider and the wheels sit on
 * objects below, and they find that body by climbing their parents.
 */
#include "engine/kits/vehicle/VehicleKit.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Scene.h"
#include "engine/kits/vehicle/CarController.h"
#include "engine/kits/vehicle/ChaseCamera.h"
#include "engine/kits/vehicle/SkidMarks.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace bt {

void RegisterVehicleComponents() {
  auto& reg = ComponentRegistry::Instance();
  // The quoted name is given apart from the member pointer, so renaming a member needs no change
  // to the name.
  reg.Register<CarController>({
      Field("engineClip", &CarController::engineClip),
      Field("maxMotorTorque", &CarController::maxMotorTorque),
      Field("maxBrakeTorque", &CarController::maxBrakeTorque),
      Field("maxSteerAngle", &CarController::maxSteerAngle),
      Field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle),
      Field("halfLockSpeed", &CarController::halfLockSpeed),
      Field("steerSpeed", &CarController::steerSpeed),
      Field("topSpeed", &CarController::topSpeed),
      Field("reverseSpeed", &CarController::reverseSpeed),
      Field("useKeyboard", &CarController::useKeyboard),
      Field("skidSound", &CarController::skidSound),
      Field("crashSound", &CarController::crashSound),
  });
  reg.Register<ChaseCamera>({
      Field("target", &ChaseCamera::target).OutsideOwnObject(),
      Field("distance", &ChaseCamera::distance),
      Field("height", &ChaseCamera::height),
      Field("damping", &ChaseCamera::damping),
      Field("heightDamping", &ChaseCamera::heightDamping),
      Field("lookHeight", &ChaseCamera::lookHeight),
  });
  // Just the three settings are listed; the ring of marks and the volume are running state.
  reg.Register<SkidMarks>({
      Field("slipThreshold", &SkidMarks::slipThreshold),
      Field("markWidth", &SkidMarks::markWidth),
      Field("maxMarks", &SkidMarks::maxMarks),
  });
}

Object& BuildArcadeCar(Scene& scene, const std::string& name, Vec3 position, Quat rotation) {
  Object& car = scene.CreateObject(name);
  car.SetPositionAndRotation(position, rotation);
  auto* body = car.AddComponent<RigidBody>();
  // Setting this after AddComponent is in time, because bodies and colliders are only queued at
  // first and built in the structure pass.
  body->mass = 1200;
  body->angularDrag = 0.5f;
  // Low, between the axles: the car leans in corners but does not roll over.
  body->centerOfMass = {0, 0.35f, 0};
  Object& shell = scene.CreateObject("CarCollider", &car);
  // The 0.8 m high box spans 0.45 to 1.25 m above the origin, clear of the road. It sits 0.5 m
  // above the centre of mass, so the body uses a compound shape.
  shell.SetLocalPosition({0, 0.85f, 0});
  shell.AddComponent<BoxCollider>()->size = {1.7f, 0.8f, 4.0f};
  Object& holder = scene.CreateObject("Wheel Colliders", &car);
  struct Spot {
    const char* name;
    Vec3 at;
  };
  // Suspension tops 0.48 m up: a 0.35 m tyre on a spring squeezed by a quarter
  // of the car's weight puts the origin on the road.
  const Spot spots[] = {{"FL", {-0.78f, 0.48f, 1.3f}},
                        {"FR", {0.78f, 0.48f, 1.3f}},
                        {"RL", {-0.78f, 0.48f, -1.25f}},
                        {"RR", {0.78f, 0.48f, -1.25f}}};
  for (const Spot& s : spots) {
    Object& w = scene.CreateObject(s.name, &holder);
    w.SetLocalPosition(s.at);
    auto* wheel = w.AddComponent<WheelCollider>();
    wheel->radius = 0.35f;
    wheel->suspensionDistance = 0.2f;
    // A quarter of the weight, about 2943 N, squeezes this spring by 0.074 m: 0.35 + 0.2 - 0.074
    // gives the 0.48 m mounting height. Change mass, radius, travel or spring and that height must
    // follow.
    wheel->spring = 40000;
    wheel->damper = 4500;
    wheel->friction = 1.6f;
    // Goes on the wheel's own object, where it looks for its collider.
    w.AddComponent<SkidMarks>();
  }
  car.AddComponent<CarController>();
  return car;
}

}  // namespace bt
