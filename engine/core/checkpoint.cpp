// Checkpoints at scene loads (WorldHost::captureCheckpoint, restoreCheckpoint): a section of the world
// of its own, since only replays use it.
//
// The text is one JSON object:
//   "scene"    the build index of the scene the load builds
//   "time"     [time, unscaledTime, deltaTime, unscaledDeltaTime, timeScale, frameCount]
//   "physics"  the scaled time not yet stepped
//   "random"   [seed, draws]
//   "statics"  {"TYPE.FIELD": text as `print static` shows it}
//   "input"    the held controls, axes, pointer and the driver's queued changes
//   "kept"     [{"scene": i, "root": r, "components": [{"fields": {...}, "state": ...}, ...]}], each
//              kept-alive root, in creation order, with its components in tree order: every reflected
//              field as `print field` shows it (those that changed since the scene made it are set
//              again, as `set field` reads them) and the component's checkpointState
//   "keptDigest" the digest of those objects, checked once they are rebuilt
//   "systems"  {"service": state}, the systems that keep something
//   "url"      the last web address opened

#include <nlohmann/json.hpp>

#include <algorithm>
#include <typeinfo>

#include "engine/core/digest.h"
#include "engine/core/world.h"

namespace hunt {

using Json = nlohmann::json;

namespace {

// Whole draws a restore repeats: far above any session (a few million an hour), and low enough that
// a hand-edited count cannot keep a replay drawing for more than a few seconds.
constexpr std::uint64_t kMaxDraws = std::uint64_t{1} << 32;

void treeOf(SceneObject& object, std::vector<SceneObject*>& out) {
  out.push_back(&object);
  for (SceneObject* child : object.children())
    if (child->alive()) treeOf(*child, out);
}

// Systems are told apart by their type: a replay runs the build that recorded it.
std::string systemKey(const EngineSystem& system) { return typeid(system).name(); }

// Gives a field or static the value it showed as text, read as `set` reads it (else as plain text),
// and checks that it shows that text again.
template <class Assign, class Shown>
bool assignShown(const std::string& text, Assign&& assign, Shown&& shown) {
  std::string why;
  if (assign(parseScriptValue(text), why) && shown() == text) return true;
  DataValue asText;
  asText.value = text;
  return assign(asText, why) && shown() == text;
}


// A kept component as made from its data, given the fields that changed since and what it keeps
// beyond them.
bool restoreComponent(Component& c, const Json& saved) {
  const TypeInfo* type = c.type();
  for (const auto& [name, value] : saved.at("fields").items()) {
    const FieldInfo* f = type ? type->field(name) : nullptr;
    if (!f) return false;
    std::string text = value.get<std::string>();
    if (f->text(c) == text) continue;
    WorldPathResolver paths(c.world());
    auto assign = [&](const DataValue& v, std::string& why) { return f->assign(c, v, paths, why); };
    if (!assignShown(text, assign, [&] { return f->text(c); })) return false;
  }
  return c.restoreCheckpointState(saved.at("state").get<std::string>());
}


}  // namespace

Json World::inputCheckpoint() const {
  Json controls = Json::array();
  for (const auto& [name, s] : input_.controls_) controls.push_back({name, s.held, s.down, s.up});
  Json pending = Json::array();
  for (const InputDriver::Change& c : input_.driver_.pending_)
    pending.push_back({static_cast<int>(c.kind), c.name, c.value, c.position.x, c.position.y, c.delayFrames});
  return Json{{"controls", controls},
              {"axes", input_.axes_},
              {"pointer", {input_.pointer_.x, input_.pointer_.y}},
              {"pointerHeld", input_.pointerHeld_},
              {"pointerDown", input_.pointerDownThisFrame_},
              {"pointerUp", input_.pointerUpThisFrame_},
              {"keyAsked", input_.keyAsked_},
              {"typedKey", input_.typedKey_},
              {"pending", pending}};
}

std::optional<std::string> World::captureCheckpoint(int sceneIndex, std::string& whyNot) {
  auto refuse = [&](std::string why) -> std::optional<std::string> {
    whyNot = std::move(why);
    return std::nullopt;
  };
  if (requestedScene_) return refuse("another scene load is already asked for");
  Json kept = Json::array();
  for (SceneObject* root : roots()) {
    if (root->originScene_ < 0) return refuse(root->path() + " was not made by a scene load");
    std::vector<SceneObject*> tree;
    treeOf(*root, tree);
    Json states = Json::array();
    for (SceneObject* o : tree) {
      if (o->destroyRequested_) return refuse(o->path() + " is due to be destroyed");
      for (const ComponentPtr& c : o->components_) {
        if (!c->alive()) continue;
        std::string what = c->typeName() + " on " + o->path();
        if (!c->started_) return refuse(what + " has not started");
        if (scheduler_.hasWork(*c)) return refuse(what + " has a routine or an operation still to run");
        if (std::find(pendingComponentDestroy_.begin(), pendingComponentDestroy_.end(), c.get()) !=
            pendingComponentDestroy_.end())
          return refuse(what + " is due to be destroyed");
        std::optional<std::string> state = c->checkpointState();
        if (!state) return refuse(what + " cannot be rebuilt");
        Json fields = Json::object();
        if (const TypeInfo* type = c->type())
          for (const FieldInfo& f : type->fields) fields[f.name] = f.text(*c);
        states.push_back({{"state", *state}, {"fields", fields}});
      }
    }
    kept.push_back({{"scene", root->originScene_}, {"root", root->originRoot_}, {"components", states}});
  }
  Json systems = Json::object();
  for (const auto& s : systems_) {
    std::optional<std::string> state = s->checkpointState(whyNot);
    if (!state) return std::nullopt;
    if (!state->empty()) systems[systemKey(*s)] = *state;
  }
  Json statics = Json::object();
  for (const StaticFieldInfo& s : registry_.statics()) statics[s.typeName + "." + s.name] = s.text(runState_);
  Json j{{"scene", sceneIndex},
         {"time", {time_.time, time_.unscaledTime, time_.deltaTime, time_.unscaledDeltaTime, time_.timeScale,
                   time_.frameCount}},
         {"physics", physicsAccumulator_},
         {"random", {random_.seed(), random_.draws()}},
         {"statics", statics},
         {"input", inputCheckpoint()},
         {"kept", kept},
         {"keptDigest", formatDigest(objectsDigest(*this))},
         {"systems", systems},
         {"url", lastUrl_}};
  return j.dump();
}

bool World::restoreInput(const Json& j, std::string& error) {
  input_.controls_.clear();
  for (const Json& c : j.at("controls"))
    input_.controls_[c.at(0).get<std::string>()] = {c.at(1).get<bool>(), c.at(2).get<bool>(), c.at(3).get<bool>()};
  input_.axes_.clear();
  for (const auto& [name, value] : j.at("axes").items()) input_.axes_[name] = value.get<float>();
  input_.pointer_ = {j.at("pointer").at(0).get<float>(), j.at("pointer").at(1).get<float>()};
  input_.pointerHeld_ = j.at("pointerHeld").get<bool>();
  input_.pointerDownThisFrame_ = j.at("pointerDown").get<bool>();
  input_.pointerUpThisFrame_ = j.at("pointerUp").get<bool>();
  input_.keyAsked_ = j.at("keyAsked").get<bool>();
  input_.typedKey_ = j.at("typedKey").get<std::string>();
  input_.driver_.pending_.clear();
  using Kind = InputDriver::Change::Kind;
  for (const Json& c : j.at("pending")) {
    int kind = c.at(0).get<int>();
    if (kind < static_cast<int>(Kind::Press) || kind > static_cast<int>(Kind::TypedKey)) {
      error = "the checkpoint's queued input is of no kind known here";
      return false;
    }
    input_.driver_.pending_.push_back({static_cast<Kind>(kind), c.at(1).get<std::string>(), c.at(2).get<float>(),
                                       Vec2{c.at(3).get<float>(), c.at(4).get<float>()}, c.at(5).get<int>()});
  }
  return true;
}

// The kept-alive objects as they were made: each from the scene data that made it, its components
// taken as made and started (their onCreate and onStart ran in the recorded session), then given
// back what they keep beyond their fields.
bool World::restoreKept(const Json& kept, std::string& error) {
  for (const Json& k : kept) {
    int scene = k.at("scene").get<int>();
    size_t root = k.at("root").get<size_t>();
    if (!checkedSceneIndex(scene)) {
      error = "the checkpoint keeps an object of a scene this build does not have";
      return false;
    }
    BuiltObjects built;
    if (!sceneData_.build(*assets_, build_.scenes[static_cast<size_t>(scene)], registry_, built, error, memory()))
      return false;
    if (root >= built.roots.size()) {
      error = "the checkpoint keeps an object that scene \"" + build_.scenes[static_cast<size_t>(scene)].name +
              "\" does not make";
      return false;
    }
    SceneObject* made = built.roots[root];
    BuiltObjects tree;
    for (ObjectPtr& o : built.objects)
      if (&o->root() == made) tree.objects.push_back(std::move(o));
    tree.roots.push_back(made);
    made->originScene_ = scene;
    made->originRoot_ = static_cast<int>(root);
    made->keptAlive_ = true;
    adoptRestored(std::move(tree));
    std::vector<SceneObject*> objects;
    treeOf(*made, objects);
    const Json& states = k.at("components");
    size_t next = 0;
    for (SceneObject* o : objects)
      for (const ComponentPtr& c : o->components_) {
        if (next >= states.size() || !restoreComponent(*c, states.at(next++))) {
          error = "the checkpoint cannot rebuild " + c->typeName() + " on " + o->path();
          return false;
        }
      }
    if (next != states.size()) {
      error = "the checkpoint keeps more components on " + made->path() + " than its scene makes";
      return false;
    }
  }
  return true;
}

void World::adoptRestored(BuiltObjects built) {
  const size_t added = built.objects.size();
  const size_t first = takeIn(std::move(built));
  for (size_t k = first; k < first + added; ++k) {
    for (const ComponentPtr& c : objects_[k]->components_) {
      c->created_ = c->started_ = true;
      c->refreshHookFlag();
      hooked_.add(*c, drawn());
    }
  }
}

bool World::restoreCheckpoint(std::string_view state, std::string& error) {
  auto fail = [&](std::string message) {
    error = "the checkpoint cannot be restored: " + std::move(message);
    return false;
  };
  if (sceneIndex_ >= 0) return fail("the world has already loaded a scene");
  Json j = Json::parse(state, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("it is not the JSON a checkpoint is written in");
  try {
    const Json& t = j.at("time");
    time_.time = t.at(0).get<double>();
    time_.unscaledTime = t.at(1).get<double>();
    time_.deltaTime = t.at(2).get<double>();
    time_.unscaledDeltaTime = t.at(3).get<double>();
    time_.timeScale = t.at(4).get<double>();
    time_.frameCount = t.at(5).get<long>();
    physicsAccumulator_ = j.at("physics").get<double>();
    std::uint64_t draws = j.at("random").at(1).get<std::uint64_t>();
    if (draws > kMaxDraws) return fail("it has the random generator drawn more than a session draws");
    random_.restore(j.at("random").at(0).get<std::uint32_t>(), draws);
    for (const auto& [name, text] : j.at("statics").items()) {
      size_t dot = name.find('.');
      const StaticFieldInfo* s = dot == std::string::npos ? nullptr : registry_.findStatic(name.substr(0, dot), name.substr(dot + 1));
      if (!s) return fail("this build has no static " + name);
      std::string value = text.get<std::string>();
      auto assign = [&](const DataValue& v, std::string& why) { return s->assign(runState_, v, why); };
      if (!assignShown(value, assign, [&] { return s->text(runState_); }))
        return fail(name + " cannot be given the value " + value);
    }
    if (!restoreInput(j.at("input"), error)) return fail(error);
    if (!restoreKept(j.at("kept"), error)) return fail(error);
    if (formatDigest(objectsDigest(*this)) != j.at("keptDigest").get<std::string>())
      return fail("the kept-alive objects rebuilt from their scenes differ from the recorded ones");
    const Json& systems = j.at("systems");
    size_t found = 0;
    for (const auto& s : systems_) {
      auto it = systems.find(systemKey(*s));
      std::string saved = it == systems.end() ? std::string() : it->get<std::string>();
      found += it != systems.end();
      if (!s->restoreCheckpointState(saved, error)) return fail(error);
    }
    if (found != systems.size()) return fail("it keeps the state of a service this run does not have");
    lastUrl_ = j.at("url").get<std::string>();
  } catch (const Json::exception& e) {
    return fail(std::string("a part is missing or of the wrong kind (") + e.what() + ")");
  }
  return true;
}

}  // namespace hunt
