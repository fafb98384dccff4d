/*
 * Turns scene and template text into ObjectData trees and builds live objects from those trees.
 * parseJson makes a JSON document of the text, then parseObject and parseComponent walk it, check
 * it and look up types and fields in the registry, stopping at the first problem with a message in
 * `error`. buildObjects works in two passes: buildTree makes the hierarchy and notes every object
 * in a pending list, then the field values go on, with references resolved by the paths of that
 * same list. SceneDataCache joins both halves and keeps the parsed trees for later loads.
 */
#include "engine/core/object_data.h"

#include <cmath>
#include <map>
#include <set>
#include <nlohmann/json.hpp>

#include "engine/diagnostics.h"
#include "engine/core/json_reader.h"
#include "engine/core/json_value.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace hunt {

// Declaring the moves rules out copies, so a set of objects belongs to one BuiltObjects at a time
// and is passed on with std::move.
BuiltObjects::BuiltObjects() = default;
BuiltObjects::BuiltObjects(BuiltObjects&&) noexcept = default;
BuiltObjects& BuiltObjects::operator=(BuiltObjects&&) noexcept = default;
BuiltObjects::~BuiltObjects() = default;

namespace {

using nlohmann::json;

// Holds references, so the file, the registry and the error text must outlive the parse.
struct ParseContext {
  const AssetText& file;
  const Registry& registry;
  std::string& error;

