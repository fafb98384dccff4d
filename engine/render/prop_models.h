#pragma once
// What each kind of scattered prop looks like, from primitives: one model per kind in a scatter's
// colours, drawn once per placement (instanced), in two levels of detail.

#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/prop_scatter.h"

namespace hunt {

struct PropPart {
  Primitive primitive;
  Vec3 offset;  // metres, before the prop's own scale
  Vec3 size;
  float yaw = 0;
  bool trunk = false;  // takes the scatter's trunk colour instead of its main colour
  bool nearOnly = false;  // a detail left out of the far model
};

// The parts of a kind ("tree", "pine", ...); an unknown kind is a rock.
const std::vector<PropPart>& propParts(const std::string& kind);

// The model of one prop of `kind` at its own origin and unit scale, in the colours given (per-vertex
// colours): `far` leaves out the small parts and rounds with fewer sides.
MeshData propModel(const std::string& kind, Color color, Color trunk, bool far);
// A sphere round the model at unit scale.
struct PropBounds {
  Vec3 centre;
  float radius;
};
PropBounds propBounds(const std::string& kind);
// A steady per-prop brightness, so a forest is not one flat colour.
float propTint(int index, int seed);
// Small props come by the thousand and vanish first: the share of them still drawn at an apparent
// distance (1 near, falling to a half at the far end of a grass field).
float propDensity(const std::string& kind, float apparentDistance);
// The same prop's own number in [0, 1), steady from frame to frame, for thinning.
float propRank(int index, int seed);

}  // namespace hunt
