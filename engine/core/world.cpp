#include "engine/core/world.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>
#include <unordered_set>

namespace hunt {

World::World(const Registry& registry, std::shared_ptr<const Assets> assets, BuildSettings build,
             WorldServices services)
    : registry_(registry),
      assets_(std::move(assets)),
      build_(std::move(build)),
      services_(std::move(services)),
      prefs_(services_.prefs),
      random_(services_.seed) {
  if (!prefs_) {
    ownPrefs_ = std::make_unique<MemoryPrefStore>();
    prefs_ = ownPrefs_.get();
  }
  for (const auto& setup : registry_.worldSetups()) setup(*this);
}

World::~World() {
  scheduler_.clear();
  index_.clear();
  // Objects go before the systems: a component may hold a client of a system (an ad, say).
  hooked_.clear();
  objects_.clear();
}

// ================================================================================================
// Frame loop
// ================================================================================================

// A hook that throws is reported once per component and hook; the frame goes on with the next one.
template <class F>
bool World::callHook(Component& c, Hook hook, const char* hookName, F&& call) {
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    reportHookFailure(c, hook, hookName, e.what());
  } catch (...) {
    reportHookFailure(c, hook, hookName, "unknown exception");
  }
  return false;
}

bool World::runGuarded(Component& c, const char* what, const std::function<void()>& call) {
  return callHook(c, kRoutine, what, call);
}

void World::reportHookFailure(Component& c, Hook hook, const char* hookName, const char* what) {
  if (!(c.reportedHooks_ & hook))
    diagnose(c.typeName() + " on " + c.object_->path() + ": " + hookName + " failed: " + what);
  c.reportedHooks_ |= hook;
}

void World::step(double frameTime) {
  inFrame_ = true;
  prefs_->frameStarted();  // the saves this frame asks for are written as one at its end
  input_.beginFrame();                                                 // 1. input of this frame
  advanceTime(frameTime);                                              // 2. time
  runPendingStarts();                                                  // 3. onStart
  runPhysicsSteps();                                                   // 4. physics steps
  forEachLive<Component>(FrameHook::frame, kFrame, "onFrame",          // 5. onFrame
                         [](Component& c) { c.onFrame(); });
  scheduler_.resumeDue();                                              // 6. routines, schedules
  runEngineFrame();                                                    // 7. engine systems
  forEachLive<Component>(FrameHook::afterFrame, kAfterFrame, "onAfterFrame",  // 8. onAfterFrame
                         [](Component& c) { c.onAfterFrame(); });
  runGuiPasses();                                                      // 9. GUI passes
  endFrame();                                                          // 10. destructions, scene load
  forEachSystem([this](EngineSystem& s) { s.frameEnd(*this); });      // 11. the frame's picture
  inFrame_ = false;
  prefs_->frameEnded();  // what changed in this frame reaches the disk even if the process dies next
}

namespace {

// A pass over a scattered list fetches each component ahead of its call, in two steps: first the line
// its pointer names and the base's bytes (the frame's flag, how much of it to fetch, whether its hooks
// read the pose), then, a few calls before it, what those bytes asked for. A herd's components are
// cold by the time a pass comes to them, and a hook's first read waited for them one after another.
constexpr size_t kHeadAhead = 8;
constexpr size_t kRestAhead = 4;

inline void prefetchHead(const Component* c) {
  const char* at = reinterpret_cast<const char*>(c);
  __builtin_prefetch(at);
  __builtin_prefetch(at + sizeof(Component) - 1);
}

}  // namespace

// The rest of the component's first bytes (up to three lines: the fields a type adds come after the
// base's), and its object's transform when its hooks read the pose.
inline void World::prefetchRest(const Component& c) {
  const char* at = reinterpret_cast<const char*>(&c);
  const size_t hot = c.hotBytes_;
  if (hot > 64) __builtin_prefetch(at + 64);
  if (hot > 128) __builtin_prefetch(at + 128);
  __builtin_prefetch(at + hot - 1);
  if ((c.frameHooks_ & kHooksReadPose) && c.object_) {
    const char* pose = reinterpret_cast<const char*>(&c.object_->transform());
    __builtin_prefetch(pose);
    __builtin_prefetch(pose + sizeof(Transform) - 1);
  }
}

