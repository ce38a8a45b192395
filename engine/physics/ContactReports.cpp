// Trigger and contact reports: which collider pairs touch, and telling game code.

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace bt::physics {

namespace {

// A pair starts touching when its shapes are this close; it keeps touching while
// Bullet keeps any contact point for it (up to its breaking distance, about
// 2 cm). The gap between the two keeps a resting box from flickering in and out.
constexpr btScalar kBeginDistance = btScalar(0.001);

uint64_t KeyOf(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(a) << 32) | b;
}

// Same inputs, same order of reports: sort by the colliders' creation order,
// not by where they happen to sit in memory.
void Order(BulletWorld::Event& e) {
  e.first = e.a->collider->Sequence();
  e.second = e.b->collider->Sequence();
  if (e.first > e.second) std::swap(e.first, e.second);
}

bool Reportable(bool trigger, const ColliderRecord& a, const ColliderRecord& b) {
  if (trigger) return a.body || b.body;
  return (a.body && a.body->Dynamic()) || (b.body && b.body->Dynamic());
}

}  // namespace

// Bullet tells when a manifold gets its first point and when it loses its last
// (or goes away with its pair). Pair tracking works from these alone, so its
// cost follows the pairs that start and stop touching: resting and sleeping
// contacts cost nothing per step.
void BulletWorld::OnManifoldStarted(btPersistentManifold* const& m) {
  if (BulletWorld* w = WorldOf(m)) w->ManifoldStarted(m);
}

void BulletWorld::OnManifoldEnded(btPersistentManifold* const& m) {
  if (BulletWorld* w = WorldOf(m)) w->ManifoldEnded(m);
}

BulletWorld* BulletWorld::WorldOf(const btPersistentManifold* m) {
  const btCollisionObject* o = m->getBody0();
  switch (static_cast<Owner>(o->getUserIndex())) {
    case Owner::Static:
    case Owner::BodyTrigger:
      return static_cast<ColliderRecord*>(o->getUserPointer())->owner;
    case Owner::Body:
      return static_cast<BodyRecord*>(o->getUserPointer())->owner;
    default:
      return nullptr;
  }
}

void BulletWorld::ManifoldStarted(const btPersistentManifold* m) {
  ManifoldState& state = manifolds[m];
  state = ManifoldState();
  state.serial = nextSerial++;
  waiting.push_back({m, state.serial});
}

void BulletWorld::ManifoldEnded(const btPersistentManifold* m) {
  auto it = manifolds.find(m);
  if (it == manifolds.end()) return;
  if (it->second.counted) {
    auto pair = pairs.find(it->second.key);
    if (pair != pairs.end() && pair->second.manifolds > 0 && --pair->second.manifolds == 0)
      maybeEnded.push_back(it->second.key);
  }
  manifolds.erase(it);
}

void BulletWorld::Gather(PairState& state, const ColliderRecord& c0, const btManifoldPoint& pt) {
  // Points as seen from the pair's first collider.
  bool straight = c0.id == state.a;
  GatheredPoint g;
  g.onA = straight ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB();
  g.onB = straight ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA();
  g.normalOnB = straight ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
  g.distance = pt.getDistance();
  collisionPoints[events[state.event].collision].push_back(g);
}

