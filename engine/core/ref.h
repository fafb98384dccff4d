#pragma once
// Non-owning handles that read as null once their object is gone.
//
// Every scene object and component carries a small shared liveness cell. A Ref keeps the cell (not the
// object) alive, so asking a Ref for its target after the target was destroyed is always safe:
//
//   Ref<AudioSource> music = object().getComponent<AudioSource>();
//   if (AudioSource* source = music.get()) source->setMute(true);

#include <cstddef>
#include <memory>
#include <type_traits>

namespace hunt {

struct Liveness {
  bool alive = true;
};

// Base of everything a Ref can point at.
class EngineObject {
 public:
  EngineObject() = default;
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;
  virtual ~EngineObject() { markDead(); }

  // False from the moment the object is destroyed, even before its memory is reclaimed.
  bool alive() const { return alive_; }
  // The cell is made when the first handle asks for it: most objects never get one, and the frame
  // loop walks less memory without it.
  const std::shared_ptr<Liveness>& liveness() const {
    if (!life_) life_ = std::make_shared<Liveness>(Liveness{alive_});
    return life_;
  }

 protected:
  void markDead() {
    alive_ = false;
    if (life_) life_->alive = false;
  }

 private:
  mutable std::shared_ptr<Liveness> life_;
  bool alive_ = true;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target), life_(target ? target->liveness() : nullptr) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return life_ && life_->alive ? target_ : nullptr; }
  // Only for code that has just checked the handle; a dead handle gives nullptr here too.
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  // True when a target was set, even if it is gone now (tells "never set" from "destroyed").
  bool wasSet() const { return target_ != nullptr; }
  // The target it was given, gone or not, read without its liveness cell. Only for a caller that saw
  // that target alive and knows nothing was destroyed since (the world's tree version has not
  // moved): a herd's behaviours read their handles every frame, and each cell is a cache line of
  // its own.
  T* givenTarget() const { return target_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

 private:
  T* target_ = nullptr;
  std::shared_ptr<const Liveness> life_;
};

}  // namespace hunt
