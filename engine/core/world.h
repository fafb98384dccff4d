#pragma once
// The world: the frame loop, the loaded scene and the kept-alive objects, lookups, time, destruction,
// templates, and the services a game reaches through it (log, diagnostics, preferences, input, random
// numbers, quitting, web addresses). Its routines and scheduled operations live in the Scheduler
// (scheduler.h), its name, tag and type indexes in the ObjectIndex (object_index.h).
//
// Two faces: World is what components call; WorldHost adds what only the host calls.
//
// Sections of world.cpp: frame loop · time · scenes · objects and lookups · destruction · templates ·
// services.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <memory_resource>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/hook_lists.h"
#include "engine/core/object_data.h"
#include "engine/core/object_index.h"
#include "engine/core/pose_watch.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"
#include "engine/core/run_state.h"
#include "engine/core/scene_object.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/diagnostics.h"
#include "engine/input.h"
#include "engine/prefs.h"

namespace hunt {

class World;

// A platform service that lives beside the world (the physics world, for one) and takes part in the frame.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // After every component's onPhysicsStep, once per fixed step.
  virtual void physicsStep(World&) {}
  // Step 7 of the frame, before the engine components.
  virtual void frameStep(World&) {}
  // After the whole frame, the scene load included: what the frame shows is final here.
  virtual void frameEnd(World&) {}
  // At the end of a frame in which something died, before the world frees the memory of the dead: a
  // system that keeps plain pointers to components lets go of the dead ones here.
  virtual void beforeReap(World&) {}

  // For a checkpoint at a scene load (World::captureCheckpoint): what of this system crosses the
  // load and the game can read, as text of its own; "" when nothing does (caches, what only shows),
  // and nothing, with the reason in `whyNot`, when it cannot be kept at this moment.
  virtual std::optional<std::string> checkpointState(std::string& /*whyNot*/) const { return std::string(); }
  // Takes that text back before the world's first scene loads (after the kept-alive objects are
  // rebuilt); false with the problem when it is no text checkpointState wrote.
  virtual bool restoreCheckpointState(std::string_view state, std::string& error) {
    if (state.empty()) return true;
    error = "the checkpoint keeps state for a service that keeps none";
    return false;
  }
};

struct WorldServices {
  std::function<void(std::string_view)> log;        // game log lines; stdout when empty
  DiagnosticSink diagnostics;                       // stderr when empty
  std::function<void(std::string_view)> openUrl;    // how a web address is opened; only recorded when empty
  PrefStore* prefs = nullptr;                       // an in-memory store when null
  std::uint32_t seed = 0;
  // Whether something draws the frames (a window, a page). Work that only shows, such as limbs
  // swinging, is done only then; nothing a headless run can read depends on it.
  bool drawn = false;
};

// The world as components see it: what a component author calls, and nothing else. The host's own
// controls (the frame, loading at once, systems, the GUI driver, what the last load or address was)
// are in WorldHost below; the host builds a WorldHost and components only ever get a World&.
class World {
 public:
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- Time ------------------------------------------------------------------------------------
  const Time& time() const { return time_; }
  double timeScale() const { return time_.timeScale; }
  // Kept until set again, across scene loads; below 0 reads as 0.
  void setTimeScale(double scale);

  // --- Scenes ----------------------------------------------------------------------------------
  const BuildSettings& build() const { return build_; }
  const std::string& packageId() const { return build_.packageId; }
  // Requests a load that replaces the scene at the end of this frame: code after the request still
  // runs on the old scene. False (said, nothing requested) for a name or index not in the build.
  bool loadScene(std::string_view name);
  bool loadScene(int buildIndex);
  const std::string& sceneName() const { return sceneName_; }
  int sceneIndex() const { return sceneIndex_; }
  // The root of `object` survives scene loads from now on.
  void keepAlive(SceneObject& object);

