/*
 * Keeps an object's place in the scene tree and passes its changes on to whatever depends on them.
 * Renaming, retagging, attaching a component and becoming active are reported to the world only
 * once the object is registered with it; before that they just change the object's own fields. The
 * effective active flag is stored rather than computed on reading, so setActive and setParent both
 * push it down the subtree after their change. Messages go to one object's components, or climb
 * the parent links from object to object.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace hunt {

SceneObject::SceneObject(std::string name, std::pmr::memory_resource* objectMemory,
                         std::pmr::memory_resource* componentMemory)
    : children_(PoolAllocator<SceneObject*>(objectMemory)),
      name_(std::move(name)),
      components_(PoolAllocator<ComponentPtr>(componentMemory)),
      memory_(componentMemory) {}

SceneObject::~SceneObject() = default;

void SceneObject::setName(std::string name) {
  if (name == name_) return;
  // The world is called after the new name is in place and gets the old one as an argument, as it
  // can no longer read it from the object. setTag works the same way.
  std::string old = std::exchange(name_, std::move(name));
  if (registered_ && world_) world_->nameChanged(*this, old);
}

void SceneObject::setTag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::exchange(tag_, std::move(tag));
  if (registered_ && world_) world_->tagChanged(*this, old);
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (world_) ++world_->treeVersion_;
  // Only a change from inactive to active in the hierarchy counts as an activation. Setting the
  // flag on a child of an inactive parent changes activeSelf_ but leaves activeInHierarchy_ false,
  // so objectActivated is not called until an ancestor's change reaches this subtree.
  bool wasActive = activeInHierarchy_;
  updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
  if (!wasActive && activeInHierarchy_ && registered_ && world_) world_->objectActivated(*this);
}

void SceneObject::updateActiveInHierarchy(bool parentActive) {
  // The object's own result has to be stored before the recursion, because the children receive it
  // as their parentActive. An inactive object thus turns its whole subtree off, while each child's
  // activeSelf_ stays as it was.
  activeInHierarchy_ = parentActive && activeSelf_;
  for (auto& c : components_) c->refreshHookFlag();
  for (SceneObject* c : children_) c->updateActiveInHierarchy(activeInHierarchy_);
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == parent_ || parent == this) return;
  // Walks up from the new parent; meeting this object there means the parent lies in its own
  // subtree. A null parent skips the walk and makes the object a root.
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  if (world_) ++world_->treeVersion_;
  // The world pose must be read while the old parent chain is still linked. With unrotated,
  // unscaled parents, a child at local x 2 under a parent at x 10 reads 12; under a new parent at
  // x 4 it is written back as local 8.
  Vec3 position = transform_.position();
  Quat rotation = transform_.rotation();
  // The caches watching this subtree's poses now count on the new chain instead of the old.
  const auto carried = static_cast<std::int32_t>(transform_.watchers_);
  // The count is taken off while the links still lead to the old ancestors and added again after
  // relinking, so the order around linkParent matters.
  if (carried) transform_.addWatchersAbove(-carried);
  if (parent_) std::erase(parent_->children_, this);
  linkParent(parent);
  if (parent_) parent_->children_.push_back(this);
  if (carried) transform_.addWatchersAbove(carried);
  transform_.hierarchyChanged();
  if (keepWorldPose) {
    transform_.setPosition(position);
    transform_.setRotation(rotation);
  }
  bool wasActive = activeInHierarchy_;
  updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
  if (!wasActive && activeInHierarchy_ && registered_ && world_) world_->objectActivated(*this);
}

ObjectPtr makeObject(ObjectMemory memory, std::string name) {
  ObjectPtr made;
  if (!memory.objects) {
    made = ObjectPtr(new SceneObject(std::move(name), nullptr, memory.components), ObjectDelete{});
  } else {
    void* place = memory.objects->allocate(sizeof(SceneObject), alignof(SceneObject));
    try {
      // The constructor can throw after the storage was taken, and no ObjectPtr owns it yet, so
      // the catch block has to hand it back. The deleter carries the same resource, since the
      // memory must return where it came from.
      made = ObjectPtr(new (place) SceneObject(std::move(name), memory.objects, memory.components),
                       ObjectDelete{memory.objects});
    } catch (...) {
      memory.objects->deallocate(place, sizeof(SceneObject), alignof(SceneObject));
      throw;
    }
  }
  return made;
}

void ObjectDelete::operator()(SceneObject* o) const {
  if (!memory) {
    delete o;
    return;
  }
  o->~SceneObject();
  memory->deallocate(o, sizeof(SceneObject), alignof(SceneObject));
}

SceneObject& SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

const SceneObject& SceneObject::root() const {
  const SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

// Children that are no longer alive may still be listed; skipping them lets a live child of the
// same name further on be found.
SceneObject* SceneObject::child(std::string_view name) const {
  for (SceneObject* c : children_)
    if (c->alive() && c->name_ == name) return c;
  return nullptr;
}

// Takes one name per pass: "Panel/Label" looks up "Panel" here, then "Label" below it. A missing
// step ends the loop with null, and an empty path gives this object itself.
SceneObject* SceneObject::findPath(std::string_view path) const {
  const SceneObject* o = this;
  while (!path.empty() && o) {
    size_t slash = path.find('/');
    o = o->child(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(o);
}

std::string SceneObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component& SceneObject::addComponent(const TypeInfo& type) {
  ComponentPtr component = type.create(memory_);
  Component& ref = *component;
  attach(std::move(component), &type);
  return ref;
}

// Compares type infos by address, so it matches the exact type only, unlike the template
// getComponent, which also accepts derived types.
Component* SceneObject::getComponent(const TypeInfo& type) const {
  for (const auto& c : components_)
    if (c->alive() && c->type_ == &type) return c.get();
  return nullptr;
}

void SceneObject::attach(ComponentPtr component, std::type_index type) {
  // Without a world there is no registry to ask, so the component gets a null type; sendMessage
  // passes over such components.
  attach(std::move(component), world_ ? world_->registry().of(type) : nullptr);
}

void SceneObject::attach(ComponentPtr component, const TypeInfo* type) {
  component->object_ = this;
  component->type_ = type;
  components_.push_back(std::move(component));
  if (registered_ && world_) world_->componentAttached(*components_.back());
}

bool SceneObject::sendMessageUpwards(std::string_view name, const std::any& argument) {
  bool received = false;
  // Each step re-reads its parent through a handle: a receiver may destroy the object it sits on.
  Ref<SceneObject> at = this;
  while (SceneObject* o = at.get()) {
    Ref<SceneObject> up = o->parent_;
    // The call stands left of the || so that an object is still sent the message when one below it
    // has already received it.
    received = o->sendMessage(name, argument) || received;
    at = up;
  }
  return received;
}

bool SceneObject::sendMessage(std::string_view name, const std::any& argument) {
  bool received = false;
  if (!activeInHierarchy_ || !alive()) return false;
  // Index loop: a handler may add components to this object.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->alive() || !c->type_) continue;
    if (const MessageInfo* m = c->type_->message(name)) {
      // Having a handler counts as receiving, even when the argument turns out to be of the wrong
      // type and delivery fails.
      received = true;
      if (!m->deliver(*c, argument) && world_)
        world_->diagnoseOnce(c->type_->name + "|msg|" + std::string(name),
                             c->type_->name + " on " + path() + ": message " + std::string(name) +
                                 " sent with an argument of another type; ignored");
    }
  }
  return received;
}

}  // namespace hunt
