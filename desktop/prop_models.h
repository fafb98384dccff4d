#pragma once
// What each kind of scattered prop looks like, from primitives, and the baking of a whole scatter into
// one mesh so a forest costs one draw.

#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/prop_scatter.h"

namespace hunt::desktop {

struct PropPart {
  Primitive primitive;
  Vec3 offset;  // metres, before the prop's own scale
  Vec3 size;
  float yaw = 0;
  bool trunk = false;  // takes the scatter's trunk colour instead of its main colour
};

// The parts of a kind ("tree", "pine", ...); an unknown kind is a rock.
const std::vector<PropPart>& propParts(const std::string& kind);

struct BakedMesh {
  MeshData mesh;
  std::vector<Vec3> colors;
};
BakedMesh bakeScatter(const PropScatter& scatter);

}  // namespace hunt::desktop
