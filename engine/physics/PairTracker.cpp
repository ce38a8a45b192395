// Trigger and contact reports: which collider pairs touch, and telling game code.

#include "engine/physics/PairTracker.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace bt::physics {

namespace {

// A pair starts touching when its shapes are this close; it keeps touching while
// Bullet keeps any contact point for it (up to its breaking distance, about
// 2 cm). The gap between the two keeps a resting box from flickering in and out.
constexpr btScalar kBeginDistance = btScalar(0.001);

uint64_t AddressKey(const btPersistentManifold* m) {
  return reinterpret_cast<uintptr_t>(m);
}

uint64_t KeyOf(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(a) << 32) | b;
}

bool Reportable(bool trigger, const ColliderRecord& a, const ColliderRecord& b) {
  if (trigger) return a.body || b.body;
  return (a.body && a.body->Dynamic()) || (b.body && b.body->Dynamic());
}

}  // namespace

// Same inputs, same order of reports: sort by the colliders' creation order,
// not by where they happen to sit in memory.
void PairTracker::Order(Event& e) {
  e.first = e.a->collider->Sequence();
  e.second = e.b->collider->Sequence();
  if (e.first > e.second) std::swap(e.first, e.second);
}

PairTracker::PairTracker(BulletWorld& world) : world_(world) {
  byId_.push_back(nullptr);
  // Room for a busy step from the start; the lists only grow past it.
  constexpr size_t kRoom = 64;
  waiting_.reserve(kRoom);
  stillWaiting_.reserve(kRoom);
  maybeEnded_.reserve(kRoom);
  events_.reserve(kRoom);
  pendingLeaves_.reserve(kRoom);
  leaveBatch_.reserve(kRoom);
}

void PairTracker::Listen() {
  gContactStartedCallback = &PairTracker::OnManifoldStarted;
  gContactEndedCallback = &PairTracker::OnManifoldEnded;
}

void PairTracker::Join(ColliderRecord& c) {
  if (freeIds_.empty()) {
    c.id = uint32_t(byId_.size());
    byId_.push_back(&c);
  } else {
    c.id = freeIds_.back();
    freeIds_.pop_back();
    byId_[c.id] = &c;
  }
}

void PairTracker::Leave(ColliderRecord& c) {
  byId_[c.id] = nullptr;
  freeIds_.push_back(c.id);
}

// Bullet tells when a manifold gets its first point and when it loses its last
// (or goes away with its pair). Pair tracking works from these alone, so its
// cost follows the pairs that start and stop touching: resting and sleeping
// contacts cost nothing per step.
void PairTracker::OnManifoldStarted(btPersistentManifold* const& m) {
  if (PairTracker* t = TrackerOf(m)) t->ManifoldStarted(m);
}

void PairTracker::OnManifoldEnded(btPersistentManifold* const& m) {
  if (PairTracker* t = TrackerOf(m)) t->ManifoldEnded(m);
}

PairTracker* PairTracker::TrackerOf(const btPersistentManifold* m) {
  const btCollisionObject* o = m->getBody0();
  switch (static_cast<Owner>(o->getUserIndex())) {
    case Owner::Static:
    case Owner::BodyTrigger:
      return &static_cast<ColliderRecord*>(o->getUserPointer())->owner->Pairs();
    case Owner::Body:
      return &static_cast<BodyRecord*>(o->getUserPointer())->owner->Pairs();
    default:
      return nullptr;
  }
}

void PairTracker::ManifoldStarted(const btPersistentManifold* m) {
  ManifoldState* state = manifolds_.Find(AddressKey(m));
  if (!state) state = &manifolds_.Insert(AddressKey(m));
  *state = ManifoldState();
  state->serial = nextSerial_++;
  waiting_.push_back({m, state->serial});
}

void PairTracker::ManifoldEnded(const btPersistentManifold* m) {
  ManifoldState* state = manifolds_.Find(AddressKey(m));
  if (!state) return;
  if (state->counted) {
    PairState* pair = pairs_.Find(state->key);
    if (pair && pair->manifolds > 0 && --pair->manifolds == 0) maybeEnded_.push_back(state->key);
  }
  manifolds_.Erase(AddressKey(m));
}

void PairTracker::AddEvent(Event e) {
  Order(e);
  e.order = uint32_t(events_.size());
  events_.push_back(e);
}

