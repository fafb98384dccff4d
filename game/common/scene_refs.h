#pragma once
// Small helpers for scene references that may be missing: the operation is skipped and the engine says
// once which reference it was.

#include <string_view>

#include "engine/core.h"

namespace game {

inline void setActive(const hunt::Component& owner, const hunt::Ref<hunt::SceneObject>& ref, bool active,
                      std::string_view field) {
  if (hunt::SceneObject* o = ref.get())
    o->setActive(active);
  else
    owner.reportMissing(field);
}

// A scene object by exact name, active or not: the scenes keep some of these panels hidden at first.
inline hunt::Ref<hunt::SceneObject> findNamed(const hunt::Component& owner, std::string_view name) {
  hunt::SceneObject* o = owner.world().findByNameIncludingInactive(name);
  if (!o) owner.reportMissing("object named \"" + std::string(name) + "\"");
  return o;
}

}  // namespace game
