/*
 * Compares a scene with a JSON contract and returns a line of text for each breach found, or an
 * empty list when there is none. CheckContract builds a Checker, which first gathers the scene's
 * colliders and then works through the object entries, the rule for cars and the least number of
 * objects per layer. A breach is added to one shared list and the checking goes on, so a single
 * run can show many. Components are found by type name and read through field descriptors, so
 * their own headers are not needed here. Questions of space, such as a blocked view or a car in a
 * wall, are answered with oriented boxes made from the colliders.
 */
#include "tests/content/ContractCheck.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"

namespace bt {
namespace {

using Json = nlohmann::json;

// --- reading components through the registry's field descriptors ---

Component* FindComponent(const Object& o, std::string_view type) {
  // The name must match exactly and the first match wins. Null means there is none, which callers
  // use as the test for "has this component".
  for (const auto& c : o.Components()) {
    if (c->Type().name == type) return c.get();
  }
  return nullptr;
}

// The caller must name the field's real type as V. The result is null when the type has no such
// field; otherwise it points into the component and is good only as long as that lives.
template <class V>
const V* FieldOf(Component& c, std::string_view field) {
  const FieldInfo* f = c.Type().Field(field);
  return f ? &f->Get<V>(c) : nullptr;
}

// These are the shapes BoxOf can measure. A name added here without a branch of its own there
// would fall into the capsule branch, which dereferences radius, height and direction without a
// null check.
bool IsVolumeCollider(const Component& c) {
  const std::string& n = c.Type().name;
  return n == "BoxCollider" || n == "CapsuleCollider" || n == "SphereCollider";
}

Component* FirstCollider(const Object& o) {
  for (const auto& c : o.Components()) {
    if (IsVolumeCollider(*c)) return c.get();
  }
  return nullptr;
}

// A collider without the field counts as solid.
bool IsTrigger(Component& c) {
  const bool* t = FieldOf<bool>(c, "isTrigger");
  return t && *t;
}

// --- geometry: colliders as oriented boxes in the world ---

struct WorldBox {
  Vec3 center;
  Quat rotation;
  // Half the edge lengths along the box's own axes; BoxOf never makes them negative.
  Vec3 half;
};

// Spheres and capsules are taken as the box round them: close enough for
// "is this point clear" and "is this sight line blocked".
WorldBox BoxOf(Component& c) {
  const Object& o = c.GetObject();
  Vec3 scale = o.Scale();
  // A collider type without a "center" field is taken to sit at the object's origin.
  Vec3 center = FieldOf<Vec3>(c, "center") ? *FieldOf<Vec3>(c, "center") : Vec3::Zero();
  Vec3 size = Vec3::One();
  const std::string& n = c.Type().name;
  if (n == "BoxCollider") {
    size = *FieldOf<Vec3>(c, "size");
  } else if (n == "SphereCollider") {
    float d = 2 * *FieldOf<float>(c, "radius");
    size = {d, d, d};
  } else {
    float d = 2 * *FieldOf<float>(c, "radius");
    // The height includes the round ends, so it cannot be less than the diameter. With radius 0.3,
    // height 1.8 and direction 1 the size is {0.6, 1.8, 0.6}; with radius 0.5 and height 0.6 the
    // height is raised to 1.
    float h = std::max(*FieldOf<float>(c, "height"), d);
    int axis = *FieldOf<int>(c, "direction");
    size = {axis == 0 ? h : d, axis == 1 ? h : d, axis == 2 ? h : d};
  }
  // A mirrored object has a negative scale, which is why the half sizes below take the absolute
  // value.
  Vec3 s = Scale(size, scale);
  return {o.TransformPoint(Scale(center, scale)),
          o.Rotation(),
          {std::fabs(s.x) / 2, std::fabs(s.y) / 2, std::fabs(s.z) / 2}};
}

// Whether the segment a-b passes within `inflate` of the box (slab test in the
// box's own axes).
bool SegmentHits(const WorldBox& b, Vec3 a, Vec3 z, float inflate) {
  // Moving the segment into the box's axes turns the test into three separate ranges. Points on it
  // are p + t * d with t from 0 to 1, and [t0, t1] is the part still inside the slabs looked at so
  // far. The box is grown by `inflate` on its faces and keeps square corners, so near a corner it
  // reaches further than a rounded shape would.
  Quat inv = b.rotation.Inverse();
  Vec3 p = inv * (a - b.center);
  Vec3 d = inv * (z - a);
  float t0 = 0, t1 = 1;
  const float pc[3] = {p.x, p.y, p.z};
  const float dc[3] = {d.x, d.y, d.z};
  const float hc[3] = {b.half.x + inflate, b.half.y + inflate, b.half.z + inflate};
  for (int i = 0; i < 3; ++i) {
    // The segment runs along this slab, and dividing by its tiny extent would be meaningless. It
    // either lies outside for its whole length or sets no limit on t.
    if (std::fabs(dc[i]) < 1e-9f) {
      if (std::fabs(pc[i]) > hc[i]) return false;
      continue;
    }
    // Where the line crosses the two faces. With hc = 1, pc = -3 and dc = 4 it enters at (-1 + 3)
    // / 4 = 0.5 and leaves at (1 + 3) / 4 = 1.
    float ta = (-hc[i] - pc[i]) / dc[i];
    float tb = (hc[i] - pc[i]) / dc[i];
    // A segment running in the negative direction meets the far face first.
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    // Equal values pass, so merely touching the box counts as a hit.
    if (t0 > t1) return false;
  }
  return true;
}

// Whether two boxes overlap by more than `margin` (separating axes: the three
// faces of each and the nine edge crossings).
bool BoxesOverlap(const WorldBox& a, const WorldBox& b, float margin) {
  Vec3 ax[3] = {a.rotation * Vec3::Right(), a.rotation * Vec3::Up(), a.rotation * Vec3::Forward()};
  Vec3 bx[3] = {b.rotation * Vec3::Right(), b.rotation * Vec3::Up(), b.rotation * Vec3::Forward()};
  const float ah[3] = {a.half.x, a.half.y, a.half.z};
  const float bh[3] = {b.half.x, b.half.y, b.half.z};
  Vec3 d = b.center - a.center;
  auto separated = [&](Vec3 axis) {
    float len = axis.Length();
    // Two parallel edges have a cross product near zero, which gives no direction to test. It must
    // not count as separating; the face axes settle that case.
    if (len < 1e-6f) return false;
    axis = axis / len;
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      // Adds up how far each box reaches from its centre along the axis.
      ra += ah[i] * std::fabs(Dot(ax[i], axis));
      rb += bh[i] * std::fabs(Dot(bx[i], axis));
    }
    // The margin is taken off the joint reach, so shallow overlaps count as apart. Two boxes of
    // half size 1 with centres 1.96 apart overlap by 0.04: with margin 0.05, 1.96 > 1.95 separates
    // them, while centres 1.9 apart do not.
    return std::fabs(Dot(d, axis)) > ra + rb - margin;
  };
  for (int i = 0; i < 3; ++i) {
    // One separating axis is proof enough that the boxes are apart.
    if (separated(ax[i]) || separated(bx[i])) return false;
    for (int j = 0; j < 3; ++j) {
      if (separated(Cross(ax[i], bx[j]))) return false;
    }
  }
  return true;
}

// Goes by the object's exact name alone; ClearOfSolids uses it to let things rest on the ground.
bool IsGround(const Object& o) {
  const std::string& n = o.Name();
  return n == "Road" || n == "Terrain" || n == "Pavement" || n == "StuntField";
}

// Starts at the object itself, so a template counts as inside one, as does anything at any depth
// below it.
bool InsideTemplate(const Object& o) {
  for (const Object* p = &o; p; p = p->Parent()) {
    if (p->IsTemplate()) return true;
  }
  return false;
}

std::string Describe(Vec3 v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

// Needs an array of at least three numbers; the length is not checked here.
Vec3 ReadVec3(const Json& v) {
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// --- the checker ---

class Checker {
 public:
  // Gathers the colliders once, as the spatial checks go over them again and again. Those in
  // templates are left out. Those on inactive objects are kept, so a check that cares about
  // activity must ask for it itself, as Hidden does.
  Checker(Scene& scene, const Json& contract) : scene_(scene), contract_(contract) {
    for (const auto& o : AllObjects()) {
      for (const auto& c : o->Components()) {
        if (IsVolumeCollider(*c) && !InsideTemplate(*o)) colliders_.push_back(c.get());
      }
    }
  }

  std::vector<std::string> Run() {
    // Sections the contract lacks fall back to empty ones and so demand nothing.
    for (const Json& e : contract_.value("objects", Json::array())) Entry(e);
    if (contract_.contains("cars")) Cars(contract_["cars"]);
    // Kept in a named variable because items() only refers to the object it is called on; the
    // temporary from value() might be gone before the loop reads it.
    const Json layers = contract_.value("layers", Json::object());
    for (const auto& [layer, least] : layers.items()) {
      // A layer name that is not known gives a negative index, so its count stays 0 and it is
      // reported unless 0 objects are enough.
      int index = Layers::Find(layer);
      int n = 0;
      for (bt::Object* o : AllObjects()) n += (index >= 0 && o->Layer() == index) ? 1 : 0;
      if (n < least.get<int>()) {
        Problem("layer \"" + layer + "\"",
                "has " + std::to_string(n) + " objects, at least " +
                    std::to_string(least.get<int>()) + " expected",
                "");
      }
    }
    return problems_;
  }

 private:
  // Lists parents before their children. The list is built anew on each call and has no filter of
  // its own for inactive objects or templates.
  std::vector<bt::Object*> AllObjects() {
    std::vector<bt::Object*> out;
    // A std::function rather than a plain lambda, because the walk has to call itself by name.
    std::function<void(bt::Object&)> walk = [&](bt::Object& o) {
      out.push_back(&o);
      for (bt::Object* c : o.Children()) walk(*c);
    };
    for (bt::Object* r : scene_.Roots()) walk(*r);
    return out;
  }

  void Problem(const std::string& what, const std::string& problem, const std::string& why) {
    problems_.push_back(what + ": " + problem + (why.empty() ? "" : " (needed for: " + why + ")"));
  }

  void Entry(const Json& e) {
    // An entry must have a "path" or a "name"; the path wins if both are there. A path leads to a
    // single object, a name to as many as bear it, and the checks then run on those found.
    std::string what =
        e.contains("path") ? e["path"].get<std::string>() : e["name"].get<std::string>();
    std::string why = e.value("for", "");
    std::vector<bt::Object*> found;
    if (e.contains("path")) {
      bool ambiguous = false;
      bt::Object* o = scene_.FindPath(what, &ambiguous);
      if (ambiguous) return Problem(what, "the path's first name is not unique", why);
      if (!o) return Problem(what, "no object at this path", why);
      found.push_back(o);
    } else {
      found = scene_.FindAll(what);
    }
    int n = static_cast<int>(found.size());
    // An object the game looks up by name has to be the only one of that name, so "foundByName"
    // implies "unique".
    bool unique = e.value("unique", false) || e.value("foundByName", false);
    // Comes before the counts, so an entry needs at least one object whatever "count" or
    // "minCount" says.
    if (n == 0) return Problem(what, "missing", why);
    if (unique && n != 1)
      return Problem(what, std::to_string(n) + " objects bear this name, one expected", why);
    // A wrong count does not end the entry; the objects that were found are still checked below.
    if (e.contains("count") && n != e["count"].get<int>()) {
      Problem(
          what,
          std::to_string(n) + " objects, " + std::to_string(e["count"].get<int>()) + " expected",
          why);
    }
    if (e.contains("minCount") && n < e["minCount"].get<int>()) {
      Problem(what,
              std::to_string(n) + " objects, at least " + std::to_string(e["minCount"].get<int>()) +
                  " expected",
              why);
    }
    for (bt::Object* o : found) CheckObject(*o, e, what, why);
  }

  // The checks of one entry on one object (also used for car children).
  void CheckObject(bt::Object& o, const Json& e, const std::string& what, const std::string& why) {
    // Adds the entry's name and reason to a breach. Nearly all checks below hang on a key of the
    // entry, and a failed one does not stop the rest, so one object can yield several problems.
    auto fail = [&](const std::string& p) { Problem(what, p, why); };
    if (e.value("foundByName", false) && !o.ActiveInHierarchy()) {
      fail("must be active when the scene loads (it is looked up by name)");
    }
    if (e.contains("tag") && o.Tag() != e["tag"].get<std::string>()) {
      fail("tag \"" + o.Tag() + "\", expected \"" + e["tag"].get<std::string>() + "\"");
    }
    if (e.contains("layer") && Layers::Name(o.Layer()) != e["layer"].get<std::string>()) {
      fail("layer \"" + Layers::Name(o.Layer()) + "\", expected \"" +
           e["layer"].get<std::string>() + "\"");
    }
    // Looks at the object's own flag, whereas "foundByName" above also needs its parents to be
    // active.
    if (e.contains("active") && o.ActiveSelf() != e["active"].get<bool>()) {
      fail(std::string("active is ") + (o.ActiveSelf() ? "true" : "false"));
    }
    if (e.contains("template") && o.IsTemplate() != e["template"].get<bool>()) {
      fail(std::string("template is ") + (o.IsTemplate() ? "true" : "false"));
    }
    if (e.contains("under")) {
      std::string a = e["under"].get<std::string>();
      bool ok = false;
      // Begins at the parent, so the object's own name does not count; an ancestor at any height
      // does.
      for (const bt::Object* p = o.Parent(); p && !ok; p = p->Parent()) ok = p->Name() == a;
      if (!ok) fail("is not below \"" + a + "\"");
    }
    for (const Json& c : e.value("children", Json::array())) {
      if (!o.FindChild(c.get<std::string>())) fail("has no child \"" + c.get<std::string>() + "\"");
    }
    for (const Json& c : e.value("noChildren", Json::array())) {
      bt::Object* child = o.FindChild(c.get<std::string>());
      // Only a direct child breaks this rule; something FindChild reaches further down does not.
      if (child && child->Parent() == &o)
        fail("must not carry a child \"" + c.get<std::string>() + "\"");
    }
    for (const Json& c : e.value("childAt", Json::array())) {
      int i = c["index"].get<int>();
      if (i >= o.ChildCount()) {
        fail("has no child " + std::to_string(i));
        continue;
      }
      // The rule for the child is a full entry for this same function, so it can hold further
      // "childAt" rules. The label grows with the depth, as in "X child 0 child 2".
      CheckObject(*o.Child(i), c, what + " child " + std::to_string(i), why);
    }
    for (const Json& c : e.value("components", Json::array())) {
      if (!FindComponent(o, c.get<std::string>())) fail("has no " + c.get<std::string>());
    }
    for (const Json& c : e.value("disabledComponents", Json::array())) {
      Component* comp = FindComponent(o, c.get<std::string>());
      // A component that is absent raises no problem here; list it under "components" as well to
      // demand it.
      if (comp && comp->Enabled()) fail(c.get<std::string>() + " should start disabled");
    }
    const Json counts = e.value("descendantComponents", Json::object());
    for (const auto& [type, least] : counts.items()) {
      int n = 0;
      o.ForEachInHierarchy([&](bt::Object& d) {
        // Counts components, not objects, so an object with two of the type adds two.
        for (const auto& c : d.Components()) n += c->Type().name == type ? 1 : 0;
      });
      if (n < least.get<int>()) {
        fail(std::to_string(n) + " " + type + " in its hierarchy, at least " +
             std::to_string(least.get<int>()) + " expected");
      }
    }
    if (e.contains("collider")) Collider(o, e["collider"], fail);
    if (e.value("hasTrigger", false)) {
      bool any = false;
      // Looks at all the object's colliders, unlike the "collider" rule, which judges the first
      // one only.
      for (const auto& c : o.Components()) any = any || (IsVolumeCollider(*c) && IsTrigger(*c));
      if (!any) fail("has no trigger collider of its own");
    }
    if (e.contains("text")) {
      Component* l = FindComponent(o, "Label");
      const std::string* text = l ? FieldOf<std::string>(*l, "text") : nullptr;
      if (!text) {
        fail("has no Label");
      } else if (*text != e["text"].get<std::string>()) {
        fail("text \"" + *text + "\", expected \"" + e["text"].get<std::string>() + "\"");
      }
    }
    float y = o.Position().y;
    if (e.contains("minHeight") && y < e["minHeight"].get<float>())
      fail("lies at height " + std::to_string(y));
    if (e.contains("maxHeight") && y > e["maxHeight"].get<float>())
      fail("lies at height " + std::to_string(y));
    if (e.contains("animator")) {
      Component* a = FindComponent(o, "Animator");
      // Null when there is no Animator, which then fails just like a wrong layer count. An
      // "animator" rule that gives no number asks for one layer.
      const int* layers = a ? FieldOf<int>(*a, "layerCount") : nullptr;
      int want = e["animator"].value("layers", 1);
      if (!layers || *layers != want)
        fail("its animation controller needs " + std::to_string(want) + " layers");
    }
    if (e.contains("clip")) {
      Component* p = FindComponent(o, "ClipPlayer");
      const auto* clips = p ? FieldOf<std::vector<std::string>>(*p, "clips") : nullptr;
      std::string want = e["clip"].get<std::string>();
      if (!clips || std::find(clips->begin(), clips->end(), want) == clips->end()) {
        fail("its clip player has no clip \"" + want + "\"");
      }
    }
    if (e.contains("firstClipPlayerOn")) {
      bt::Object* first = nullptr;
      o.ForEachInHierarchy(
          [&](bt::Object& d) {
            // The walk goes on after a match, so the test on `first` keeps the earliest one.
            if (!first && FindComponent(d, "ClipPlayer")) first = &d;
          },
          false);
      std::string want = e["firstClipPlayerOn"].get<std::string>();
      if (!first || first->Name() != want) {
        fail("the first clip player below it is on \"" +
             (first ? first->Name() : std::string("nothing")) + "\", expected \"" + want + "\"");
      }
    }
    // The car rule itself runs over every car (Cars); here only that it is one.
    if (e.value("car", false) && !IsCar(o)) fail("is not built as a car (no child \"EnterArea\")");
    if (e.value("outsideTriggers", false)) Clear(o, true, fail);
    if (e.value("outsideColliders", false)) Clear(o, false, fail);
    if (e.contains("clearOfSolids")) ClearOfSolids(o, e["clearOfSolids"], fail);
    if (e.contains("route")) Route(o, e["route"], fail);
    // Only the key's presence matters here; the points to hide from are in the contract's own
    // "viewpoints" list.
    if (e.contains("hiddenFrom")) Hidden(o, fail);
    if (e.value("onRoads", false)) OnRoads(o, fail);
  }

  template <class Fail>
  void Collider(bt::Object& o, const Json& rule, Fail& fail) {
    Component* c = FirstCollider(o);
    // Returns here because the checks below dereference the collider.
    if (!c) return fail("has no collider");
    if (rule.contains("type") && c->Type().name != rule["type"].get<std::string>()) {
      fail("its collider is a " + c->Type().name + ", expected a " +
           rule["type"].get<std::string>());
    }
    if (rule.contains("trigger") && IsTrigger(*c) != rule["trigger"].get<bool>()) {
      fail(rule["trigger"].get<bool>() ? "its collider must be a trigger"
                                       : "its collider must be solid");
    }
    if (rule.contains("size")) {
      // Null for a collider without a "size" field, which is then reported as having size "none".
      const Vec3* size = FieldOf<Vec3>(*c, "size");
      Vec3 want = ReadVec3(rule["size"]);
      // Compared as the game compares it: squared difference below 1e-10.
      if (!size || (*size - want).SqrLength() >= 1e-10f) {
        fail("box size " + (size ? Describe(*size) : "none") + ", expected " + Describe(want));
      }
    }
  }

  // The player's capsule stood at the object's position: clear of every
  // trigger (a start point inside a purchase area opens its dialog at once), or
  // of every solid collider but the ground it stands on.
  template <class Fail>
  void Clear(bt::Object& o, bool triggers, Fail& fail) {
    Vec3 p = o.Position();
    // For solids the lower end less the radius lies at 0.45 - 0.3 = 0.15 above the object's
    // position, so level ground and low kerbs are not hit. For triggers the reach goes down to 0.1
    // - 0.35 = -0.25, so a flat area on the ground is noticed.
    Vec3 feet = p + Vec3{0, triggers ? 0.1f : 0.45f, 0};
    Vec3 head = p + Vec3{0, 1.7f, 0};
    float radius = triggers ? 0.35f : 0.3f;
    for (Component* c : colliders_) {
      // Leaves out colliders of the other kind and those of the object itself or its descendants,
      // which would otherwise always be found in its own place.
      if (IsTrigger(*c) != triggers || c->GetObject().IsDescendantOf(o) || &c->GetObject() == &o)
        continue;
      if (triggers && c->GetObject().Name() == "HelicopterMax") continue;
      if (SegmentHits(BoxOf(*c), feet, head, radius)) {
        fail(std::string("the player standing here is inside ") +
             (triggers ? "the trigger \"" : "the collider \"") + c->GetObject().Name() + "\"");
      }
    }
  }

  // The object's own solid boxes keep 5 cm clear of every other solid collider
  // but the ground it rests on (a car parked into a wall is shoved out of it,
  // or stuck in it, the moment it is shown).
  // `rule` is true, or {"except": [names]} for objects it may stand in (the
  // locked helicopter that the flyable one replaces on the pad).
  template <class Fail>
  void ClearOfSolids(bt::Object& o, const Json& rule, Fail& fail) {
    // A plain false switches the check off; a plain true runs it with no exceptions.
    if (rule.is_boolean() && !rule.get<bool>()) return;
    std::vector<std::string> except;
    if (rule.is_object()) except = rule.value("except", std::vector<std::string>());
    auto excepted = [&](const bt::Object& other) {
      // Goes up through the parents, so naming one object in "except" covers the colliders below
      // it too.
      for (const bt::Object* p = &other; p; p = p->Parent()) {
        if (std::find(except.begin(), except.end(), p->Name()) != except.end()) return true;
      }
      return false;
    };
    // Everything under the same root is skipped below, not just the object's own children, so
    // parts of one tree are never held against each other.
    const bt::Object& root = o.Root();
    for (const auto& mine : o.Components()) {
      if (!IsVolumeCollider(*mine) || IsTrigger(*mine)) continue;
      WorldBox box = BoxOf(*mine);
      for (Component* c : colliders_) {
        const bt::Object& other = c->GetObject();
        if (IsTrigger(*c) || IsGround(other) || other.IsDescendantOf(root) || &other == &root)
          continue;
        if (excepted(other)) continue;
        // The margin lets boxes sink into each other by up to 5 cm before this is a problem.
        if (BoxesOverlap(box, BoxOf(*c), 0.05f))
          fail("overlaps the collider of \"" + other.Name() + "\"");
      }
    }
  }

  std::vector<bt::Object*> Waypoints(bt::Object& route) {
    std::vector<bt::Object*> out;
    // A waypoint is known by its RawImage component, and the order of the walk gives the waypoints
    // their numbers, so reordering a route's children changes what "index" means.
    route.ForEachInHierarchy([&](bt::Object& d) {
      if (FindComponent(d, "RawImage")) out.push_back(&d);
    });
    return out;
  }

  template <class Fail>
  void Route(bt::Object& o, const Json& rule, Fail& fail) {
    bt::Object* route = scene_.FindPath(rule["name"].get<std::string>());
    if (!route) return fail("its route \"" + rule["name"].get<std::string>() + "\" is missing");
    auto points = Waypoints(*route);
    int index = rule["index"].get<int>();
    // The index counts from 0: with four waypoints, 3 is the last that passes. Stopping here keeps
    // the lookup below within the list.
    if (index >= static_cast<int>(points.size())) {
      return fail("its route has " + std::to_string(points.size()) +
                  " waypoints; it starts at number " + std::to_string(index));
    }
    Vec3 to = points[index]->Position() - o.Position();
    // Only the level distance and direction count, so a waypoint higher or lower than the object
    // does no harm.
    to.y = 0;
    if (to.Length() > 15.0f)
      fail("stands " + std::to_string(to.Length()) + " m from its first waypoint");
    // Right on top of the waypoint there is no direction to compare. Otherwise 0.9 allows the
    // object to be turned away by about 26 degrees.
    if (to.Length() > 0.01f && Dot(o.Forward(), to.Normalized()) < 0.9f)
      fail("does not face its first waypoint");
  }

  // Blocked when the line from 5 m above the spawn point to 0.5 m above a
  // viewpoint (as the spawner looks) passes through a building.
  template <class Fail>
  void Hidden(bt::Object& o, Fail& fail) {
    // If no such layer is known, no collider qualifies as a building and the object is reported as
    // in plain view.
    int building = Layers::Find("Building");
    for (const Json& v : contract_.value("viewpoints", Json::array())) {
      bt::Object* from = scene_.FindPath(v["name"].get<std::string>());
      // A viewpoint the scene lacks is passed over without a problem.
      if (!from) continue;
      Vec3 a = o.Position() + Vec3{0, 5, 0};
      Vec3 z = from->Position() + Vec3{0, 0.5f, 0};
      bool blocked = false;
      for (Component* c : colliders_) {
        const bt::Object& owner = c->GetObject();
        // The collected colliders include inactive ones, and a building that is switched off hides
        // nothing.
        if (IsTrigger(*c) || owner.Layer() != building || !owner.ActiveInHierarchy()) continue;
        if (SegmentHits(BoxOf(*c), a, z, 0)) {
          blocked = true;
          break;
        }
      }
      if (!blocked) fail("is in plain view of \"" + v["name"].get<std::string>() + "\"");
    }
  }

  template <class Fail>
  void OnRoads(bt::Object& route, Fail& fail) {
    // The road boxes are worked out once, before the loop over the waypoints.
    std::vector<WorldBox> roads;
    for (Component* c : colliders_) {
      if (c->GetObject().Name() == "Road" && !IsTrigger(*c)) roads.push_back(BoxOf(*c));
    }
    for (bt::Object* w : Waypoints(route)) {
      // Tests an upright line from 0.5 above the waypoint to 0.5 below it. Over a road surface at
      // height 0, a waypoint at 0.4 reaches down to -0.1 and passes; one at 0.8 stops at 0.3 and
      // fails.
      Vec3 p = w->Position();
      bool on = false;
      for (const WorldBox& r : roads)
        on = on || SegmentHits(r, p + Vec3{0, 0.5f, 0}, p - Vec3{0, 0.5f, 0}, 0);
      if (!on) fail("waypoint \"" + w->Name() + "\" at " + Describe(p) + " is not over a road");
    }
  }

  // --- every car built alike ---

  bool IsCar(const bt::Object& o) {
    // A car is known by how it is built, not by its name: a direct child "EnterArea" makes it one.
    for (const bt::Object* c : o.Children()) {
      if (c->Name() == "EnterArea") return true;
    }
    return false;
  }

  void CarRule(bt::Object& o, const std::string& what, const std::string& why) {
    const Json& rule = contract_["cars"];
    // Cars passes no reason, so the rule's own "about" text is given instead.
    std::string carWhy = why.empty() ? rule.value("about", "") : why;
    auto fail = [&](const std::string& p) { Problem(what, p, carWhy); };
    for (const Json& c : rule.value("components", Json::array())) {
      if (!FindComponent(o, c.get<std::string>())) fail("has no " + c.get<std::string>());
    }
    // The count is tested first so that Child(0) is not asked of an object without children.
    if (o.ChildCount() == 0 ||
        !FindComponent(*o.Child(0), rule.value("childAt0Collider", "BoxCollider"))) {
      fail("its first child carries no box collider (the mission cars are recognised by it)");
    }
    for (const Json& childRule : rule.value("childRules", Json::array())) {
      std::string name = childRule["name"].get<std::string>();
      bt::Object* child = o.FindChild(name);
      // The part must hang directly on the car; one found deeper down counts as missing.
      if (!child || child->Parent() != &o) {
        fail("has no child \"" + name + "\"");
        continue;
      }
      CheckObject(*child, childRule, what + "/" + name, carWhy);
      // Compared here because CheckObject sees only the child and cannot know the car's tag.
      if (childRule.value("sameTagAsCar", false) && child->Tag() != o.Tag()) {
        fail(name + " is tagged \"" + child->Tag() + "\", the car \"" + o.Tag() + "\"");
      }
    }
    const Json counts = rule.value("descendantComponents", Json::object());
    for (const auto& [type, least] : counts.items()) {
      int n = 0;
      o.ForEachInHierarchy([&](bt::Object& d) {
        for (const auto& c : d.Components()) n += c->Type().name == type ? 1 : 0;
      });
      if (n < least.get<int>())
        fail(std::to_string(n) + " " + type + ", at least " + std::to_string(least.get<int>()));
    }
    // The "self" rule holds for templates too, while the one after it is only for cars that stand
    // in the scene. IsTemplate asks about this object alone, not its parents.
    CheckObject(o, rule.value("self", Json::object()), what, carWhy);
    // The traffic templates have an entry of their own.
    if (o.Name() != "Cars" && !o.IsTemplate())
      CheckObject(o, rule.value("standingNotNamedCars", Json::object()), what, carWhy);
    int wheels = rule.value("wheelModels", 0);
    // Wheel models are numbered from 1: with "wheelModels" 4 the paths run from Wheels/Wheel1 to
    // Wheels/Wheel4. Without the key nothing is asked.
    for (int i = 1; i <= wheels; ++i) {
      std::string n = "Wheels/Wheel" + std::to_string(i);
      bt::Object* w = o.FindChild(n);
      if (!w || !FindComponent(*w, "MeshRenderer")) fail("has no wheel model " + n);
    }
  }

  void Cars(const Json& rule) {
    int n = 0;
    // Runs over the whole scene, so a car is held to the rule even if no entry under "objects"
    // names it.
    for (bt::Object* o : AllObjects()) {
      if (!IsCar(*o)) continue;
      ++n;
      CarRule(*o, "car \"" + o->Name() + "\"", "");
    }
    if (n < rule.value("minCount", 0)) {
      Problem("cars",
              std::to_string(n) + " cars, at least " + std::to_string(rule.value("minCount", 0)) +
                  " expected",
              "");
    }
  }

  Scene& scene_;
  const Json& contract_;
  // Borrowed from the scene's objects, so the scene must not lose objects or components while the
  // checks run.
  std::vector<Component*> colliders_;
  std::vector<std::string> problems_;
};

}  // namespace

// The checker lasts only for this expression, so the references it keeps to the scene and the
// contract cannot outlive them. A contract value of the wrong JSON type makes the library throw
// and is not returned as a problem.
std::vector<std::string> CheckContract(Scene& scene, const nlohmann::json& contract) {
  return Checker(scene, contract).Run();
}

}  // namespace bt