// Calls `call` for every started, enabled component on an active object whose type overrides `hook`
// and that existed when the loop began; components created meanwhile wait for their onStart in the
// next frame. C is the class that declares the hook (an engine hook's list holds engine components).
// The list says whether the pass reads each entry's flag and fetches ahead (HookLists::Walk).
template <class C, class F>
void World::forEachLive(FrameHook hook, Hook bit, const char* hookName, F call) {
  if (hooked_.empty(hook)) return;
  struct Pass {
    HookLists& lists;
    const HookLists::Walk walk;
    ~Pass() { lists.endWalk(walk); }
  } pass{hooked_, hooked_.beginWalk(hook)};
  const HookLists::Walk& w = pass.walk;
  if (w.readFlags)
    w.fetchAhead ? runPass<true, true, C>(w.entries, w.count, bit, hookName, call)
                 : runPass<true, false, C>(w.entries, w.count, bit, hookName, call);
  else
    w.fetchAhead ? runPass<false, true, C>(w.entries, w.count, bit, hookName, call)
                 : runPass<false, false, C>(w.entries, w.count, bit, hookName, call);
}

// One pass's loop, of the kind the list asks for; without flags to read and with nothing to fetch
// ahead it is the loop a hand-written pass would be. A hook that throws is reported once per
// component and hook, and the pass goes on with the next component: the guard is around the loop,
// not each call, so that while no hook throws it costs a call nothing.
template <bool kReadFlags, bool kFetchAhead, class C, class F>
void World::runPass(Component* const* entries, size_t count, Hook bit, const char* hookName, F call) {
  Component* current = nullptr;
  for (size_t i = 0; i < count; ++i) {
    try {
      for (; i < count; ++i) {
        if constexpr (kFetchAhead) {
          if (i + kHeadAhead < count) prefetchHead(entries[i + kHeadAhead]);
          if (i + kRestAhead < count) prefetchRest(*entries[i + kRestAhead]);
        }
        current = entries[i];
        if (!kReadFlags || current->receivesHooks_) call(*static_cast<C*>(current));
      }
    } catch (const std::exception& e) {
      reportHookFailure(*current, bit, hookName, e.what());
    } catch (...) {
      reportHookFailure(*current, bit, hookName, "unknown exception");
    }
  }
}

// Components that wait (switched off, or on an inactive object) stay queued. They are looked at
// again only once something may have woken one of them (startsWoken_); until then a pass looks only at
// those queued since the last one, which spares a large herd's switched-off behaviours a visit a frame.
void World::runPendingStarts() {
  const size_t from = startsWoken_ ? 0 : std::min(pendingLookedAt_, pendingStart_.size());
  startsWoken_ = false;
  bool left = false;
  // onStart may create objects whose components join the queue; they start in this same pass.
  for (size_t i = from; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c->alive()) {
      c->queuedForStart_ = false;
      left = true;
      continue;
    }
    if (!c->enabled_ || !c->object_->activeInHierarchy_) continue;  // stays queued
    c->started_ = true;
    c->queuedForStart_ = false;
    c->refreshHookFlag();
    hooked_.add(*c, drawn());
    left = true;
    callHook(*c, kStart, "onStart", [c] { c->onStart(); });
  }
  if (left) std::erase_if(pendingStart_, [](Component* c) { return !c->queuedForStart_; });
  pendingLookedAt_ = pendingStart_.size();
}

void World::runPhysicsSteps() {
  physicsAccumulator_ += std::min(time_.deltaTime, Time::kMaxPhysicsTimePerFrame);
  const double frameDelta = time_.deltaTime;
  // A small tolerance keeps steps from slipping a frame on rounding (1/60 + 1/60 + 1/60 = 0.05).
  while (physicsAccumulator_ >= Time::kFixedStep - 1e-9) {
    physicsAccumulator_ -= Time::kFixedStep;
    time_.deltaTime = Time::kFixedStep;
    forEachLive<Component>(FrameHook::physicsStep, kPhysics, "onPhysicsStep",
                           [](Component& c) { c.onPhysicsStep(); });
    forEachSystem([this](EngineSystem& s) { s.physicsStep(*this); });
    forEachLive<EngineComponent>(FrameHook::enginePhysicsStep, kEnginePhysics, "onEnginePhysicsStep",
                                 [](EngineComponent& c) { c.onEnginePhysicsStep(); });
  }
  time_.deltaTime = frameDelta;
}