  // Returns false whatever the message, so a caller reports and stops in one statement.
  bool fail(const std::string& objectPath, const std::string& message) {
    error = file.origin + ": object " + (objectPath.empty() ? "(unnamed)" : shownValue(objectPath)) + ": " + message;
    return false;
  }
};

// A missing key is a success that leaves `out` alone, which is how the defaults of ObjectData
// survive, such as a scale of one.
bool readVec3(ParseContext& ctx, const json& j, const char* key, const std::string& path, Vec3& out) {
  if (!j.contains(key)) return true;
  const json& v = j[key];
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    return ctx.fail(path, std::string("field ") + key + ": expected a list of 3 numbers");
  float n[3];
  for (size_t i = 0; i < 3; ++i) {
    // Checked as a double before the cast, because converting a value outside float's range is
    // undefined. The results gather in `n`, so a bad third item leaves `out` untouched.
    double d = v[i].get<double>();
    if (!codec_detail::fitsFloat(d))
      return ctx.fail(path, std::string("field ") + key + ": item " + std::to_string(i) +
                                " is beyond the range of a coordinate (" + formatNumber(d) + ")");
    n[i] = static_cast<float>(d);
  }
  out = {n[0], n[1], n[2]};
  return true;
}

// A layer is one of the 32 bits of a layer mask.
bool readLayer(ParseContext& ctx, const json& j, const std::string& path, int& out) {
  // The caller must have checked that the key is there: operator[] on a const document may not be
  // given a missing one.
  const json& v = j["layer"];
  // The library stores whole numbers without a minus sign as unsigned, so each kind is compared in
  // its own type. 18446744073709551615 fetched as int64 would wrap to -1; as unsigned it is simply
  // above 31. A value written 3.0 is a float and is refused.
  bool inRange = v.is_number_unsigned() ? v.get<std::uint64_t>() <= 31
                 : v.is_number_integer() ? v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= 31
                                         : false;
  if (!inRange) return ctx.fail(path, "field layer: expected a whole number from 0 to 31");
  out = static_cast<int>(v.get<std::int64_t>());
  return true;
}

// The type comes first because the later messages name it and the field names are checked against
// it. `fields`, `fieldInfo` and `prepared` grow together, so index i means the same field in all
// three.
bool parseComponent(ParseContext& ctx, const json& j, const std::string& path, ComponentData& out) {
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
    return ctx.fail(path, "component: expected {\"type\": name, \"fields\": {...}}");
  std::string typeName = j["type"].get<std::string>();
  // The parsed data keeps bare pointers to the type and its fields, so those must live as long as
  // the data is built from.
  out.type = ctx.registry.find(typeName);
  if (!out.type) return ctx.fail(path, "component type " + shownValue(typeName) + " is not known");
  for (const auto& [key, value] : j.items())
    if (key != "type" && key != "fields" && key != "enabled")
      return ctx.fail(path, "component " + shownValue(typeName) + ": unknown key " + shownValue(key));
  if (j.contains("enabled")) {
    if (!j["enabled"].is_boolean()) return ctx.fail(path, "component " + typeName + ": enabled must be true or false");
    out.enabled = j["enabled"].get<bool>();
  }
  if (!j.contains("fields")) return true;
  if (!j["fields"].is_object()) return ctx.fail(path, "component " + typeName + ": fields must be an object");
  // The library keeps an object's keys sorted, so fields are stored, and later applied, in key
  // order and not in the order of the file.
  for (const auto& [key, value] : j["fields"].items()) {
    if (!out.type->field(key))
      return ctx.fail(path, "field " + typeName + "." + shownValue(key) + ": " + typeName + " has no such field");
    // Measured before fromJson, so the conversion meets only values within the limit.
    if (jsonDepth(value) > kMaxValueDepth)
      return ctx.fail(path, "field " + typeName + "." + key + ": the value is nested more than " +
                                std::to_string(kMaxValueDepth) + " deep");
    const FieldInfo* field = out.type->field(key);
    out.fields.push_back({key, fromJson(value)});
    out.fieldInfo.push_back(field);
    // A field without `prepare` gets an empty entry. That keeps the indexes aligned and makes
    // buildObjects call `assign` instead, at a time when the objects a reference may name exist.
    out.prepared.push_back(field->prepare ? field->prepare(out.fields.back().second, ctx.registry) : PreparedValue{});
  }
  return true;
}

// Calls itself for the children and hands down this object's path, from which theirs are made. On
// failure `out` stays partly filled, so callers must not use it.
bool parseObject(ParseContext& ctx, const json& j, const std::string& parentPath, size_t depth, ObjectData& out) {
  if (!j.is_object()) return ctx.fail(parentPath, "expected an object description");
  // Roots have depth 0, so with a limit of 64 a chain can hold 65 objects; the next one is refused
  // before anything in it is read.
  if (depth > kMaxChildDepth)
    return ctx.fail(parentPath, "children nested more than " + std::to_string(kMaxChildDepth) + " deep");
  // Without a name the message falls back on the parent: a nameless child of HUD is reported as
  // HUD/?, a nameless root as (unnamed).
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
    return ctx.fail(parentPath.empty() ? "" : parentPath + "/?", "field name: expected non-empty text");
  out.name = j["name"].get<std::string>();
  // Paths join names with '/', so a name "A/B" could not be told from a child B of A.
  if (out.name.find('/') != std::string::npos) return ctx.fail(out.name, "field name: must not contain '/'");
  std::string path = parentPath.empty() ? out.name : parentPath + "/" + out.name;
  out.path = path;

  static const std::set<std::string> known = {"name",     "tag",   "layer",      "active",  "position",
                                              "rotation", "scale", "components", "children"};
  // A misspelt key stops the load here; otherwise its default would apply without a word.
  for (const auto& [key, value] : j.items())
    if (!known.contains(key)) return ctx.fail(path, "unknown key " + shownValue(key));
  if (j.contains("tag")) {
    if (!j["tag"].is_string()) return ctx.fail(path, "field tag: expected text");
    out.tag = j["tag"].get<std::string>();
  }
  if (j.contains("layer") && !readLayer(ctx, j, path, out.layer)) return false;
  if (j.contains("active")) {
    if (!j["active"].is_boolean()) return ctx.fail(path, "field active: expected true or false");
    out.active = j["active"].get<bool>();
  }
  if (!readVec3(ctx, j, "position", path, out.position) || !readVec3(ctx, j, "rotation", path, out.rotation) ||
      !readVec3(ctx, j, "scale", path, out.scale))
    return false;
  if (j.contains("components")) {
    if (!j["components"].is_array()) return ctx.fail(path, "field components: expected a list");
    for (const json& c : j["components"]) {
      out.components.emplace_back();
      if (!parseComponent(ctx, c, path, out.components.back())) return false;
    }
  }
  if (j.contains("children")) {
    if (!j["children"].is_array()) return ctx.fail(path, "field children: expected a list");
    for (const json& c : j["children"]) {
      // The child is added first and filled in place. The reference from back() holds during the
      // call because the recursion adds to the child's own lists, not to this one.
      out.children.emplace_back();
      if (!parseObject(ctx, c, path, depth + 1, out.children.back())) return false;
    }
  }
  return true;
}

// Object paths in messages stay readable when a file nests very deep.
std::string shortPath(const std::vector<std::string>& names) {
  constexpr size_t kShown = 3;
  std::string path;
  for (size_t i = 0; i < names.size(); ++i) {
    // Up to 8 names are shown whole. With 10, the names 0 to 2 are followed by "/...(4 more)", `i`
    // jumps to 6, the loop's increment makes it 7, and the names 7 to 9 end the path.
    if (names.size() > 2 * kShown + 2 && i == kShown) {
      path += "/...(" + std::to_string(names.size() - 2 * kShown) + " more)";
      i = names.size() - kShown - 1;
      continue;
    }
    path += (i ? "/" : "") + names[i];
  }
  return path;
}

// Where in a scene or template document a read failed, as "object A/B: field Holder.speed".
std::string scenePlace(const JsonFailure& failure, bool isTemplate) {
  const std::vector<JsonStep>& p = failure.place;
  // Tells whether step i stands in a scene object, not in a component or a value. In a scene, step
  // 0 is the root with key "objects", step 1 the array and step 2 the first object; below that, an
  // object sits two steps after a "children" key. In a template, step 0 is itself an object.
  auto isObjectAt = [&](size_t i) {
    if (!p[i].container->is_object()) return false;
    if (isTemplate && i == 0) return true;
    if (i < 2 || !p[i - 1].container->is_array()) return false;
    return p[i - 2].key == "children" || (!isTemplate && i == 2 && p[0].key == "objects");
  };
  std::vector<std::string> names;
  size_t last = p.size();
  for (size_t i = 0; i < p.size(); ++i) {
    if (!isObjectAt(i)) continue;
    auto name = p[i].container->find("name");
    // The document is only partly read, so a name that comes after the point of failure is not
    // there yet and shows as "?".
    names.push_back(name != p[i].container->end() && name->is_string() ? name->get<std::string>() : "?");
    last = i;
  }
  // No object on the way: the empty answer makes parseJson name the file alone.
  if (last == p.size()) return {};
  std::string field = p[last].key;
  // From the object the steps run: "components", the array, the component, its "fields", then the
  // field name. With `last` at 2, the component is step 4 and the field's name is the key of step
  // 5, which gives "Holder.speed".
  if (field == "components" && last + 2 < p.size()) {
    const json& component = *p[last + 2].container;
    auto type = component.find("type");
    std::string typeName = type != component.end() && type->is_string() ? type->get<std::string>() : "?";
    field = p[last + 2].key == "fields" && last + 3 < p.size() ? typeName + "." + p[last + 3].key
                                                                 : "component " + typeName;
  }
  return "object " + shortPath(names) + (field.empty() || field == "children" ? "" : ": field " + field);
}

// The size is tested before any parsing. The steps in `failure.place` point into `out`, so the
// place has to be worked out while that document is still alive.
bool parseJson(const AssetText& file, bool isTemplate, json& out, std::string& error) {
  if (file.text.size() > kMaxDataFileBytes) {
    error = file.origin + ": larger than " + std::to_string(kMaxDataFileBytes >> 20) + " MiB";
    return false;
  }
  JsonFailure failure;
  if (readJson(file.text, kMaxDataDepth, out, failure)) return true;
  std::string place = failure.syntax ? std::string() : scenePlace(failure, isTemplate);
  error = place.empty() ? file.origin + ": not valid JSON (" + failure.where() + failure.reason + ")"
                        : file.origin + ": " + place + ": " + failure.where() + failure.reason;
  return false;
}

// One built object and the data it came from, kept until its field values are applied.
struct PendingFields {
  const ObjectData* data;
  SceneObject* object;
  std::string madePath;  // only for data made in code, which carries no path
  const std::string& path() const { return data->path.empty() ? madePath : data->path; }
};

// Resolves paths among the objects being built, by the names they have in the data. The index is
// made at the first reference, so objects that refer to nothing cost no paths.
class BuiltResolver : public RefResolver {
 public:
  BuiltResolver(const Registry& registry, const std::vector<PendingFields>& built)
      : registry_(registry), built_(built) {}
  const Registry* registry() const override { return &registry_; }
  SceneObject* resolveObject(std::string_view path) const override {
    // The keys are views of strings held in the data and in `built_`. The first lookup must
    // therefore come after the last object is added: growing the list could move those strings,
    // and later objects would be missing from the index.
    if (!indexed_) {
      for (const PendingFields& p : built_) byPath_.emplace(p.path(), p.object);  // keeps the first of equal paths
      indexed_ = true;
    }
    auto it = byPath_.find(path);
    return it == byPath_.end() ? nullptr : it->second;
  }

