#pragma once
// The world's indexes of its objects: by name, by tag and by component type. A lookup costs what the
// name, tag or type holds, not what the scene holds, so a component may look a name up every frame in
// a scene of 100,000 objects.
//
// Every list keeps creation order, so "the first object named X" is the one created first, as a walk
// over the whole scene would find it. Destroyed objects stay in their lists (the lookups skip them)
// until the world frees them; then `sweep` drops them from the lists they were in, and only those.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"

namespace hunt {

class SceneObject;
struct TypeInfo;

class ObjectIndex {
 public:
  // --- Keeping it current (the world calls these) ----------------------------------------------
  // An object joins the world: its name, its tag and the components it already has.
  void add(SceneObject& object);
  // A component joins an object that is already indexed.
  void addComponent(Component& component);
  void renamed(SceneObject& object, std::string_view oldName);
  void retagged(SceneObject& object, std::string_view oldTag);
  // The object (with its components) or the component was destroyed; it leaves at the next sweep.
  void died(SceneObject& object);
  void componentDied(Component& component);
  // Drops the destroyed from every list they were in; before their memory goes.
  void sweep();
  void clear();

  // --- Lookups ---------------------------------------------------------------------------------
  // First object of that name; with includeInactive, active or not.
  SceneObject* firstNamed(std::string_view name, bool includeInactive) const;
  // Active objects of that name, in creation order.
  std::vector<SceneObject*> allNamed(std::string_view name) const;
  // First root of that name that holds `rest` as a path of child names below it.
  SceneObject* firstRootPath(std::string_view rootName, std::string_view rest) const;
  // Active objects with the tag.
  SceneObject* firstTagged(std::string_view tag) const;
  std::vector<SceneObject*> allTagged(std::string_view tag) const;
  // The same into `out` (cleared first), for a caller that asks every frame and keeps its vector.
  void allTagged(std::string_view tag, std::vector<SceneObject*>& out) const;
  int countTagged(std::string_view tag) const;
  // First component of exactly that registered type on an active object.
  Component* firstOfType(const TypeInfo& type) const;
  // First component on an active object that is a `key` (that type or one derived from it).
  Component* firstOfKind(TypeKey key, KindProbe probe) const;
  // Every component on an active object that is a `key`, in creation order.
  std::vector<Component*> allOfKind(TypeKey key, KindProbe probe) const;

 private:
  struct ObjectList {
    std::vector<SceneObject*> objects;  // creation order
    bool hasDead = false;
  };
  struct ComponentEntry {
    std::uint64_t order;
    Component* component;
  };
  struct TypeList {
    const TypeInfo* type;  // nullptr: components of types never registered
    std::vector<ComponentEntry> components;  // creation order
    bool hasDead = false;
  };
  // Lets a std::string_view find a std::string key without making a string.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using ObjectMap = std::unordered_map<std::string, ObjectList, NameHash, std::equal_to<>>;

  static void insertInOrder(ObjectList& list, SceneObject& object);
  static void remove(ObjectMap& map, std::string_view key, SceneObject& object);
  static const ObjectList* find(const ObjectMap& map, std::string_view key);
  void markDead(ObjectMap& map, std::string_view key);
  TypeList& typeList(const TypeInfo* type);
  // The type lists whose components are a `key`: each type answers once, when a lookup of that kind
  // first meets it, so a kind lookup walks only the lists of its own types.
  struct KindSlots {
    size_t typesSeen = 0;              // byType_ lists looked at so far
    std::vector<size_t> slots;         // lists of the kind, in the order they were made
    std::vector<size_t> undecided;     // lists that were empty when looked at: no sample to ask yet
  };
  const KindSlots& kindSlots(TypeKey key, KindProbe probe) const;

  ObjectMap byName_;
  ObjectMap byTag_;
  std::vector<TypeList> byType_;
  std::unordered_map<const TypeInfo*, size_t> typeSlot_;
  mutable std::unordered_map<TypeKey, KindSlots> kinds_;
  std::vector<ObjectList*> deadObjectLists_;
  std::uint64_t nextObjectOrder_ = 0;
  std::uint64_t nextComponentOrder_ = 0;
};

}  // namespace hunt
