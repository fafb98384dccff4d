#pragma once
// Scene references that may be missing: the operation is skipped and the engine says once which
// reference it was.
//
// A SceneRef carries the words that name it, so every step that shows, hides or reads it reports the
// same miss under the same words, and the engine's once-per-name rule says it once:
//
//   SceneRef<SceneObject> Pause{"Pause"};                 // a field set in the scene: its field name
//   Escape = findNamed(*this, "Escape");                  // looked up: "object named \"Escape\""
//   setActive(*this, Escape, true);                       // missing: said once, under that label

#include <string>
#include <string_view>
#include <utility>

#include "engine/core.h"

namespace game {

template <class T>
class SceneRef {
 public:
  SceneRef() = default;
  explicit SceneRef(std::string label) : label_(std::move(label)) {}
  SceneRef(hunt::Ref<T> ref, std::string label) : ref_(std::move(ref)), label_(std::move(label)) {}

  // A new target keeps the label; a whole SceneRef (a lookup) brings its own.
  SceneRef& operator=(hunt::Ref<T> ref) {
    ref_ = std::move(ref);
    return *this;
  }
  SceneRef& operator=(T* target) { return *this = hunt::Ref<T>(target); }

  T* get() const { return ref_.get(); }
  T* operator->() const { return ref_.get(); }
  explicit operator bool() const { return ref_.get() != nullptr; }
  bool wasSet() const { return ref_.wasSet(); }
  const hunt::Ref<T>& ref() const { return ref_; }
  hunt::Ref<T>& ref() { return ref_; }
  operator const hunt::Ref<T>&() const { return ref_; }
  const std::string& label() const { return label_; }

 private:
  hunt::Ref<T> ref_;
  std::string label_;
};

// The target, or nullptr after saying once (for `owner`) that the reference is missing.
template <class T>
T* resolve(const hunt::Component& owner, const SceneRef<T>& ref) {
  T* target = ref.get();
  if (!target) owner.reportMissing(ref.label());
  return target;
}

inline void setActive(const hunt::Component& owner, const SceneRef<hunt::SceneObject>& ref, bool active) {
  if (hunt::SceneObject* o = resolve(owner, ref)) o->setActive(active);
}

inline void setActive(const hunt::Component& owner, const hunt::Ref<hunt::SceneObject>& ref, bool active,
                      std::string_view field) {
  if (hunt::SceneObject* o = ref.get())
    o->setActive(active);
  else
    owner.reportMissing(field);
}

// A scene object by exact name, active or not: the scenes keep some of these panels hidden at first.
// A miss is said at once, under the label the reference keeps.
inline SceneRef<hunt::SceneObject> findNamed(const hunt::Component& owner, std::string_view name) {
  SceneRef<hunt::SceneObject> ref(owner.world().findByNameIncludingInactive(name),
                                  "object named \"" + std::string(name) + "\"");
  if (!ref) owner.reportMissing(ref.label());
  return ref;
}

// The first active object with the tag, said at once when there is none.
inline SceneRef<hunt::SceneObject> findTagged(const hunt::Component& owner, std::string_view tag) {
  SceneRef<hunt::SceneObject> ref(owner.world().findWithTag(tag), "object tagged \"" + std::string(tag) + "\"");
  if (!ref) owner.reportMissing(ref.label());
  return ref;
}

}  // namespace game

namespace hunt {

// In data a SceneRef is the reference it wraps; its label stays what the component gave it.
template <class T>
struct FieldCodec<game::SceneRef<T>> {
  static const char* kind() { return FieldCodec<Ref<T>>::kind(); }
  static bool decode(const DataValue& v, game::SceneRef<T>& out, const RefResolver& r, std::string& error) {
    return FieldCodec<Ref<T>>::decode(v, out.ref(), r, error);
  }
  static std::string encode(const game::SceneRef<T>& v) { return FieldCodec<Ref<T>>::encode(v.ref()); }
};

}  // namespace hunt