 private:
  const Registry& registry_;
  const std::vector<PendingFields>& built_;
  mutable std::map<std::string_view, SceneObject*, std::less<>> byPath_;
  mutable bool indexed_ = false;
};

struct BuildContext {
  BuiltObjects& out;
  std::vector<PendingFields>& pending;
  ObjectMemory memory;
};

// Counts roots and all their descendants: HUD with a child Time, next to Tiger, gives 2 + 1 + 0 =
// 3.
size_t objectsIn(std::span<const ObjectData> roots) {
  size_t count = roots.size();
  for (const ObjectData& root : roots) count += objectsIn(root.children);
  return count;
}

// Makes one object and then its subtree, so `out.objects` and `pending` list parents before
// children. Ownership goes to `out.objects`; the returned pointer only refers to it. No field
// values are set here.
SceneObject* buildTree(const ObjectData& data, SceneObject* parent, const std::string& parentPath, BuildContext& ctx) {
  ObjectPtr object = makeObject(ctx.memory, data.name);
  SceneObject* o = object.get();
  o->reserve(data.components.size(), data.children.size());
  BuiltObjects& out = ctx.out;
  std::vector<PendingFields>& pending = ctx.pending;
  out.objects.push_back(std::move(object));
  std::string madePath;
  if (data.path.empty()) madePath = parentPath.empty() ? data.name : parentPath + "/" + data.name;
  const size_t index = pending.size();
  pending.push_back({&data, o, std::move(madePath)});
  // Parented before the pose is set, and without keeping the world pose, so the numbers from the
  // data count as relative to the parent.
  if (parent) o->setParent(parent, /*keepWorldPose=*/false);
  o->setTag(data.tag);
  o->setLayer(data.layer);
  o->transform().setLocalPosition(data.position);
  o->transform().setLocalEulerAngles(data.rotation);
  o->transform().setLocalScale(data.scale);
  // Components are added in data order, because buildObjects later pairs them with their data by
  // index.
  for (const ComponentData& c : data.components) o->addComponent(*c.type).setEnabled(c.enabled);
  // Children built below push more entries, so the parent's path is not read through `pending`.
  std::string madeForChildren;
  const std::string* childParent = &data.path;
  if (data.path.empty()) {
    madeForChildren = pending[index].madePath;
    childParent = &madeForChildren;
  }
  for (const ObjectData& child : data.children) buildTree(child, o, *childParent, ctx);
  // The flag is set once the components and the whole subtree exist; the field values are still to
  // come.
  o->setActive(data.active);
  return o;
}

}  // namespace

