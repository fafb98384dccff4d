#pragma once
// A scene object: name, tag, layer, active flag, a transform, components, and a place in the hierarchy.
// Objects are created by scene loads, template instantiation or World::createObject, and removed only
// through World::destroy; nothing frees them by hand.

#include <any>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace hunt {

struct TypeInfo;

// Allocates from a memory resource, or from the heap when there is none: the lists of an object that
// a world made live in that world's pools, beside the objects and components they hold, and making an
// object costs the heap nothing.
template <class T>
struct PoolAllocator {
  using value_type = T;
  std::pmr::memory_resource* memory = nullptr;

  PoolAllocator() = default;
  explicit PoolAllocator(std::pmr::memory_resource* m) : memory(m) {}
  template <class U>
  PoolAllocator(const PoolAllocator<U>& other) : memory(other.memory) {}  // NOLINT: rebinding, as allocators do

  T* allocate(std::size_t n) {
    return static_cast<T*>(memory ? memory->allocate(n * sizeof(T), alignof(T)) : ::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) {
    if (memory)
      memory->deallocate(p, n * sizeof(T), alignof(T));
    else
      ::operator delete(p);
  }
  friend bool operator==(const PoolAllocator& a, const PoolAllocator& b) { return a.memory == b.memory; }
};

class SceneObject final : public EngineObject {
 public:
  using ComponentList = std::vector<ComponentPtr, PoolAllocator<ComponentPtr>>;
  using ChildList = std::vector<SceneObject*, PoolAllocator<SceneObject*>>;

  // `objectMemory` holds its list of children and `componentMemory` its components and their list;
  // null means the ordinary heap.
  explicit SceneObject(std::string name, std::pmr::memory_resource* objectMemory = nullptr,
                       std::pmr::memory_resource* componentMemory = nullptr);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activation reaches the children; components created inactive get onCreate at first activation.
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  SceneObject* parent() const { return parent_; }
  const ChildList& children() const { return children_; }
  // Re-parents; keepWorldPose keeps the world position and rotation, else the local values are kept.
  void setParent(SceneObject* parent, bool keepWorldPose = true);
  SceneObject& root();
  const SceneObject& root() const;
  // The first direct child with that name, active or not.
  SceneObject* child(std::string_view name) const;
  // A path of child names below this object ("Panel/Label"), active or not.
  SceneObject* findPath(std::string_view path) const;
  // "Root/Child/Leaf".
  std::string path() const;

  // Its place in the order the world's objects were made (the order of World::roots() for roots);
  // set when the world takes it in.
  std::uint64_t creationOrder() const { return indexOrder_; }

  // World this object belongs to; nullptr only while a load is still building it.
  World* world() const { return world_; }
  // Set on roots that survive scene loads (World::keepAlive).
  bool keptAlive() const { return root().keptAlive_; }

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    ComponentPtr component = makeComponent<T>(memory_, std::forward<Args>(args)...);
    T& ref = static_cast<T&>(*component);
    attach(std::move(component), typeid(T));
    return ref;
  }
  // Adds a component of a registered type by its type info (what scene loads use).
  Component& addComponent(const TypeInfo& type);

  // The first live component that is a T (T or derived from it).
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (c->alive() && c->is<T>()) return kindCast<T>(c.get());
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (c->alive() && c->is<T>()) out.push_back(kindCast<T>(c.get()));
    return out;
  }
  // Depth first, this object first; includeInactive also searches inactive children.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (SceneObject* c : children_)
      if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  Component* getComponent(const TypeInfo& type) const;
  const ComponentList& components() const { return components_; }
  // Room for this many components and children, so that an object built from data allocates each of
  // its lists once.
  void reserve(size_t components, size_t children) {
    components_.reserve(components);
    children_.reserve(children);
  }

  // Calls the message `name` on every live component of this object whose type receives it; the
  // argument goes to handlers that take one. Returns whether any component received it.
  bool sendMessage(std::string_view name, const std::any& argument = {});
  // The same on this object, then on each ancestor up to the root; no receiver is required.
  bool sendMessageUpwards(std::string_view name, const std::any& argument = {});

 private:
  friend class World;
  friend class ObjectIndex;

  void attach(ComponentPtr component, std::type_index type);
  void attach(ComponentPtr component, const TypeInfo* type);
  void updateActiveInHierarchy(bool parentActive);

  // Sets the parent link of this object and of its transform, which the pose reads walk.
  void linkParent(SceneObject* parent) {
    parent_ = parent;
    transform_.parent_ = parent ? &parent->transform_ : nullptr;
  }

  // What the frame's passes read of an object comes first: the first cache line holds what its
  // components ask of it (its world, whether it is active), the second its pose and parent link (the
  // transform's first bytes), the third what the pose watch reads (its watchers and children). A
  // world's pool hands out objects on line boundaries, so a visit to one object of a large herd
  // fetches those lines and no more.
  World* world_ = nullptr;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool keptAlive_ = false;
  bool destroyRequested_ = false;
  bool registered_ = false;  // known to the world's lists and tag index
  // For a root that a scene load made: that scene's build index and the root's place among the
  // scene's roots, so a checkpoint can build it again; -1 for objects made otherwise.
  int originScene_ = -1;
  int originRoot_ = -1;
  alignas(64) Transform transform_{*this};
  SceneObject* parent_ = nullptr;
  ChildList children_;

  std::string name_;
  std::string tag_ = "Untagged";
  double destroyAt_ = 0;     // scaled time of a requested destruction, valid while destroyRequested_
  std::uint64_t indexOrder_ = 0;  // creation order among the world's objects, set when registered
  ComponentList components_;
  std::pmr::memory_resource* memory_ = nullptr;  // where its components are made; nullptr for the heap
};

// Where a world makes its objects and their components: two pools, so that objects lie beside objects
// in the order they were made (a pass over a large herd then walks its parts' transforms in memory
// order) and components beside components. Null members mean the ordinary heap.
struct ObjectMemory {
  std::pmr::memory_resource* objects = nullptr;
  std::pmr::memory_resource* components = nullptr;
};

struct ObjectDelete {
  std::pmr::memory_resource* memory = nullptr;
  void operator()(SceneObject* o) const;
};
using ObjectPtr = std::unique_ptr<SceneObject, ObjectDelete>;
ObjectPtr makeObject(ObjectMemory memory, std::string name);

template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}

}  // namespace hunt