void World::runEngineFrame() {
  forEachSystem([this](EngineSystem& s) { s.frameStep(*this); });
  forEachLive<EngineComponent>(FrameHook::engineFrame, kEngineFrame, "onEngineFrame",
                               [](EngineComponent& c) { c.onEngineFrame(); });
}

void World::runGuiPasses() {
  auto pass = [this] {
    forEachLive<Component>(FrameHook::gui, kGui, "onGui", [](Component& c) { c.onGui(); });
  };
  if (guiDriver_)
    guiDriver_(*this, pass);
  else
    pass();
}

void World::endFrame() {
  runDueDestructions();
  reap();
  if (requestedScene_) {
    int index = *requestedScene_;
    requestedScene_.reset();
    replaceScene(index);
  }
}

// ================================================================================================
// Time
// ================================================================================================

void World::advanceTime(double frameTime) {
  frameTime = std::max(0.0, frameTime);
  ++time_.frameCount;
  time_.unscaledDeltaTime = frameTime;
  time_.unscaledTime += frameTime;
  time_.deltaTime = frameTime * time_.timeScale;
  time_.time += time_.deltaTime;
}

void World::setTimeScale(double scale) { time_.timeScale = std::max(0.0, scale); }

// ================================================================================================
// Scenes
// ================================================================================================

// The one check of a scene name or build index, for both kinds of load.
std::optional<int> World::checkedSceneIndex(std::string_view name) const {
  for (size_t i = 0; i < build_.scenes.size(); ++i)
    if (build_.scenes[i].name == name) return static_cast<int>(i);
  diagnose("no scene named \"" + shownValue(name) + "\" in build " + build_.origin);
  return std::nullopt;
}

std::optional<int> World::checkedSceneIndex(int buildIndex) const {
  if (buildIndex >= 0 && buildIndex < static_cast<int>(build_.scenes.size())) return buildIndex;
  diagnose("no scene with build index " + std::to_string(buildIndex) + " in build " + build_.origin);
  return std::nullopt;
}

bool World::loadScene(std::string_view name) {
  auto index = checkedSceneIndex(name);
  if (index) requestedScene_ = *index;
  return index.has_value();
}

bool World::loadScene(int buildIndex) {
  auto index = checkedSceneIndex(buildIndex);
  if (index) requestedScene_ = *index;
  return index.has_value();
}

bool World::loadSceneNow(std::string_view name) {
  auto index = checkedSceneIndex(name);
  return index && loadSceneNowChecked(*index);
}

bool World::loadSceneNow(int buildIndex) {
  auto index = checkedSceneIndex(buildIndex);
  return index && loadSceneNowChecked(*index);
}

bool World::loadSceneNowChecked(int buildIndex) {
  if (inFrame_) {
    // Replacing the scene now would free components the frame is still walking.
    diagnose("a scene load asked for at once inside a frame waits for the end of the frame");
    requestedScene_ = buildIndex;
    return true;
  }
  requestedScene_.reset();
  runDueDestructions();
  reap();
  return replaceScene(buildIndex);
}