void BulletWorld::TrackPairs() {
  ++stepCount;
  events.clear();
  collisionPoints.clear();
  // Manifolds that started lately count for their collider pair once their
  // shapes touch, or at once when the pair already touches through another one
  // (Bullet reports a pair on several manifolds: one per child shape of a
  // compound body, a new one after a body was rebuilt). Near misses wait here.
  std::vector<std::pair<const btPersistentManifold*, uint32_t>> still;
  for (const auto& [m, serial] : waiting) {
    auto ms = manifolds.find(m);
    if (ms == manifolds.end() || ms->second.serial != serial || ms->second.counted) continue;
    int points = m->getNumContacts();
    if (points == 0) continue;
    const btManifoldPoint& first = m->getContactPoint(0);
    ColliderRecord* c0 = ColliderOf(m->getBody0(), first.m_index0);
    ColliderRecord* c1 = ColliderOf(m->getBody1(), first.m_index1);
    if (!c0 || !c1 || c0 == c1 || !c0->live || !c1->live) continue;
    uint64_t key = KeyOf(c0->id, c1->id);
    auto it = pairs.find(key);
    if (it == pairs.end()) {
      btScalar nearest = first.getDistance();
      for (int j = 1; j < points; ++j)
        nearest = std::min(nearest, m->getContactPoint(j).getDistance());
      if (nearest > kBeginDistance) {
        still.push_back({m, serial});
        continue;
      }
      bool trigger = c0->trigger || c1->trigger;
      if (!Reportable(trigger, *c0, *c1)) continue;
      PairState fresh;
      fresh.a = std::min(c0->id, c1->id);
      fresh.b = std::max(c0->id, c1->id);
      fresh.trigger = trigger;
      it = pairs.emplace(key, fresh).first;
      ++c0->pairs;
      ++c1->pairs;
      Event e{trigger ? Event::Enter : Event::Collide, byId[fresh.a], byId[fresh.b]};
      Order(e);
      if (!trigger) {
        e.collision = int(collisionPoints.size());
        collisionPoints.emplace_back();
        it->second.event = int(events.size());
        it->second.eventStep = stepCount;
      }
      events.push_back(e);
    }
    PairState& pair = it->second;
    ++pair.manifolds;
    ms->second.counted = true;
    ms->second.key = key;
    if (pair.event >= 0 && pair.eventStep == stepCount) {
      for (int j = 0; j < points; ++j) Gather(pair, *c0, m->getContactPoint(j));
    }
  }
  waiting.swap(still);
  // Pairs that lost their last manifold have ended.
  for (uint64_t key : maybeEnded) {
    auto it = pairs.find(key);
    if (it == pairs.end() || it->second.manifolds > 0) continue;
    PairState& s = it->second;
    ColliderRecord* a = byId[s.a];
    ColliderRecord* b = byId[s.b];
    --a->pairs;
    --b->pairs;
    if (s.trigger) {
      Event e{Event::Leave, a, b};
      Order(e);
      events.push_back(e);
    }
    pairs.erase(it);
  }
  maybeEnded.clear();
  std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
    if (x.first != y.first) return x.first < y.first;
    if (x.second != y.second) return x.second < y.second;
    return x.kind > y.kind;  // a leave before an enter of the same pair
  });
}

void BulletWorld::Dispatch() {
  if (closing) {
    events.clear();
    pendingLeaves.clear();
    return;
  }
  if (events.empty() && pendingLeaves.empty()) return;
  // Everything a handler removes goes when the reports are done, so the
  // colliders named in them stay valid until then.
  scene.Notify([&] {
    FlushLeaves();
    for (size_t i = 0; i < events.size(); ++i) {
      Event e = events[i];
      switch (e.kind) {
        case Event::Enter:
        case Event::Leave:
          DeliverTrigger(e.kind == Event::Enter, *e.a, *e.b);
          DeliverTrigger(e.kind == Event::Enter, *e.b, *e.a);
          break;
        case Event::Collide: {
          const std::vector<GatheredPoint>& points = collisionPoints[e.collision];
          DeliverCollision(*e.a, *e.b, points, true);
          DeliverCollision(*e.b, *e.a, points, false);
          break;
        }
      }
    }
    // Handlers that switched colliders off hear of those leaves in the same step.
    FlushLeaves();
  });
  events.clear();
}

namespace {

// Every component of the object hears it, enabled or not; an object that is
// inactive (or on its way out) hears nothing.
template <class F>
void Deliver(Object& o, uint32_t step, F&& call) {
  if (!o.ActiveInHierarchy()) return;
  const auto& comps = o.Components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->Type().Has(step)) call(*c);
  }
}

}  // namespace

void BulletWorld::DeliverTrigger(bool enter, ColliderRecord& self, ColliderRecord& other) {
  Collider& otherCollider = *other.collider;
  auto call = [&](Component& c) {
    if (enter)
      c.OnTriggerEnter(otherCollider);
    else
      c.OnTriggerLeave(otherCollider);
  };
  Object* bodyObject = self.body ? self.body->object : nullptr;
  Deliver(*self.object, kStepTrigger, call);
  if (bodyObject && bodyObject != self.object) Deliver(*bodyObject, kStepTrigger, call);
}

