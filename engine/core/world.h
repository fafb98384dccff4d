#pragma once
// The world: the frame loop, the loaded scene and the kept-alive objects, lookups, time, destruction,
// templates, and the services a game reaches through it (log, diagnostics, preferences, input, random
// numbers, quitting, web addresses).
//
// Sections of world.cpp: frame loop · time · scenes · objects and lookups · destruction · templates ·
// routines and schedules · services.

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

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/object_data.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"
#include "engine/core/run_state.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/diagnostics.h"
#include "engine/input.h"
#include "engine/prefs.h"

namespace hunt {

class World;

// Engine-side components (navigation agents, clip players, audio sources, tweens) advance in the
// engine's own steps of the frame, after the game's per-frame hooks.
class EngineComponent : public Component {
 public:
  virtual void onEnginePhysicsStep() {}
  virtual void onEngineFrame() {}
};

// A platform service that lives beside the world (the physics world, for one) and takes part in the frame.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // After every component's onPhysicsStep, once per fixed step.
  virtual void physicsStep(World&) {}
  // Step 7 of the frame, before the engine components.
  virtual void frameStep(World&) {}
};

struct WorldServices {
  std::function<void(std::string_view)> log;        // game log lines; stdout when empty
  DiagnosticSink diagnostics;                       // stderr when empty
  std::function<void(std::string_view)> openUrl;    // how a web address is opened; only recorded when empty
  PrefStore* prefs = nullptr;                       // an in-memory store when null
  std::uint32_t seed = 0;
};

class World {
 public:
  World(const Registry& registry, std::shared_ptr<const Assets> assets, BuildSettings build,
        WorldServices services = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- Frame loop ------------------------------------------------------------------------------
  // Runs one frame of `frameTime` unscaled seconds, in the order written in the definition.
  void step(double frameTime);

  // --- Time ------------------------------------------------------------------------------------
  const Time& time() const { return time_; }
  double timeScale() const { return time_.timeScale; }
  void setTimeScale(double scale);

  // --- Scenes ----------------------------------------------------------------------------------
  const BuildSettings& build() const { return build_; }
  const std::string& packageId() const { return build_.packageId; }
  // Requests a load that replaces the scene at the end of this frame. False (and nothing requested)
  // for a name or index that is not in the build.
  bool loadScene(std::string_view name);
  bool loadScene(int buildIndex);
  // Loads at once, between frames (start-up, the runner); asked inside a frame it waits for the end
  // of the frame. False when the scene is not in the build or its data is broken; the current scene
  // then stays.
  bool loadSceneNow(std::string_view name);
  bool loadSceneNow(int buildIndex);
  const std::string& sceneName() const { return sceneName_; }
  int sceneIndex() const { return sceneIndex_; }
  // Set when the last load failed on broken data; the message names the file, object and field.
  const std::optional<std::string>& lastLoadError() const { return lastLoadError_; }
  // The root of `object` survives scene loads from now on.
  void keepAlive(SceneObject& object);

  // --- Objects and lookups ---------------------------------------------------------------------
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  // First active object with that name.
  SceneObject* findByName(std::string_view name) const;
  // First object with that name, active or not (panels that start hidden).
  SceneObject* findByNameIncludingInactive(std::string_view name) const;
  // Object at a path from the root ("HUD/Time"), active or not.
  SceneObject* findByPath(std::string_view path) const;
  // Active objects with the tag; cost follows the tag's own objects, not the scene.
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  int countWithTag(std::string_view tag) const;
  // First active object carrying a component of the type.
  SceneObject* findWithComponent(const TypeInfo& type) const;
  template <class T>
  T* findComponent() const {
    for (Component* c : components_)
      if (c->alive() && c->object().activeInHierarchy())
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  std::vector<SceneObject*> roots() const;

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
  const std::string& lastUrl() const { return lastUrl_; }
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  void addSystem(std::unique_ptr<EngineSystem> system) { systems_.push_back(std::move(system)); }
  template <class S>
  S* system() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<S*>(s.get())) return t;
    return nullptr;
  }
  // How the GUI passes of a frame run: the driver calls `runPass` once per pass. Without one, every
  // frame has a single draw pass.
  using GuiDriver = std::function<void(World&, const std::function<void()>& runPass)>;
  void setGuiDriver(GuiDriver driver) { guiDriver_ = std::move(driver); }

 private:
  friend class SceneObject;
  friend class Component;

  enum Hook : unsigned {
    kCreate = 1, kStart = 2, kPhysics = 4, kFrame = 8, kAfterFrame = 16, kGui = 32, kDestroy = 64,
    kRoutine = 128, kEnginePhysics = 256, kEngineFrame = 512, kCollision = 1024
  };
  struct RoutineEntry;
  struct ScheduleEntry;

  // frame steps
  void advanceTime(double frameTime);
  void runPendingStarts();
  void runPhysicsSteps();
  void resumeRoutinesAndSchedules();
  void runEngineFrame();
  void runGuiPasses();
  void endFrame();
  template <class F>
  void forEachLive(F&& call);
  template <class F>
  bool callHook(Component& c, Hook hook, const char* hookName, F&& call);
  void reportHookFailure(Component& c, Hook hook, const char* hookName, const char* what);

  // objects
  void adopt(BuiltObjects built);
  void registerObject(SceneObject& object);
  void componentAttached(Component& component);
  void createComponent(Component& component);
  void objectActivated(SceneObject& object);
  void tagChanged(SceneObject& object, const std::string& oldTag);
  void indexTag(SceneObject& object);
  void unindexTag(SceneObject& object, const std::string& tag);

  // destruction
  void destroyTree(SceneObject& object);
  void destroyComponentNow(Component& component);
  void runDueDestructions();
  void reap();

  // scenes
  std::optional<int> sceneIndexOf(std::string_view name) const;
  bool replaceScene(int buildIndex);

  // routines and schedules
  void addRoutine(Component& owner, Routine routine);
  void stopRoutines(const Component& owner);
  void schedule(Component& owner, std::string_view name, double delay, double interval, bool repeating);
  void cancelSchedules(const Component& owner, std::optional<std::string_view> name);
  bool hasSchedule(const Component& owner, std::string_view name) const;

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
  std::pmr::unsynchronized_pool_resource componentMemory_;
  std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order
  std::vector<Component*> components_;                 // creation order; hooks run in this order
  std::vector<EngineComponent*> engineComponents_;
  std::vector<Component*> pendingStart_;
  std::vector<SceneObject*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  std::unordered_map<std::string, std::vector<SceneObject*>> tagIndex_;
  bool needsReap_ = false;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<std::unique_ptr<ScheduleEntry>> schedules_;

  SceneDataCache sceneData_;
  std::map<std::string, std::unique_ptr<ObjectData>, std::less<>> templates_;
  std::set<std::string, std::less<>> brokenTemplates_;

  std::string sceneName_;
  int sceneIndex_ = -1;
  std::optional<int> requestedScene_;
  std::optional<std::string> lastLoadError_;

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  GuiDriver guiDriver_;
  std::set<std::string, std::less<>> saidOnce_;
  std::string lastUrl_;
  bool quitRequested_ = false;
  bool inFrame_ = false;
};

}  // namespace hunt
