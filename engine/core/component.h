#pragma once
// The base of every behaviour. A component overrides only the hooks it needs; the world calls them in
// the frame order written in World::step (world.cpp). Inactive objects and disabled components get
// no calls. A hook that throws is reported once on the diagnostic channel and the frame goes on.

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace hunt {

class SceneObject;
class Transform;
class World;
struct TypeInfo;
struct Collision;  // defined by the physics kind
class Component;
struct ComponentDelete;
using ComponentPtr = std::unique_ptr<Component, ComponentDelete>;

// The identity of a C++ type, for typed lookups that compare identities instead of running a
// dynamic_cast (with its string compares) on every component they pass.
using TypeKey = const void*;
template <class T>
inline constexpr char kTypeKeyTag = 0;
template <class T>
constexpr TypeKey typeKey() {
  return &kTypeKeyTag<T>;
}
// Asks one component whether it is a T; a registered type asks it once and remembers the answer.
using KindProbe = bool (*)(const Component&);
template <class T>
bool probeKind(const Component& c);

// The hooks the frame loop calls on every live component, pass after pass. A component is called only
// in the passes whose hook its type overrides (found when it is made), so meshes and colliders that do
// nothing per frame are not visited per frame.
enum class FrameHook : std::uint8_t { physicsStep, frame, afterFrame, gui, enginePhysicsStep, engineFrame };
inline constexpr int kFrameHookCount = 6;
using FrameHookSet = std::uint8_t;
inline constexpr FrameHookSet kAllFrameHooks = (1u << kFrameHookCount) - 1;
constexpr FrameHookSet frameHookBit(FrameHook h) { return static_cast<FrameHookSet>(1u << static_cast<int>(h)); }
// Beside the hooks: the type's hooks only show (a limb's swing), so a world that nobody draws never
// calls them. A type says so with `static constexpr bool kOnlyShows = true;`.
inline constexpr FrameHookSet kHooksOnlyShow = 1u << kFrameHookCount;
// Beside the hooks: the type's hooks read or write its object's pose in most calls (an agent that
// walks), so a pass fetches that object's transform ahead of the call. A type says so with
// `static constexpr bool kReadsPose = true;`; one that says nothing costs a pass no fetch of its
// object.
inline constexpr FrameHookSet kHooksReadPose = 1u << (kFrameHookCount + 1);
template <class T>
constexpr FrameHookSet frameHooksOf();

class Component : public EngineObject {
 public:
  ~Component() override = default;

  // --- Hooks -----------------------------------------------------------------------------------
  // When the component is created, if its object is active; else at its object's first activation.
  virtual void onCreate() {}
  // Once, before its first physics step or frame.
  virtual void onStart() {}
  // Every fixed physics step (0.02 s of scaled time).
  virtual void onPhysicsStep() {}
  virtual void onFrame() {}
  // Every frame, after every onFrame and the routines.
  virtual void onAfterFrame() {}
  // Every immediate-mode GUI pass.
  virtual void onGui() {}
  // When the component or its object is destroyed: if onCreate ran, or its active object dies before
  // the world came to its onCreate.
  virtual void onDestroy() {}
  // When its collider starts touching another.
  virtual void onCollision(const Collision&) {}

  // --- Checkpoints at scene loads --------------------------------------------------------------
  // A component on a kept-alive object, for a checkpoint (World::captureCheckpoint): what it keeps
  // beyond its reflected fields, as text of its own. Nothing (the default) when it cannot be rebuilt;
  // a checkpoint is then not taken.
  virtual std::optional<std::string> checkpointState() const { return std::nullopt; }
  // Takes that text back on the component made afresh from its data, whose onCreate and onStart are
  // not run again; false when it is no text checkpointState wrote.
  virtual bool restoreCheckpointState(std::string_view) { return false; }

  // --- Owner and state -------------------------------------------------------------------------
  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  World& world() const;
  // The registered type, or nullptr for a component type that was never registered.
  const TypeInfo* type() const { return type_; }
  std::string typeName() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled) {
    enabled_ = enabled;
    refreshHookFlag();
  }
  // Enabled, alive, and its object active in the hierarchy: the condition for every hook call. Once
  // started, the frame loop's own flag holds exactly that, and reading it spares a visit to the object
  // (ray casts ask it of every collider).
  bool isActiveAndEnabled() const { return started_ ? receivesHooks_ : isActiveAndEnabledBeforeStart(); }

  template <class T>
  T* getComponent() const;

  // Whether this component is a T (that type or one derived from it).
  template <class T>
  bool is() const {
    return isKind(typeKey<T>(), &probeKind<T>);
  }
  bool isKind(TypeKey key, KindProbe probe) const;
  // The frame passes that call this component: the per-frame hooks its type overrides.
  FrameHookSet frameHooks() const { return frameHooks_; }

  // --- Routines and scheduled operations -------------------------------------------------------
  // Starts a routine of this component: it runs at once up to its first wait.
  void startRoutine(Routine routine);
  void stopAllRoutines();
  // Runs the command `name` of this component's type after `delay` seconds of game time; a name that is
  // not a command of the type does nothing.
  void invoke(std::string_view name, double delay);
  void invokeRepeating(std::string_view name, double delay, double interval);
  void cancelInvoke();
  void cancelInvoke(std::string_view name);
  bool isInvoking(std::string_view name) const;

  // --- Caches of the world pose ----------------------------------------------------------------
  // A component that keeps data worked out from its world pose (a collider's shape) watches it:
  // while it does, a write to its transform or an ancestor's calls onPoseMoved once, when the
  // world's PoseWatch list is taken (PoseWatch::tellMoved), and nothing else is checked.
  void watchPose(bool on);
  bool watchesPose() const { return watchesPose_; }
  virtual void onPoseMoved() {}

  // --- Output ----------------------------------------------------------------------------------
  // A game log line, exactly as given.
  void log(std::string_view line) const;
  // Says once per component and name, on the diagnostic channel, that a scene reference is missing.
  void reportMissing(std::string_view what) const;

 private:
  friend class World;
  friend class SceneObject;
  friend class Transform;
  friend class PoseWatch;
  friend class HookLists;

  template <class T, class... Args>
  friend ComponentPtr makeComponent(std::pmr::memory_resource* memory, Args&&... args);

  // Started, enabled, alive and on an active object, kept in one byte so the frame loop tests only it.
  void refreshHookFlag();
  bool isActiveAndEnabledBeforeStart() const;

  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool receivesHooks_ = false;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool queuedForStart_ = false;
  bool watchesPose_ = false;
  FrameHookSet frameHooks_ = kAllFrameHooks;  // the passes that call it; every one unless made by makeComponent
  std::uint8_t hotBytes_ = 64;  // how much of it a pass fetches ahead of a call: its size, up to 192
  unsigned reportedHooks_ = 0;  // one bit per hook that threw, so a failing hook is reported once
  bool listed_ = false;         // in the world's hook lists, which count the entries switched off
  Component* nextPoseWatcher_ = nullptr;  // the next watcher on the same object, while watchesPose_
  // Its place in the world's order of components (the hook order), given when the world takes it in.
  std::uint64_t hookSerial_ = 0;
};