  // --- Objects and lookups ---------------------------------------------------------------------
  // Lookups see the loaded scene and the kept-alive objects, and cost what the name, tag or type
  // holds, not what the scene holds; "first" means first created.
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  // First active object with that name.
  SceneObject* findByName(std::string_view name) const { return index_.firstNamed(name, false); }
  // First object with that name, active or not (panels that start hidden).
  SceneObject* findByNameIncludingInactive(std::string_view name) const { return index_.firstNamed(name, true); }
  // Every active object with that name, in creation order; cost follows the name's own objects.
  std::vector<SceneObject*> findAllByName(std::string_view name) const { return index_.allNamed(name); }
  // Object at a path from the root ("HUD/Time"), active or not.
  SceneObject* findByPath(std::string_view path) const;
  // Active objects with the tag.
  SceneObject* findWithTag(std::string_view tag) const { return index_.firstTagged(tag); }
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const { return index_.allTagged(tag); }
  void findAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const { index_.allTagged(tag, out); }
  // The first active object with the tag that `accept` takes, walked in place with no list made.
  template <class Accept>
  SceneObject* findWithTag(std::string_view tag, Accept&& accept) const {
    for (SceneObject* o : index_.listedWithTag(tag))
      if (o->alive() && o->activeInHierarchy() && accept(*o)) return o;
    return nullptr;
  }
  int countWithTag(std::string_view tag) const { return index_.countTagged(tag); }
  // First active object carrying a component of exactly that registered type.
  SceneObject* findWithComponent(const TypeInfo& type) const;
  // First component on an active object that is a T (T or derived from it).
  template <class T>
  T* findComponent() const {
    return kindCast<T>(index_.firstOfKind(typeKey<T>(), &probeKind<T>));
  }
  // Every component on an active object that is a T, in creation order (dead ones left out).
  template <class T>
  std::vector<T*> findComponents() const {
    std::vector<T*> out;
    for (Component* c : index_.allOfKind(typeKey<T>(), &probeKind<T>)) out.push_back(kindCast<T>(c));
    return out;
  }
  std::vector<SceneObject*> roots() const;
  // Moves on whenever the tree that lookups see changes: an object made, destroyed, activated,
  // deactivated or moved in the tree, a component added or destroyed. What a cache of lookups over
  // the scene compares (the frame view's list of the objects that carry UI).
  std::uint64_t treeVersion() const { return treeVersion_; }

  // --- Destruction -----------------------------------------------------------------------------
  // Destroys at the end of the frame in which `delay` seconds of game time have passed. The earliest
  // request wins: a later request never postpones one already made.
  void destroy(SceneObject& object, double delay = 0);
  void destroy(Component& component);
  // Destroys now: hooks stop, lookups and handles stop seeing it; memory goes at the end of the frame.
  void destroyNow(SceneObject& object);

  // --- Templates -------------------------------------------------------------------------------
  // The template of that exact name, loaded and checked on first use; nullptr (said once) if missing
  // or broken.
  const ObjectData* loadTemplate(std::string_view name);
  SceneObject* instantiate(std::string_view templateName, Vec3 position, Quat rotation);
  SceneObject* instantiate(const ObjectData& templ, Vec3 position, Quat rotation);
  // The most objects a world holds: instantiation past it fails with one diagnostic, and a scene
  // with more does not load. Far above any shipped scene (a few thousand objects).
  static constexpr size_t kMaxObjects = 1'500'000;
  void setObjectLimit(size_t limit) { objectLimit_ = limit; }  // for tests
  size_t objectCount() const { return objects_.size(); }

  // --- Services --------------------------------------------------------------------------------
  const Registry& registry() const { return registry_; }
  Input& input() { return input_; }
  PrefStore& prefs() { return *prefs_; }
  Random& random() { return random_; }
  // What this world's run keeps across scene loads (the level chosen, the menu's flags, ...).
  RunState& runState() { return runState_; }
  const RunState& runState() const { return runState_; }
  void log(std::string_view line) const;
  void diagnose(std::string_view message) const;
  // Says it only the first time this key is seen.
  void diagnoseOnce(std::string_view key, std::string_view message);
  void openUrl(std::string_view url);
  // Asks the application to quit; the host ends the run after this frame.
  void quit() { quitRequested_ = true; }
  // Broken data met while the game runs (a level whose animals could not be made): said once, and
  // kept so that a headless run ends with the bad-data exit code.
  void reportBrokenData(std::string message) {
    diagnoseOnce(message, message);
    if (!brokenData_) brokenData_ = std::move(message);
  }
  const std::optional<std::string>& brokenData() const { return brokenData_; }
  // Whether something draws this world's frames (WorldServices::drawn).
  bool drawn() const { return services_.drawn; }
  // The watched transforms written since the engine's caches of world poses last looked.
  PoseWatch& poseWatch() { return poseWatch_; }

  // The engine system of that kind (the physics world, the ad networks), or nullptr. Components ask
  // every frame, so the answer is kept per kind until a system is added.
  template <class S>
  S* system() const {
    for (const auto& [key, found] : systemsByKind_)
      if (key == typeKey<S>()) return static_cast<S*>(found);
    S* found = nullptr;
    for (const auto& s : systems_)
      if ((found = dynamic_cast<S*>(s.get()))) break;
    systemsByKind_.emplace_back(typeKey<S>(), found);
    return found;
  }

 private:
  friend class WorldHost;
  friend class SceneObject;
  friend class Component;
  friend class Scheduler;