bool parseSceneData(const AssetText& file, const Registry& registry, std::vector<ObjectData>& roots,
                    std::string& error) try {
  json j;
  if (!parseJson(file, false, j, error)) return false;
  ParseContext ctx{file, registry, error};
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
    error = file.origin + ": expected {\"objects\": [...]}";
    return false;
  }
  for (const auto& [key, value] : j.items())
    if (key != "objects") {
      error = file.origin + ": unknown key " + shownValue(key);
      return false;
    }
  // Cleared only once the outer shape is right: an earlier failure leaves the caller's list as it
  // was, a later one leaves it partly filled.
  roots.clear();
  for (const json& o : j["objects"]) {
    roots.emplace_back();
    if (!parseObject(ctx, o, "", 0, roots.back())) return false;
  }
  return true;
} catch (const std::exception& e) {  // a broken file never takes the game down
  error = file.origin + ": cannot be read (" + e.what() + ")";
  return false;
}

// `root` is not reset first: missing keys keep its values, and components and children are
// appended. Pass a fresh ObjectData.
bool parseTemplateData(const AssetText& file, const Registry& registry, ObjectData& root, std::string& error) try {
  json j;
  if (!parseJson(file, true, j, error)) return false;
  ParseContext ctx{file, registry, error};
  return parseObject(ctx, j, "", 0, root);
} catch (const std::exception& e) {
  error = file.origin + ": cannot be read (" + e.what() + ")";
  return false;
}