// Builds the new scene completely before the old one goes, so broken data leaves the game where it was.
bool World::replaceScene(int buildIndex) {
  const SceneEntry& entry = build_.scenes[buildIndex];
  auto fail = [&](std::string message) {
    diagnose(message);
    lastLoadError_ = std::move(message);
    return false;
  };
  std::string error;
  BuiltObjects built;
  if (!sceneData_.build(*assets_, entry, registry_, built, error, memory())) return fail(error);
  if (built.objects.size() > objectLimit_)
    return fail("scene \"" + shownValue(entry.name) + "\" has " + std::to_string(built.objects.size()) +
                " objects, more than the " + std::to_string(objectLimit_) + " a world holds");

  for (SceneObject* root : this->roots())
    if (!root->keptAlive_) destroyNow(*root);
  reap();
  if (sceneLoadObserver_) sceneLoadObserver_(*this, buildIndex);
  lastLoadError_.reset();
  sceneName_ = entry.name;
  sceneIndex_ = buildIndex;
  for (size_t i = 0; i < built.roots.size(); ++i) {
    built.roots[i]->originScene_ = buildIndex;
    built.roots[i]->originRoot_ = static_cast<int>(i);
  }
  adopt(std::move(built));
  return true;
}

void World::keepAlive(SceneObject& object) { object.root().keptAlive_ = true; }

// ================================================================================================
// Objects and lookups
// ================================================================================================

SceneObject& World::createObject(std::string name, SceneObject* parent) {
  BuiltObjects built;
  built.objects.push_back(makeObject(memory(), std::move(name)));
  SceneObject* o = built.objects.back().get();
  if (parent && parent->alive()) o->setParent(parent, false);
  built.roots.push_back(o);
  adopt(std::move(built));
  return *o;
}

// Built objects into the world's lists and indexes, in creation order; nothing of theirs runs yet.
// They are the range of objects_ from the index returned on.
size_t World::takeIn(BuiltObjects built) {
  ++treeVersion_;
  const size_t first = objects_.size();
  const size_t added = built.objects.size();
  for (auto& o : built.objects) {
    o->world_ = this;
    objects_.push_back(std::move(o));
  }
  for (size_t k = first; k < first + added; ++k) registerObject(*objects_[k]);
  return first;
}

// Hands built objects to the world: lists and tag index first, then onCreate in creation order.
// An onCreate that makes objects adds them after the range taken in.
void World::adopt(BuiltObjects built) {
  const size_t added = built.objects.size();
  const size_t first = takeIn(std::move(built));
  // Index loops: an onCreate may add components to its object, or objects to the world.
  for (size_t k = first; k < first + added; ++k) {
    SceneObject* o = objects_[k].get();
    for (size_t i = 0; i < o->components_.size(); ++i)
      if (o->activeInHierarchy_ && o->components_[i]->alive()) createComponent(*o->components_[i]);
  }
}

void World::registerObject(SceneObject& object) {
  object.registered_ = true;
  index_.add(object);
  for (auto& c : object.components_) c->hookSerial_ = ++hookSerials_;
}

void World::componentAttached(Component& component) {
  ++treeVersion_;
  component.hookSerial_ = ++hookSerials_;
  index_.addComponent(component);
  if (component.object_->activeInHierarchy_) createComponent(component);
}

void World::createComponent(Component& c) {
  if (c.created_) return;
  c.created_ = true;
  callHook(c, kCreate, "onCreate", [&c] { c.onCreate(); });
  if (!c.started_ && !c.queuedForStart_ && c.alive()) {
    c.queuedForStart_ = true;
    pendingStart_.push_back(&c);
  }
}

void World::objectActivated(SceneObject& object) {
  if (!object.activeInHierarchy_) return;
  // Index loops: an onCreate may add components or children to this object.
  for (size_t i = 0; i < object.components_.size(); ++i)
    if (object.components_[i]->alive()) createComponent(*object.components_[i]);
  for (size_t i = 0; i < object.children_.size(); ++i) objectActivated(*object.children_[i]);
}

void World::tagChanged(SceneObject& object, const std::string& oldTag) {
  if (object.alive()) index_.retagged(object, oldTag);
}

void World::nameChanged(SceneObject& object, const std::string& oldName) {
  if (object.alive()) index_.renamed(object, oldName);
}

std::vector<SceneObject*> World::roots() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (o->alive() && !o->parent_) out.push_back(o.get());
  return out;
}

SceneObject* World::findByPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  return index_.firstRootPath(path.substr(0, slash), rest);
}

SceneObject* World::findWithComponent(const TypeInfo& type) const {
  Component* c = index_.firstOfType(type);
  return c ? c->object_ : nullptr;
}