  World(const Registry& registry, std::shared_ptr<const Assets> assets, BuildSettings build, WorldServices services);

  enum Hook : unsigned {
    kCreate = 1, kStart = 2, kPhysics = 4, kFrame = 8, kAfterFrame = 16, kGui = 32, kDestroy = 64,
    kRoutine = 128, kEnginePhysics = 256, kEngineFrame = 512, kCollision = 1024
  };
  using GuiDriver = std::function<void(World&, const std::function<void()>& runPass)>;

  // the host's controls, published by WorldHost
  void step(double frameTime);
  // checkpoints at scene loads (checkpoint.cpp)
  using SceneLoadObserver = std::function<void(World&, int sceneIndex)>;
  void setSceneLoadObserver(SceneLoadObserver observer) { sceneLoadObserver_ = std::move(observer); }
  std::optional<std::string> captureCheckpoint(int sceneIndex, std::string& whyNot);
  bool restoreCheckpoint(std::string_view state, std::string& error);
  nlohmann::json inputCheckpoint() const;
  bool restoreInput(const nlohmann::json& input, std::string& error);
  bool restoreKept(const nlohmann::json& kept, std::string& error);
  void adoptRestored(BuiltObjects built);
  bool loadSceneNow(std::string_view name);
  bool loadSceneNow(int buildIndex);
  void addSystem(std::unique_ptr<EngineSystem> system) {
    systems_.push_back(std::move(system));
    systemsByKind_.clear();
  }
  void setGuiDriver(GuiDriver driver) { guiDriver_ = std::move(driver); }

  // frame steps
  void advanceTime(double frameTime);
  void runPendingStarts();
  void runPhysicsSteps();
  void runEngineFrame();
  void runGuiPasses();
  void endFrame();
  template <class C, class F>
  void forEachLive(FrameHook hook, Hook bit, const char* hookName, F call);
  template <bool kReadFlags, bool kFetchAhead, class C, class F>
  void runPass(Component* const* entries, size_t count, Hook bit, const char* hookName, F call);
  // The second step of a pass's fetch ahead (world.cpp).
  static void prefetchRest(const Component& c);
  // Walks the systems there were when it began, by index: a system added meanwhile (a service made on
  // first use) moves the list but breaks no walk, and takes part from the next walk on.
  template <class F>
  void forEachSystem(F&& call) {
    const size_t count = systems_.size();
    for (size_t i = 0; i < count; ++i) call(*systems_[i]);
  }
  template <class F>
  bool callHook(Component& c, Hook hook, const char* hookName, F&& call);
  // callHook for the scheduler's routines and operations.
  bool runGuarded(Component& c, const char* what, const std::function<void()>& call);
  void reportHookFailure(Component& c, Hook hook, const char* hookName, const char* what);

  // objects
  size_t takeIn(BuiltObjects built);
  void adopt(BuiltObjects built);
  void registerObject(SceneObject& object);
  void componentAttached(Component& component);
  void createComponent(Component& component);
  void objectActivated(SceneObject& object);
  void tagChanged(SceneObject& object, const std::string& oldTag);
  void nameChanged(SceneObject& object, const std::string& oldName);

  // destruction
  void destroyTree(SceneObject& object);
  void destroyComponentNow(Component& component);
  void runDueDestructions();
  void reap();

  // scenes
  std::optional<int> checkedSceneIndex(std::string_view name) const;
  std::optional<int> checkedSceneIndex(int buildIndex) const;
  bool loadSceneNowChecked(int buildIndex);
  bool replaceScene(int buildIndex);

  const Registry& registry_;
  std::shared_ptr<const Assets> assets_;
  BuildSettings build_;
  WorldServices services_;
  std::unique_ptr<PrefStore> ownPrefs_;
  PrefStore* prefs_;
  Input input_;
  Random random_;
  Time time_;
  double physicsAccumulator_ = 0;
  // Declared before the objects: a component's onDestroy may still read the run.
  RunState runState_;

  // Declared before the objects so it outlives their components.
  std::pmr::unsynchronized_pool_resource objectMemory_, componentMemory_;
  ObjectMemory memory() { return {&objectMemory_, &componentMemory_}; }
  std::vector<ObjectPtr> objects_;  // creation order
  std::uint64_t treeVersion_ = 0;
  HookLists hooked_;  // the started components per frame hook, in the world's order; hooks run in this order
  std::uint64_t hookSerials_ = 0;  // the last place in that order given to a component
  std::vector<Component*> pendingStart_;
  size_t pendingLookedAt_ = 0;  // the front of pendingStart_ that the last pass found waiting
  bool startsWoken_ = false;    // a queued component may have been switched on, or its object activated
  std::vector<SceneObject*> pendingDestroy_;
  double nextDestroyAt_ = 0;  // no object of pendingDestroy_ is due before this scaled time
  std::vector<Component*> pendingComponentDestroy_;
  ObjectIndex index_;
  PoseWatch poseWatch_;
  bool needsReap_ = false;
  std::vector<SceneObject*> lostComponents_;  // live objects that lost a component since the last reap

