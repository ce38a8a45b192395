#pragma once

namespace bt::physics {

// A physics component's pointer to the world's record of it. Copying a component
// copies its settings, never its place in a world: a copy starts unlinked.
template <class Record>
struct WorldLink {
  Record* record = nullptr;
  WorldLink() = default;
  WorldLink(const WorldLink&) {}
  WorldLink& operator=(const WorldLink&) { return *this; }
};

}  // namespace bt::physics