// ================================================================================================
// Destruction
// ================================================================================================

void World::destroy(SceneObject& object, double delay) {
  if (!object.alive()) return;
  double at = time_.time + std::max(0.0, delay);
  if (object.destroyRequested_) {
    object.destroyAt_ = std::min(object.destroyAt_, at);  // the earliest request wins
    nextDestroyAt_ = std::min(nextDestroyAt_, at);
    return;
  }
  object.destroyRequested_ = true;
  object.destroyAt_ = at;
  pendingDestroy_.push_back(&object);
  nextDestroyAt_ = std::min(nextDestroyAt_, at);
}

void World::destroy(Component& component) {
  if (component.alive()) pendingComponentDestroy_.push_back(&component);
}

void World::destroyNow(SceneObject& object) {
  if (!object.alive()) return;
  destroyTree(object);
  if (SceneObject* parent = object.parent_) {
    std::erase(parent->children_, &object);
    object.linkParent(nullptr);
  }
  needsReap_ = true;
}

// onDestroy for the whole tree first, while every part of it is still reachable, then mark it gone.
// An onDestroy may add components or even children to the dying tree; they go with it, so the walk
// runs until it finds nothing new.
// Linear in the tree's size: membership is a set, not a search of the growing list.
void World::destroyTree(SceneObject& object) {
  ++treeVersion_;
  std::vector<SceneObject*> tree{&object};
  std::unordered_set<const SceneObject*> inTree{&object};
  std::unordered_set<const Component*> told;
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t i = 0; i < tree.size(); ++i)
      for (SceneObject* c : tree[i]->children_)
        if (inTree.insert(c).second) tree.push_back(c);
    for (size_t t = 0; t < tree.size(); ++t) {
      SceneObject* o = tree[t];
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        // A component still waiting for its onCreate (its object dies while the scene that holds it
        // is being built) is told as well: only components of objects never active are not.
        bool due = c->created_ || o->activeInHierarchy_;
        if (!c->alive() || !due || !told.insert(c).second) continue;
        grew = true;
        callHook(*c, kDestroy, "onDestroy", [c] { c->onDestroy(); });
      }
    }
  }
  for (SceneObject* o : tree) {
    if (!o->alive()) continue;
    o->markDead();
    for (auto& c : o->components_) {
      c->markDead();
      c->refreshHookFlag();
    }
    if (o->registered_) index_.died(*o);
  }
}

void World::destroyComponentNow(Component& c) {
  if (!c.alive()) return;
  if (c.created_) callHook(c, kDestroy, "onDestroy", [&c] { c.onDestroy(); });
  c.markDead();
  c.refreshHookFlag();
  ++treeVersion_;
  index_.componentDied(c);
  needsReap_ = true;
  lostComponents_.push_back(c.object_);
}

void World::runDueDestructions() {
  if (!pendingComponentDestroy_.empty()) {
    std::vector<Component*> components = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (Component* c : components) destroyComponentNow(*c);
  }

  // Objects due later (a spent shell's few seconds) are not looked at every frame; those that died
  // meanwhile leave the list at the next reap.
  if (nextDestroyAt_ > time_.time + 1e-9) return;
  std::vector<SceneObject*> due;
  nextDestroyAt_ = std::numeric_limits<double>::infinity();
  std::erase_if(pendingDestroy_, [&](SceneObject* o) {
    if (!o->alive()) return true;
    if (o->destroyAt_ > time_.time + 1e-9) {
      nextDestroyAt_ = std::min(nextDestroyAt_, o->destroyAt_);
      return false;
    }
    due.push_back(o);
    return true;
  });
  for (SceneObject* o : due) destroyNow(*o);
}

