#pragma once
// What an object looks like: a primitive mesh (engine/render/mesh.h) in one material colour, sized by
// the object's scale. Any renderer reads it; the headless runner ignores it.
//
//   {"type": "MeshRenderer", "fields": {"mesh": "capsule", "color": [0.7, 0.55, 0.35, 1]}}
//   {"type": "MeshRenderer", "fields": {"mesh": "ground", "color": [0.3, 0.5, 0.2, 1], "hills": 25}}

#include <optional>
#include <string>

#include "engine/core.h"
#include "engine/render/mesh.h"

namespace hunt {

class MeshRenderer : public Component {
 public:
  std::string mesh = "box";
  Color color{0.8f, 0.8f, 0.8f, 1};
  // Drawn at full colour, without sun, shade or fog: muzzle flashes, glowing things.
  bool unlit = false;
  // Drawn by the gun-view camera over the scene (the rifle in the player's hands), not by the main one.
  bool overlay = false;
  // For the "ground" mesh: its height field.
  float groundSize = 1000;
  float hills = 0;
  float flatRadius = 60;

  // The primitive `mesh` names; nothing when the name is unknown (the renderer says so once).
  std::optional<Primitive> primitive() const { return primitiveNamed(mesh); }
  HeightField heightField() const;

  static void reflect(TypeBuilder<MeshRenderer>& t);
};

}  // namespace hunt
