#pragma once

#include <string>

#include "engine/core/Math.h"

namespace bt {

class Object;
class Scene;

// Lets scene files name CarController, ChaseCamera and SkidMarks.
void RegisterVehicleComponents();

// A ready-made small car (the demo scenes' and benchmarks'): a 1200 kg body
// with a box collider "CarCollider", a child "Wheel Colliders" holding the
// wheels "FL", "FR", "RL", "RR" (each with skid marks) and a car controller.
// Its origin is on the road between the wheels.
Object& BuildArcadeCar(Scene& scene, const std::string& name, Vec3 position,
                       Quat rotation = Quat::Identity());

}  // namespace bt