// Works on a local `built` and moves it to `out` at the very end, so a failed field leaves `out`
// unchanged and the objects made so far go away with the local.
bool buildObjects(std::span<const ObjectData> roots, std::string_view origin, const Registry& registry,
                  BuiltObjects& out, std::string& error, ObjectMemory memory) {
  BuiltObjects built;
  std::vector<PendingFields> pending;
  const size_t count = objectsIn(roots);
  built.objects.reserve(count);
  built.roots.reserve(roots.size());
  pending.reserve(count);
  // May be made while `pending` is still empty, since it holds a reference and reads the list at
  // the first lookup.
  BuiltResolver resolver(registry, pending);
  BuildContext ctx{built, pending, memory};
  for (const ObjectData& root : roots) built.roots.push_back(buildTree(root, nullptr, "", ctx));

  // Fields last, so references may point at objects that come later in the file.
  for (const PendingFields& p : pending) {
    for (size_t i = 0; i < p.data->components.size(); ++i) {
      const ComponentData& cd = p.data->components[i];
      Component& component = *p.object->components()[i];
      for (size_t f = 0; f < cd.fields.size(); ++f) {
        // A prepared value needs neither name lookup nor resolver. The size test covers data made
        // in code, whose list may be shorter than `fields`.
        if (f < cd.prepared.size() && cd.prepared[f]) {
          cd.prepared[f](component);
          continue;
        }
        const auto& [name, value] = cd.fields[f];
        // Such data may lack `fieldInfo` too, and then the field is found by name. That name must
        // exist in the type, since the result is used without a test.
        const FieldInfo* field = f < cd.fieldInfo.size() ? cd.fieldInfo[f] : cd.type->field(name);
        std::string why;
        if (!field->assign(component, value, resolver, why)) {
          error = std::string(origin) + ": object " + p.path() + ", field " + cd.type->name + "." + name + ": " + why;
          return false;
        }
      }
    }
  }
  out = std::move(built);
  return true;
}

// The registry is not part of the key, while the parsed data points at the types of the one it was
// parsed with, so pass the same registry on every call.
bool SceneDataCache::build(const Assets& assets, const SceneEntry& entry, const Registry& registry,
                           BuiltObjects& out, std::string& error, ObjectMemory memory) {
  auto key = std::pair{entry.name, entry.file};
  auto it = scenes_.find(key);
  if (it == scenes_.end()) {
    std::string problem = "cannot be read";
    auto text = assets.sceneText(entry, &problem);
    if (!text) {
      error = "scene \"" + entry.name + "\": file " + entry.file + " " + problem;
      return false;
    }
    Scene scene;
    if (!parseSceneData(*text, registry, scene.roots, error)) return false;
    // Moved only after parsing, which still needs the origin for its messages.
    scene.origin = std::move(text->origin);
    it = scenes_.emplace(std::move(key), std::move(scene)).first;
  }
  // `it` is valid on both ways here, found or just added; a file that failed to parse has returned
  // before reaching the map.
  if (buildObjects(it->second.roots, it->second.origin, registry, out, error, memory)) return true;
  scenes_.erase(it);
  return false;
}

}  // namespace hunt