int PairTracker::NewCollision() {
  if (collisionsUsed_ == collisionPoints_.size()) {
    collisionPoints_.emplace_back();
    collisionPoints_.back().reserve(16);  // four manifolds of four points
  }
  collisionPoints_[collisionsUsed_].clear();
  return int(collisionsUsed_++);
}

void PairTracker::ErasePair(uint64_t key, const PairState& s) {
  for (ColliderRecord* c : {byId_[s.a], byId_[s.b]}) {
    std::vector<uint64_t>& keys = c->pairKeys;
    auto it = std::find(keys.begin(), keys.end(), key);
    *it = keys.back();
    keys.pop_back();
  }
  pairs_.Erase(key);
}

void PairTracker::Gather(PairState& state, const ColliderRecord& c0, const btManifoldPoint& pt) {
  // Points as seen from the pair's first collider.
  bool straight = c0.id == state.a;
  GatheredPoint g;
  g.onA = straight ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB();
  g.onB = straight ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA();
  g.normalOnB = straight ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
  g.distance = pt.getDistance();
  collisionPoints_[events_[state.event].collision].push_back(g);
}

void PairTracker::TrackPairs() {
  ++stepCount_;
  events_.clear();
  collisionsUsed_ = 0;
  // Manifolds that started lately count for their collider pair once their
  // shapes touch, or at once when the pair already touches through another one
  // (Bullet reports a pair on several manifolds: one per child shape of a
  // compound body, a new one after a body was rebuilt). Near misses wait here.
  std::vector<std::pair<const btPersistentManifold*, uint32_t>>& still = stillWaiting_;
  still.clear();
  for (const auto& [m, serial] : waiting_) {
    ManifoldState* ms = manifolds_.Find(AddressKey(m));
    if (!ms || ms->serial != serial || ms->counted) continue;
    int points = m->getNumContacts();
    if (points == 0) continue;
    const btManifoldPoint& first = m->getContactPoint(0);
    ColliderRecord* c0 = ColliderOf(m->getBody0(), first.m_index0);
    ColliderRecord* c1 = ColliderOf(m->getBody1(), first.m_index1);
    if (!c0 || !c1 || c0 == c1 || !c0->live || !c1->live) continue;
    uint64_t key = KeyOf(c0->id, c1->id);
    PairState* found = pairs_.Find(key);
    if (!found) {
      btScalar nearest = first.getDistance();
      for (int j = 1; j < points; ++j)
        nearest = std::min(nearest, m->getContactPoint(j).getDistance());
      if (nearest > kBeginDistance) {
        still.push_back({m, serial});
        continue;
      }
      bool trigger = c0->trigger || c1->trigger;
      if (!Reportable(trigger, *c0, *c1)) continue;
      PairState& fresh = pairs_.Insert(key);
      fresh.a = std::min(c0->id, c1->id);
      fresh.b = std::max(c0->id, c1->id);
      fresh.trigger = trigger;
      c0->pairKeys.push_back(key);
      c1->pairKeys.push_back(key);
      Event e{trigger ? Event::Enter : Event::Collide, byId_[fresh.a], byId_[fresh.b]};
      if (!trigger) {
        e.collision = NewCollision();
        fresh.event = int(events_.size());
        fresh.eventStep = stepCount_;
      }
      AddEvent(e);
      found = &fresh;
    }
    PairState& pair = *found;
    ++pair.manifolds;
    ms->counted = true;
    ms->key = key;
    if (pair.event >= 0 && pair.eventStep == stepCount_) {
      for (int j = 0; j < points; ++j) Gather(pair, *c0, m->getContactPoint(j));
    }
  }
  waiting_.swap(still);
  // Pairs that lost their last manifold have ended.
  for (uint64_t key : maybeEnded_) {
    PairState* found = pairs_.Find(key);
    if (!found || found->manifolds > 0) continue;
    PairState s = *found;
    if (s.trigger) AddEvent({Event::Leave, byId_[s.a], byId_[s.b]});
    ErasePair(key, s);
  }
  maybeEnded_.clear();
  // (std::sort with the finding order last is stable_sort without its buffer.)
  std::sort(events_.begin(), events_.end(), [](const Event& x, const Event& y) {
    if (x.first != y.first) return x.first < y.first;
    if (x.second != y.second) return x.second < y.second;
    if (x.kind != y.kind) return x.kind > y.kind;  // a leave before an enter of the same pair
    return x.order < y.order;
  });
}