// Engine-side components (navigation agents, clip players, audio sources, tweens) advance in the
// engine's own steps of the frame, after the game's per-frame hooks.
class EngineComponent : public Component {
 public:
  virtual void onEnginePhysicsStep() {}
  virtual void onEngineFrame() {}
};

// The frame hooks T overrides (itself or through a base below Component): &T::onFrame then names
// another class's member. A hook T cannot name here (hidden, ambiguous) counts as overridden, so a
// doubt costs a call, never a missed one.
template <class T>
constexpr FrameHookSet frameHooksOf() {
  FrameHookSet hooks = 0;
  auto mark = [&hooks](bool overridden, FrameHook h) {
    if (overridden) hooks |= frameHookBit(h);
  };
  mark(!requires { requires std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>; }, FrameHook::physicsStep);
  mark(!requires { requires std::is_same_v<decltype(&T::onFrame), void (Component::*)()>; }, FrameHook::frame);
  mark(!requires { requires std::is_same_v<decltype(&T::onAfterFrame), void (Component::*)()>; }, FrameHook::afterFrame);
  mark(!requires { requires std::is_same_v<decltype(&T::onGui), void (Component::*)()>; }, FrameHook::gui);
  if constexpr (std::is_base_of_v<EngineComponent, T>) {
    mark(!requires { requires std::is_same_v<decltype(&T::onEnginePhysicsStep), void (EngineComponent::*)()>; },
         FrameHook::enginePhysicsStep);
    mark(!requires { requires std::is_same_v<decltype(&T::onEngineFrame), void (EngineComponent::*)()>; },
         FrameHook::engineFrame);
  }
  if constexpr (requires { T::kOnlyShows; })
    if (T::kOnlyShows) hooks |= kHooksOnlyShow;
  if constexpr (requires { T::kReadsPose; })
    if (T::kReadsPose) hooks |= kHooksReadPose;
  return hooks;
}

template <class T>
bool probeKind(const Component& c) {
  return dynamic_cast<const T*>(&c) != nullptr;
}

// The T that `c` is, once is<T>() said so: a plain pointer adjustment for a component class.
template <class T>
T* kindCast(Component* c) {
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<T*>(c);
  else
    return dynamic_cast<T*>(c);
}

// Components live in their world's memory pool, so the frame loop walks them close together; a
// component made outside any world uses the ordinary heap.
struct ComponentDelete {
  std::pmr::memory_resource* memory = nullptr;
  size_t size = 0;
  size_t align = 0;
  void operator()(Component* c) const {
    if (!memory) {
      delete c;
      return;
    }
    void* whole = dynamic_cast<void*>(c);
    c->~Component();
    memory->deallocate(whole, size, align);
  }
};

template <class T, class... Args>
ComponentPtr makeComponent(std::pmr::memory_resource* memory, Args&&... args) {
  constexpr FrameHookSet hooks = frameHooksOf<T>();
  constexpr auto kHotBytes = static_cast<std::uint8_t>(sizeof(T) < 192 ? sizeof(T) : 192);
  if (!memory) {
    ComponentPtr made(new T(std::forward<Args>(args)...), ComponentDelete{});
    made->frameHooks_ = hooks;
    made->hotBytes_ = kHotBytes;
    return made;
  }
  void* place = memory->allocate(sizeof(T), alignof(T));
  try {
    ComponentPtr made(new (place) T(std::forward<Args>(args)...), ComponentDelete{memory, sizeof(T), alignof(T)});
    made->frameHooks_ = hooks;
    made->hotBytes_ = kHotBytes;
    return made;
  } catch (...) {
    memory->deallocate(place, sizeof(T), alignof(T));
    throw;
  }
}

}  // namespace hunt
