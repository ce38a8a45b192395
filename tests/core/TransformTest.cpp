#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "tests/core/CoreTestSupport.h"

namespace bt {
namespace {

using test::Near;
using test::SameRotation;

class Transforms : public ::testing::Test {
 protected:
  Runtime rt;
  Scene& scene = rt.NewEmptyScene();
};

TEST_F(Transforms, ChildPoseComposesThroughRotatedParents) {
  Object& parent = scene.CreateObject("Parent");
  parent.SetPosition({1, 2, 3});
  parent.SetEulerAngles({0, 90, 0});
  Object& child = scene.CreateObject("Child", &parent);
  child.SetLocalPosition({0, 0, 2});
  child.SetLocalEulerAngles({0, 90, 0});
  Object& grandchild = scene.CreateObject("Grandchild", &child);
  grandchild.SetLocalPosition({0, 0, 1});

  // Parent faces +x, so the child's 2 forward is 2 along +x; the child faces -z.
  EXPECT_TRUE(Near(child.Position(), {3, 2, 3}));
  EXPECT_TRUE(Near(child.Forward(), -Vec3::Forward()));
  EXPECT_TRUE(Near(grandchild.Position(), {3, 2, 2}));
  EXPECT_TRUE(Near(grandchild.EulerAngles(), {0, 180, 0}, 1e-3f));

  // Moving the parent carries the descendants and tells them by the pose version.
  uint32_t version = grandchild.PoseVersion();
  parent.SetPosition({0, 0, 0});
  EXPECT_NE(grandchild.PoseVersion(), version);
  EXPECT_TRUE(Near(grandchild.Position(), {2, 0, -1}));
}

TEST_F(Transforms, LocalAndWorldRoundTrips) {
  Object& a = scene.CreateObject("A");
  a.SetPositionAndRotation({5, -1, 2}, Quat::Euler(20, 130, -15));
  Object& b = scene.CreateObject("B", &a);
  b.SetLocalPosition({1, 2, 3});
  b.SetLocalRotation(Quat::Euler(-40, 10, 75));
  Object& c = scene.CreateObject("C", &b);

  const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {-3, 7, 2.5f}, {100, -50, 20}};
  for (Object* o : {&a, &b}) {
    for (Vec3 p : points) {
      EXPECT_TRUE(Near(o->InverseTransformPoint(o->TransformPoint(p)), p, 1e-3f));
      EXPECT_TRUE(Near(o->TransformPoint(o->InverseTransformPoint(p)), p, 1e-3f));
      EXPECT_TRUE(Near(o->InverseTransformDirection(o->TransformDirection(p)), p, 1e-3f));
    }
  }
  // World pose written on a grandchild reads back, and its local pose agrees.
  Quat rot = Quat::Euler(33, -60, 12);
  c.SetPositionAndRotation({-4, 9, 1}, rot);
  EXPECT_TRUE(Near(c.Position(), {-4, 9, 1}));
  EXPECT_TRUE(SameRotation(c.Rotation(), rot));
  EXPECT_TRUE(Near(b.TransformPoint(c.LocalPosition()), {-4, 9, 1}));
  EXPECT_TRUE(SameRotation(b.Rotation() * c.LocalRotation(), rot));
  EXPECT_TRUE(Near(c.Forward(), rot * Vec3::Forward()));
}

TEST_F(Transforms, SetParentKeepsTheWorldPoseOrTheLocalPose) {
  Object& holder = scene.CreateObject("Holder");
  holder.SetPositionAndRotation({10, 0, 0}, Quat::Euler(0, 90, 0));
  for (bool keepWorld : {true, false}) {
    SCOPED_TRACE(keepWorld ? "keep world pose" : "keep local pose");
    Object& item = scene.CreateObject("Item");
    item.SetPositionAndRotation({1, 2, 3}, Quat::Euler(0, 45, 0));
    item.SetParent(&holder, keepWorld);
    ASSERT_EQ(item.Parent(), &holder);
    EXPECT_EQ(holder.Children().back(), &item);
    if (keepWorld) {
      EXPECT_TRUE(Near(item.Position(), {1, 2, 3}));
      EXPECT_TRUE(SameRotation(item.Rotation(), Quat::Euler(0, 45, 0)));
      EXPECT_TRUE(Near(item.LocalPosition(), {-3, 2, -9}));
    } else {
      EXPECT_TRUE(Near(item.LocalPosition(), {1, 2, 3}));
      EXPECT_TRUE(Near(item.Position(), {13, 2, -1}));
      EXPECT_TRUE(SameRotation(item.Rotation(), Quat::Euler(0, 135, 0)));
    }
    // Back to the top level: a root again, where it was in the world.
    Vec3 world = item.Position();
    item.SetParent(nullptr);
    EXPECT_EQ(item.Parent(), nullptr);
    EXPECT_EQ(scene.Roots().back(), &item);
    EXPECT_TRUE(Near(item.Position(), world));
  }
  EXPECT_EQ(holder.ChildCount(), 0);
}

// The world pose is kept between reads: every change above an object, read or
// not in between, must show in the next read. Compared with the pose composed
// from the local poses up the chain.
TEST_F(Transforms, KeptWorldPoseFollowsEveryChangeAbove) {
  Object& a = scene.CreateObject("A");
  Object& b = scene.CreateObject("B", &a);
  Object& c = scene.CreateObject("C", &b);
  Object& other = scene.CreateObject("Other");
  other.SetPositionAndRotation({-7, 1, 4}, Quat::Euler(10, -35, 0));
  b.SetLocalPosition({0, 1, 2});
  c.SetLocalPosition({1, 0, 0});
  c.SetLocalRotation(Quat::Euler(0, 30, 0));
  auto composed = [](const Object& o, Vec3& position, Quat& rotation) {
    position = o.LocalPosition();
    rotation = o.LocalRotation();
    for (const Object* p = o.Parent(); p; p = p->Parent()) {
      position = p->LocalPosition() + p->LocalRotation() * position;
      rotation = p->LocalRotation() * rotation;
    }
  };
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"root moved",
       [&] {
         a.SetPosition({3, 0, -2});
       }},
      {"root turned", [&] { a.SetRotation(Quat::Euler(0, 90, 0)); }},
      {"middle moved and turned",
       [&] {
         b.SetPositionAndRotation({1, 1, 1}, Quat::Euler(5, 0, 20));
       }},
      {"middle translated",
       [&] {
         b.Translate({0, 0, 3});
       }},
      {"root rotated about a point",
       [&] {
         a.RotateAround({0, 0, 0}, Vec3::Up(), 45);
       }},
      {"middle under another parent, world pose kept", [&] { b.SetParent(&other); }},
      {"the new parent moved",
       [&] {
         other.SetLocalPosition({2, 2, 2});
       }},
      {"middle under the root again, local pose kept", [&] { b.SetParent(&a, false); }},
      {"middle to the top level", [&] { b.SetParent(nullptr); }},
      {"object itself turned",
       [&] {
         c.Rotate({0, 15, 0});
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    Vec3 before = c.Position();  // read, so the kept pose is fresh before the change
    (void)before;
    change.apply();
    Vec3 position;
    Quat rotation;
    composed(c, position, rotation);
    EXPECT_TRUE(Near(c.Position(), position));
    EXPECT_TRUE(SameRotation(c.Rotation(), rotation));
    EXPECT_TRUE(Near(c.Forward(), rotation * Vec3::Forward()));
  }
}

// Writes down which noted objects heard of a move.
struct MoveLog : PoseListener {
  std::vector<std::string> heard;
  void PoseChanged(Object& o, void* note) override {
    heard.push_back(o.Name() + ":" + static_cast<const char*>(note));
  }
};

// An object with a pose note hears of its own moves and of its ancestors',
// through reparenting, and not once the note is gone.
TEST_F(Transforms, PoseNotesHearMovesOfTheObjectAndItsAncestors) {
  MoveLog log;
  scene.SetPoseListener(&log);
  Object& a = scene.CreateObject("A");
  Object& b = scene.CreateObject("B", &a);
  Object& c = scene.CreateObject("C", &b);
  Object& other = scene.CreateObject("Other");
  Object& lonely = scene.CreateObject("Lonely", &other);
  static const char* kNote = "n";
  c.SetPoseNote(const_cast<char*>(kNote));
  using Strings = std::vector<std::string>;
  a.SetPosition({1, 0, 0});
  b.Rotate({0, 10, 0});
  c.SetLocalPosition({0, 1, 0});
  other.SetPosition({5, 0, 0});
  lonely.SetPosition({6, 0, 0});
  EXPECT_EQ(log.heard, (Strings{"C:n", "C:n", "C:n"}));
  log.heard.clear();
  b.SetParent(&other);  // keeps its world pose: a move for what is below
  EXPECT_FALSE(log.heard.empty());
  for (const std::string& h : log.heard) EXPECT_EQ(h, "C:n");
  log.heard.clear();
  a.SetPosition({2, 0, 0});
  other.SetPositionAndRotation({0, 0, 3}, Quat::Euler(0, 90, 0));
  EXPECT_EQ(log.heard, Strings{"C:n"}) << "the old ancestor no longer, the new one once";
  log.heard.clear();
  c.SetPoseNote(nullptr);
  other.SetPosition({0, 0, 0});
  c.SetLocalPosition({0, 0, 0});
  EXPECT_TRUE(log.heard.empty());
  scene.SetPoseListener(nullptr);
}

TEST_F(Transforms, TranslateAndRotateInOwnOrWorldAxes) {
  Object& o = scene.CreateObject("Mover");
  o.SetEulerAngles({0, 90, 0});  // facing +x
  o.Translate(Vec3::Forward(), Space::Self);
  EXPECT_TRUE(Near(o.Position(), {1, 0, 0}));
  o.Translate(Vec3::Forward(), Space::World);
  EXPECT_TRUE(Near(o.Position(), {1, 0, 1}));

  // Pitching about its own right axis tips the nose down; about the world's x
  // axis it leaves a nose that points along x where it is.
  Object& self = scene.CreateObject("Self");
  self.SetEulerAngles({0, 90, 0});
  self.Rotate({90, 0, 0}, Space::Self);
  EXPECT_TRUE(Near(self.Forward(), -Vec3::Up()));
  Object& world = scene.CreateObject("World");
  world.SetEulerAngles({0, 90, 0});
  world.Rotate({90, 0, 0}, Space::World);
  EXPECT_TRUE(Near(world.Forward(), Vec3::Right()));
  EXPECT_TRUE(Near(world.Up(), Vec3::Forward()));

  // Own axes of a child are its world axes, not its parent's.
  Object& parent = scene.CreateObject("Parent");
  parent.SetEulerAngles({0, 90, 0});
  Object& child = scene.CreateObject("Child", &parent);
  child.Rotate(Vec3::Up(), 90, Space::World);
  EXPECT_TRUE(Near(child.Forward(), -Vec3::Forward()));
  child.Translate(Vec3::Forward(), Space::Self);
  EXPECT_TRUE(Near(child.Position(), {0, 0, -1}));
}

TEST_F(Transforms, RotateAroundAPointMovesAndTurns) {
  Object& o = scene.CreateObject("Orbiter");
  o.SetPosition({2, 0, 0});
  o.RotateAround({1, 0, 0}, Vec3::Up(), 90);
  EXPECT_TRUE(Near(o.Position(), {1, 0, -1}));
  EXPECT_TRUE(Near(o.Forward(), Vec3::Right()));
  // A full turn in quarters ends where it began.
  for (int i = 0; i < 3; ++i) o.RotateAround({1, 0, 0}, Vec3::Up(), 90);
  EXPECT_TRUE(Near(o.Position(), {2, 0, 0}));
  EXPECT_TRUE(SameRotation(o.Rotation(), Quat::Identity()));

  // The point and axis are in world space even for a child of a turned parent.
  Object& parent = scene.CreateObject("Parent");
  parent.SetPositionAndRotation({0, 5, 0}, Quat::Euler(0, 90, 0));
  Object& child = scene.CreateObject("Child", &parent);
  child.SetPosition({0, 5, 3});
  child.RotateAround({0, 5, 0}, Vec3::Right(), 90);
  EXPECT_TRUE(Near(child.Position(), {0, 2, 0}));
}

TEST_F(Transforms, LookAtFacesTheTargetWithTheUpVector) {
  Object& o = scene.CreateObject("Eye");
  o.SetPosition({1, 1, 1});
  o.LookAt({4, 1, 1});
  EXPECT_TRUE(Near(o.Forward(), Vec3::Right()));
  EXPECT_TRUE(Near(o.Up(), Vec3::Up()));
  EXPECT_NEAR(o.EulerAngles().y, 90, 1e-3);

  o.LookAt({1, 1, 9}, Vec3::Right());
  EXPECT_TRUE(Near(o.Forward(), Vec3::Forward()));
  EXPECT_TRUE(Near(o.Up(), Vec3::Right()));

  // Straight up along the up vector: still a finite pose looking up.
  o.LookAt({1, 10, 1});
  EXPECT_TRUE(o.Rotation().IsFinite());
  EXPECT_TRUE(Near(o.Forward(), Vec3::Up()));

  // On the target: nothing to face, the rotation stays.
  Quat before = o.Rotation();
  o.LookAt(o.Position());
  EXPECT_TRUE(SameRotation(o.Rotation(), before));

  // A child of a turned parent faces the target in world space.
  Object& parent = scene.CreateObject("Parent");
  parent.SetEulerAngles({0, 135, 20});
  Object& child = scene.CreateObject("Child", &parent);
  child.SetLocalPosition({0, 1, 0});
  Vec3 target{-3, 4, 8};
  child.LookAt(target);
  EXPECT_TRUE(Near(child.Forward(), (target - child.Position()).Normalized()));
  EXPECT_NEAR(Dot(child.Right(), Vec3::Up()), 0, 1e-4);  // no roll
}

TEST_F(Transforms, ScaleStaysOnItsOwnObject) {
  Object& parent = scene.CreateObject("Big");
  parent.SetScale({2, 2, 2});
  Object& child = scene.CreateObject("Child", &parent);
  child.SetLocalPosition({0, 0, 1});
  EXPECT_TRUE(Near(child.Position(), {0, 0, 1}));
  EXPECT_EQ(child.Scale(), Vec3::One());
}

}  // namespace
}  // namespace bt