void PairTracker::Dispatch() {
  if (closing_) {
    events_.clear();
    pendingLeaves_.clear();
    return;
  }
  if (events_.empty() && pendingLeaves_.empty()) return;
  // Everything a handler removes goes when the reports are done, so the
  // colliders named in them stay valid until then.
  world_.GetScene().Notify([&] {
    FlushLeaves();
    for (size_t i = 0; i < events_.size(); ++i) {
      Event e = events_[i];
      switch (e.kind) {
        case Event::Enter:
        case Event::Leave:
          DeliverTrigger(e.kind == Event::Enter, *e.a, *e.b);
          DeliverTrigger(e.kind == Event::Enter, *e.b, *e.a);
          break;
        case Event::Collide: {
          const std::vector<GatheredPoint>& points = collisionPoints_[e.collision];
          DeliverCollision(*e.a, *e.b, points, true);
          DeliverCollision(*e.b, *e.a, points, false);
          break;
        }
      }
    }
    // Handlers that switched colliders off hear of those leaves in the same step.
    FlushLeaves();
  });
  events_.clear();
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

void PairTracker::DeliverTrigger(bool enter, ColliderRecord& self, ColliderRecord& other) {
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

void PairTracker::DeliverCollision(ColliderRecord& self, ColliderRecord& other,
                                   const std::vector<GatheredPoint>& points, bool selfIsA) {
  // The kept one, unless a handler is still reading it (a report from inside a report).
  Collision fresh;
  const bool kept = !collisionInUse_;
  Collision& col = kept ? collision_ : fresh;
  collisionInUse_ = true;
  col.contacts.clear();
  col.relativeVelocity = Vec3();
  col.impactSpeed = 0;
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
    col.impactSpeed = std::max(0.0f, Dot(col.relativeVelocity, col.contacts[0].normal));
  }
  Object* bodyObject = self.body ? self.body->object : nullptr;
  auto call = [&](Component& c) { c.OnCollision(col); };
  Deliver(*self.object, kStepCollision, call);
  if (bodyObject && bodyObject != self.object) Deliver(*bodyObject, kStepCollision, call);
  if (kept) collisionInUse_ = false;
}

void PairTracker::EndPairsOf(ColliderRecord& c, bool now) {
  std::vector<PendingLeave> ended;
  // Its own pairs only, in the order reports name pairs (the colliders'
  // creation order), whatever order they began in.
  ending_.clear();
  for (uint64_t key : c.pairKeys) {
    const PairState& s = *pairs_.Find(key);
    Event e{Event::Leave, byId_[s.a], byId_[s.b]};
    Order(e);
    ending_.push_back({e.first, e.second, key});
  }
  std::sort(ending_.begin(), ending_.end(), [](const Ending& x, const Ending& y) {
    return x.first != y.first ? x.first < y.first : x.second < y.second;
  });
  for (const Ending& end : ending_) {
    PairState s = *pairs_.Find(end.key);
    if (s.trigger) (now ? ended : pendingLeaves_).push_back({byId_[s.a], byId_[s.b]});
    ErasePair(end.key, s);
  }
  if (!now) return;
  // Leaves still waiting for the next step that name this collider go now too.
  for (auto it = pendingLeaves_.begin(); it != pendingLeaves_.end();) {
    if (it->a == &c || it->b == &c) {
      ended.push_back(*it);
      it = pendingLeaves_.erase(it);
    } else {
      ++it;
    }
  }
  DeliverLeavesNow(std::move(ended));
}

void PairTracker::FlushLeaves() {
  // A handler may switch off more colliders; their leaves join the queue.
  while (!pendingLeaves_.empty()) {
    std::vector<PendingLeave>& batch = leaveBatch_;
    batch.clear();
    batch.swap(pendingLeaves_);
    for (const PendingLeave& l : batch) {
      DeliverTrigger(false, *l.a, *l.b);
      DeliverTrigger(false, *l.b, *l.a);
    }
  }
}

void PairTracker::DeliverLeavesNow(std::vector<PendingLeave> leaves) {
  if (closing_ || leaves.empty()) return;
  auto hasListener = [](const ColliderRecord& r) {
    return r.object->ActiveInHierarchy() || (r.body && r.body->object->ActiveInHierarchy());
  };
  bool any = false;
  for (const PendingLeave& l : leaves) any = any || hasListener(*l.a) || hasListener(*l.b);
  if (!any) return;
  world_.GetScene().Notify([&] {
    for (const PendingLeave& l : leaves) {
      DeliverTrigger(false, *l.a, *l.b);
      DeliverTrigger(false, *l.b, *l.a);
    }
  });
}

}  // namespace bt::physics