  Scheduler scheduler_{*this};

  SceneDataCache sceneData_;
  std::map<std::string, std::unique_ptr<ObjectData>, std::less<>> templates_;
  std::set<std::string, std::less<>> brokenTemplates_;

  std::string sceneName_;
  int sceneIndex_ = -1;
  std::optional<int> requestedScene_;
  std::optional<std::string> lastLoadError_;
  size_t objectLimit_ = kMaxObjects;
  std::optional<std::string> brokenData_;

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  // What system<S>() found for each kind S asked for; the void* is the S* itself.
  mutable std::vector<std::pair<TypeKey, void*>> systemsByKind_;
  GuiDriver guiDriver_;
  SceneLoadObserver sceneLoadObserver_;
  std::set<std::string, std::less<>> saidOnce_;
  std::string lastUrl_;
  bool quitRequested_ = false;
  bool inFrame_ = false;
};

// Resolves object paths of a field's value among a world's objects (a script's `set field` of a
// reference, a checkpoint's kept fields).
class WorldPathResolver : public RefResolver {
 public:
  explicit WorldPathResolver(const World& world) : world_(world) {}
  SceneObject* resolveObject(std::string_view path) const override { return world_.findByPath(path); }
  const Registry* registry() const override { return &world_.registry(); }

 private:
  const World& world_;
};

// The world as its host holds it: the start-up, the runner, the tests and the engine's installers.
// It is the same world with the controls only the host may use; components never see this type.
//
//   WorldHost world(registry, assets, build, services);
//   installEngineSystems(world);
//   if (!world.loadSceneNow(0)) ...world.lastLoadError()...
//   while (!world.quitRequested()) world.step(1.0 / 60);
class WorldHost : public World {
 public:
  WorldHost(const Registry& registry, std::shared_ptr<const Assets> assets, BuildSettings build,
            WorldServices services = {})
      : World(registry, std::move(assets), std::move(build), std::move(services)) {}

  // Runs one frame of `frameTime` unscaled seconds, in the order written in World::step.
  using World::step;
  // Loads at once, between frames; asked inside a frame it waits for the end of the frame. False
  // when the scene is not in the build or its data is broken; the current scene then stays.
  using World::loadSceneNow;
  // Set when the last load failed on broken data; the message names the file, object and field.
  const std::optional<std::string>& lastLoadError() const { return lastLoadError_; }
  // The last web address the game opened.
  const std::string& lastUrl() const { return lastUrl_; }
  bool quitRequested() const { return quitRequested_; }
  // Whether a frame is running (World::step): a load heard now is the game's own, at a frame's end.
  bool inFrame() const { return inFrame_; }

  // A platform service that takes part in every frame from now on.
  using World::addSystem;
  // How the GUI passes of a frame run: the driver calls `runPass` once per pass. Without one, every
  // frame has a single draw pass.
  using GuiDriver = World::GuiDriver;
  using World::setGuiDriver;

  // --- Checkpoints at scene loads (checkpoint.cpp) -----------------------------------------------
  // What crosses a scene load, so that a replay can start at one: the clock and frame count, the
  // random generator's place, the run's statics, the input as it stands and as it is queued, the
  // kept-alive objects (each rebuilt from the scene data that made it, with what its components keep
  // beyond their fields), the engine systems' state and the last web address opened. The preference
  // store is the host's to keep, as the file a replay starts from. Taken with the old scene gone and
  // the new one not yet built, so that what the new scene's objects do as they are made runs again
  // on restore.
  //
  // The observer hears every scene load at that moment (the first one too).
  using World::SceneLoadObserver;
  using World::setSceneLoadObserver;
  // The checkpoint as text (JSON), or nothing with the reason when this load cannot be one: a kept
  // component that cannot be rebuilt, has not started or has a routine or operation still to run, a
  // kept object made otherwise than by a scene or due to be destroyed, a service that cannot keep its
  // state now (an ad on screen), another load already asked for. Only from the scene load observer.
  using World::captureCheckpoint;
  // On a world whose first scene has not loaded: everything but the scene, which the host then loads
  // as usual (loadSceneNow). False with the problem; the world is then not to be played.
  using World::restoreCheckpoint;
};

}  // namespace hunt