// Frees what was destroyed. Routines and schedules of dead components go first, so no coroutine
// frame outlives its component; the indexes let go before the memory does.
void World::reap() {
  if (!needsReap_) return;
  needsReap_ = false;
  scheduler_.dropDead();
  index_.sweep();
  std::erase_if(pendingStart_, [](Component* c) { return !c->alive(); });
  pendingLookedAt_ = 0;  // the queue moved up: look at all of it once more
  std::erase_if(pendingDestroy_, [](SceneObject* o) { return !o->alive(); });
  std::erase_if(pendingComponentDestroy_, [](Component* c) { return !c->alive(); });
  hooked_.sweep();
  forEachSystem([this](EngineSystem& s) { s.beforeReap(*this); });
  poseWatch_.dropDead();
  // A dead object goes whole; only a live one that lost a component has dead ones in its list, and a
  // reap after every spent bullet walked the lists of every object in the scene.
  for (SceneObject* o : lostComponents_)
    if (o->alive()) std::erase_if(o->components_, [](const auto& c) { return !c->alive(); });
  lostComponents_.clear();
  std::erase_if(objects_, [](const auto& o) { return !o->alive(); });
}

// ================================================================================================
// Templates
// ================================================================================================

const ObjectData* World::loadTemplate(std::string_view name) {
  if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
  if (brokenTemplates_.contains(name)) return nullptr;
  auto fail = [&](const std::string& message) -> const ObjectData* {
    brokenTemplates_.emplace(name);
    diagnose(message);
    return nullptr;
  };
  std::string problem;
  auto text = assets_->templateText(name, &problem);
  if (!text) return fail(problem.empty() ? "no template named \"" + shownValue(name) + "\"" : "template \"" + shownValue(name) + "\": " + problem);
  auto data = std::make_unique<ObjectData>();
  std::string error;
  if (!parseTemplateData(*text, registry_, *data, error)) return fail(error);
  // Build it once so broken field values are found now, not at some later instantiation.
  BuiltObjects trial;
  if (!buildObjects(std::span(data.get(), 1), text->origin, registry_, trial, error, memory())) return fail(error);
  return templates_.emplace(std::string(name), std::move(data)).first->second.get();
}

SceneObject* World::instantiate(std::string_view templateName, Vec3 position, Quat rotation) {
  const ObjectData* data = loadTemplate(templateName);
  return data ? instantiate(*data, position, rotation) : nullptr;
}

SceneObject* World::instantiate(const ObjectData& templ, Vec3 position, Quat rotation) {
  auto refuse = [&] {
    diagnoseOnce("object limit", "not creating \"" + shownValue(templ.name) + "\": the world already holds " +
                                     std::to_string(objects_.size()) + " objects, and holds at most " +
                                     std::to_string(objectLimit_));
    return nullptr;
  };
  if (objects_.size() >= objectLimit_) return refuse();  // before building: a full world is asked often
  BuiltObjects built;
  std::string error;
  // The message's origin is made only when there is a message: an instance costs no string.
  if (!buildObjects(std::span(&templ, 1), templ.name, registry_, built, error, memory())) {
    diagnose("template " + error);
    return nullptr;
  }
  // A template that spawns itself would otherwise grow the world until memory runs out.
  if (objects_.size() + built.objects.size() > objectLimit_) return refuse();
  SceneObject* root = built.roots.front();
  root->transform().setLocalPosition(position);
  root->transform().setLocalRotation(rotation);
  adopt(std::move(built));
  return root;
}

// ================================================================================================
// Services
// ================================================================================================

void World::log(std::string_view line) const {
  if (services_.log) {
    services_.log(line);
  } else {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  }
}

void World::diagnose(std::string_view message) const {
  if (services_.diagnostics)
    services_.diagnostics(message);
  else
    writeDiagnosticToStderr(message);
}

void World::diagnoseOnce(std::string_view key, std::string_view message) {
  if (saidOnce_.emplace(key).second) diagnose(message);
}

// Only store links, which the game builds from the build's store base (checked to be a web address
// when the build was read); anything else would hand an arbitrary address to the browser.
void World::openUrl(std::string_view url) {
  bool fromStore = isWebAddressBase(build_.storeBase) && url.starts_with(build_.storeBase) &&
                   isWebAddressBase(url);
  if (!fromStore) return diagnose("not opening an address that is not a store link of this build");
  lastUrl_ = std::string(url);
  if (services_.openUrl) services_.openUrl(url);
}

}  // namespace hunt
