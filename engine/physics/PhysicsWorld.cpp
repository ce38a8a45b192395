/*
 * Forwards the public physics interface to a BulletWorld owned by each PhysicsWorld, so that
 * headers elsewhere need not see Bullet. InstallPhysics hooks the runtime: at the physics step the
 * current scene's world advances by the fixed time step, and when a scene closes its world stops
 * reporting. RegisterPhysicsComponents separately tells the component registry which fields of
 * each physics component can be set by name.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace bt {

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<physics::BulletWorld>(scene)) {}

// Defined here because destroying the unique_ptr needs the complete BulletWorld, which the header
// only declares.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
  impl_->Step(dt);
}

const PhysicsWorld::StepTimes& PhysicsWorld::LastStepTimes() const {
  return impl_->Times();
}

const PhysicsWorld::StepTimes& PhysicsWorld::TotalStepTimes() const {
  return impl_->TotalTimes();
}

long PhysicsWorld::Steps() const {
  return impl_->Steps();
}

size_t PhysicsWorld::TrackedPairs() const {
  return impl_->Pairs().Count();
}

// Takes the deeper of the two trees, not their sum: depths of 9 and 12 give 12. Finding a depth
// visits the whole tree, so the cost grows with the number of colliders.
int PhysicsWorld::BroadphaseDepth() const {
  const btDbvtBroadphase& b = impl_->Broadphase();
  return std::max(btDbvt::maxdepth(b.m_sets[0].m_root), btDbvt::maxdepth(b.m_sets[1].m_root));
}

// One way: nothing turns reporting back on. The tracker then drops queued events and leaves
// instead of delivering them.
void PhysicsWorld::SetClosing() {
  impl_->Pairs().SetClosing();
}

void InstallPhysics(Runtime& rt) {
  // The scene is looked up on each call, so the hook follows scene changes. No scene, or one
  // without a physics world, is simply skipped.
  rt.AddHook(Phase::PhysicsStep, [](Runtime& r) {
    Scene* scene = r.CurrentScene();
    if (!scene) return;
    if (PhysicsWorld* world = scene->FindExtension<PhysicsWorld>())
      world->Step(r.time.fixedDeltaTime);
  });
  // A closing scene removes everything at once; nobody is left to hear leaves.
  rt.AddHook(Phase::SceneClosing, [](Runtime& r) {
    Scene* scene = r.CurrentScene();
    if (!scene) return;
    if (PhysicsWorld* world = scene->FindExtension<PhysicsWorld>()) world->SetClosing();
  });
}

void RegisterPhysicsComponents() {
  auto& reg = ComponentRegistry::Instance();
  reg.Register<RigidBody>({
      Field("mass", &RigidBody::mass),
      Field("drag", &RigidBody::drag),
      Field("angularDrag", &RigidBody::angularDrag),
      Field("useGravity", &RigidBody::useGravity),
      Field("isKinematic", &RigidBody::isKinematic),
      Field("freezeRotation", &RigidBody::freezeRotation),
      Field("centerOfMass", &RigidBody::centerOfMass),
  });
  // The null pointer passed as tag is never read; it only carries the collider type T. Where a
  // field is inherited, &T::field has the base class's member type, so the casts turn it into a
  // member of T itself.
  auto colliderFields = [](auto* tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    // Returned by value, so each collider type can append its own fields to its own list.
    return std::vector<FieldInfo>{
        Field("isTrigger", static_cast<bool T::*>(&T::isTrigger)),
        Field("center", static_cast<Vec3 T::*>(&T::center)),
        Field("friction", static_cast<float T::*>(&T::friction)),
        Field("bounciness", static_cast<float T::*>(&T::bounciness)),
    };
  };
  std::vector<FieldInfo> box = colliderFields(static_cast<BoxCollider*>(nullptr));
  box.push_back(Field("size", &BoxCollider::size));
  reg.Register<BoxCollider>(std::move(box));
  std::vector<FieldInfo> sphere = colliderFields(static_cast<SphereCollider*>(nullptr));
  sphere.push_back(Field("radius", &SphereCollider::radius));
  reg.Register<SphereCollider>(std::move(sphere));
  std::vector<FieldInfo> capsule = colliderFields(static_cast<CapsuleCollider*>(nullptr));
  capsule.push_back(Field("radius", &CapsuleCollider::radius));
  capsule.push_back(Field("height", &CapsuleCollider::height));
  capsule.push_back(Field("direction", &CapsuleCollider::direction));
  reg.Register<CapsuleCollider>(std::move(capsule));
  // Wheels list their fields in full: they take no isTrigger or bounciness from the shared set.
  reg.Register<WheelCollider>({
      Field("center", &WheelCollider::center),
      Field("radius", &WheelCollider::radius),
      Field("suspensionDistance", &WheelCollider::suspensionDistance),
      Field("spring", &WheelCollider::spring),
      Field("damper", &WheelCollider::damper),
      Field("friction", &WheelCollider::friction),
      Field("rollingResistance", &WheelCollider::rollingResistance),
      Field("motorTorque", &WheelCollider::motorTorque),
      Field("brakeTorque", &WheelCollider::brakeTorque),
      Field("steerAngle", &WheelCollider::steerAngle),
  });
}

}  // namespace bt
