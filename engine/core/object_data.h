#pragma once
// Scene and template files: JSON objects with name, tag, layer, active flag, transform, components with
// their field values, and children.
//
//   {"objects": [{"name": "HUD", "children": [{"name": "Time",
//       "components": [{"type": "Label", "fields": {"text": "0:00"}}]}]}]}      a scene
//   (a component may also say "enabled": false)
//   {"name": "Tiger", "tag": "Enemy", "position": [0, 0, 0], "components": [...]}  a template
//
// Field values are typed by the registry; object references are paths from the root ("HUD/Time"; in a
// template the template's root comes first). Broken data stops the load with one message that names the
// file, the object path and the field.

#include <functional>
#include <map>
#include <memory>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/data_value.h"
#include "engine/core/scene_object.h"
#include "engine/math.h"

namespace hunt {

// Deeper than any scene needs; a file beyond it is refused with a message, not a stack overflow.
inline constexpr std::size_t kMaxChildDepth = 64;

class Registry;
class SceneObject;
struct TypeInfo;

struct FieldInfo;

// What a file says, parsed and checked once, with its types and fields looked up: every object
// built from it (a template's instances, each load of a scene) is made from this without parsing or
// looking anything up by name again.
struct ComponentData {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  DataValue::Object fields;
  std::vector<const FieldInfo*> fieldInfo;  // fields[i]'s field of `type`, found when parsed
  // fields[i] decoded when parsed, or empty where each build decodes it (object references); data
  // made in code may leave the list short.
  std::vector<std::function<void(Component&)>> prepared;
};

struct ObjectData {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position{};
  Vec3 rotation{};  // Euler angles in degrees
  Vec3 scale = Vec3::one();
  std::vector<ComponentData> components;
  std::vector<ObjectData> children;
  std::string path;  // from the file's root ("HUD/Time"), as references name it; set when parsed
};

// Objects built from data and not yet handed to a world.
struct BuiltObjects {
  std::vector<ObjectPtr> objects;  // every object, parents before children
  std::vector<SceneObject*> roots;
  BuiltObjects();
  BuiltObjects(BuiltObjects&&) noexcept;
  BuiltObjects& operator=(BuiltObjects&&) noexcept;
  ~BuiltObjects();
};

// Parses a scene file ({"objects": [...]}) into its root objects.
bool parseSceneData(const AssetText& file, const Registry& registry, std::vector<ObjectData>& roots,
                    std::string& error);
// Parses a template file (one object).
bool parseTemplateData(const AssetText& file, const Registry& registry, ObjectData& root, std::string& error);

// Builds the objects with their components and applies every field value. References resolve among
// these objects by their paths.
// Paths are made and looked up only when a field value refers to an object. Each list (the objects
// made, an object's components and its children) is allocated once, at the size the data gives it.
bool buildObjects(std::span<const ObjectData> roots, std::string_view origin, const Registry& registry,
                  BuiltObjects& out, std::string& error, ObjectMemory memory = {});

// Scene files parsed once per run: the first load of a scene reads and parses its file, every later
// load of it builds from the parsed data. A file that cannot be read or does not build is not kept,
// so the next load reads it again and says again what is wrong.
class SceneDataCache {
 public:
  // Builds the scene's objects as buildObjects does; false with `error` set.
  bool build(const Assets& assets, const SceneEntry& entry, const Registry& registry, BuiltObjects& out,
             std::string& error, ObjectMemory memory = {});

 private:
  struct Scene {
    std::vector<ObjectData> roots;
    std::string origin;  // the file it came from, for messages
  };
  std::map<std::pair<std::string, std::string>, Scene, std::less<>> scenes_;  // by scene name and file
};

}  // namespace hunt