void BulletWorld::DeliverCollision(ColliderRecord& self, ColliderRecord& other,
                                   const std::vector<GatheredPoint>& points, bool selfIsA) {
  Collision col;
  col.collider = other.collider;
  col.colliderObject = other.object;
  col.bodyObject = other.body ? other.body->object : other.object;
  col.rigidBody = other.body ? other.body->component : nullptr;
  col.thisCollider = self.collider;
  col.contacts.reserve(points.size());
  for (const GatheredPoint& g : points) {
    ContactPoint cp;
    cp.point = FromBt((g.onA + g.onB) * btScalar(0.5));
    // normalOnB points from the second collider toward the first.
    cp.normal = FromBt(selfIsA ? g.normalOnB : -g.normalOnB);
    cp.separation = g.distance;
    cp.thisCollider = self.collider;
    cp.otherCollider = other.collider;
    col.contacts.push_back(cp);
  }
  if (!points.empty()) {
    // Speeds from before the step: after it the contact has already been resolved.
    btVector3 p = (points[0].onA + points[0].onB) * btScalar(0.5);
    auto velocityAt = [&](const ColliderRecord& c) {
      if (!c.body || !c.body->body) return btVector3(0, 0, 0);
      const BodyRecord& b = *c.body;
      btVector3 r = p - b.body->getCenterOfMassPosition();
      return b.preVelocity + b.preAngular.cross(r);
    };
    col.relativeVelocity = FromBt(velocityAt(other) - velocityAt(self));
  }
  Object* bodyObject = self.body ? self.body->object : nullptr;
  auto call = [&](Component& c) { c.OnCollision(col); };
  Deliver(*self.object, kStepCollision, call);
  if (bodyObject && bodyObject != self.object) Deliver(*bodyObject, kStepCollision, call);
}

void BulletWorld::EndPairsOf(ColliderRecord& c, bool now) {
  std::vector<PendingLeave> ended;
  if (c.pairs > 0) {
    for (auto it = pairs.begin(); it != pairs.end();) {
      PairState& s = it->second;
      if (s.a != c.id && s.b != c.id) {
        ++it;
        continue;
      }
      ColliderRecord* a = byId[s.a];
      ColliderRecord* b = byId[s.b];
      --a->pairs;
      --b->pairs;
      if (s.trigger) ended.push_back({a, b});
      it = pairs.erase(it);
    }
  }
  if (!now) {
    pendingLeaves.insert(pendingLeaves.end(), ended.begin(), ended.end());
    return;
  }
  // Leaves still waiting for the next step that name this collider go now too.
  for (auto it = pendingLeaves.begin(); it != pendingLeaves.end();) {
    if (it->a == &c || it->b == &c) {
      ended.push_back(*it);
      it = pendingLeaves.erase(it);
    } else {
      ++it;
    }
  }
  DeliverLeavesNow(std::move(ended));
}

void BulletWorld::FlushLeaves() {
  // A handler may switch off more colliders; their leaves join the queue.
  while (!pendingLeaves.empty()) {
    std::vector<PendingLeave> batch;
    batch.swap(pendingLeaves);
    for (const PendingLeave& l : batch) {
      DeliverTrigger(false, *l.a, *l.b);
      DeliverTrigger(false, *l.b, *l.a);
    }
  }
}

void BulletWorld::DeliverLeavesNow(std::vector<PendingLeave> leaves) {
  if (closing || leaves.empty()) return;
  auto hasListener = [](const ColliderRecord& r) {
    return r.object->ActiveInHierarchy() || (r.body && r.body->object->ActiveInHierarchy());
  };
  bool any = false;
  for (const PendingLeave& l : leaves) any = any || hasListener(*l.a) || hasListener(*l.b);
  if (!any) return;
  scene.Notify([&] {
    for (const PendingLeave& l : leaves) {
      DeliverTrigger(false, *l.a, *l.b);
      DeliverTrigger(false, *l.b, *l.a);
    }
  });
}

}  // namespace bt::physics
