/*
 * Keeps lists of a scene's objects by name and by tag, and of components by type, so lookups need
 * not walk the scene. The lists stay in creation order, which makes the first match the
 * earliest-made one. Deaths only mark lists; lookups skip the dead until sweep erases them.
 * Lookups by kind span several type lists and remember in `kinds_` which ones belong.
 */
#include "engine/core/object_index.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace hunt {

// ================================================================================================
// Keeping it current
// ================================================================================================

void ObjectIndex::add(SceneObject& object) {
  // Numbers only grow, so push_back keeps the lists sorted, as the search in insertInOrder
  // requires. Components already attached are entered here; one attached later needs its own
  // addComponent call.
  object.indexOrder_ = nextObjectOrder_++;
  byName_[object.name()].objects.push_back(&object);
  byTag_[object.tag()].objects.push_back(&object);
  for (const ComponentPtr& c : object.components()) addComponent(*c);
}

void ObjectIndex::addComponent(Component& component) {
  // One counter serves all types, so entries of different lists can be compared by age.
  typeList(component.type()).components.push_back({nextComponentOrder_++, &component});
}

// A renamed or retagged object takes its place by creation order, as the scene walk would see it.
void ObjectIndex::insertInOrder(ObjectList& list, SceneObject& object) {
  // Finds the first object with a higher number: among 1, 4 and 7, an object numbered 5 goes in
  // before 7.
  auto at = std::upper_bound(list.objects.begin(), list.objects.end(), object.indexOrder_,
                             [](std::uint64_t order, const SceneObject* o) { return order < o->indexOrder_; });
  list.objects.insert(at, &object);
}

void ObjectIndex::remove(ObjectMap& map, std::string_view key, SceneObject& object) {
  // An emptied list stays in the map, because `deadObjectLists_` may hold its address.
  if (auto it = map.find(key); it != map.end()) std::erase(it->second.objects, &object);
}

// Call it after the name has changed: the object gives the new key, `oldName` the list to leave.
void ObjectIndex::renamed(SceneObject& object, std::string_view oldName) {
  remove(byName_, oldName, object);
  insertInOrder(byName_[object.name()], object);
}

void ObjectIndex::retagged(SceneObject& object, std::string_view oldTag) {
  remove(byTag_, oldTag, object);
  insertInOrder(byTag_[object.tag()], object);
}

void ObjectIndex::markDead(ObjectMap& map, std::string_view key) {
  auto it = map.find(key);
  // The flag keeps a list from being queued twice when several of its objects die before the next
  // sweep.
  if (it == map.end() || it->second.hasDead) return;
  it->second.hasDead = true;
  deadObjectLists_.push_back(&it->second);
}

void ObjectIndex::died(SceneObject& object) {
  markDead(byName_, object.name());
  markDead(byTag_, object.tag());
  for (const ComponentPtr& c : object.components()) componentDied(*c);
}

void ObjectIndex::componentDied(Component& component) {
  if (auto it = typeSlot_.find(component.type()); it != typeSlot_.end()) byType_[it->second].hasDead = true;
}

// Asks the stored pointers whether they are alive, so dead objects and components must stay in
// memory until this has run. Emptied type lists are kept, since slots are positions in `byType_`.
void ObjectIndex::sweep() {
  for (ObjectList* list : deadObjectLists_) {
    std::erase_if(list->objects, [](const SceneObject* o) { return !o->alive(); });
    list->hasDead = false;
  }
  deadObjectLists_.clear();
  for (TypeList& list : byType_) {
    if (!list.hasDead) continue;
    std::erase_if(list.components, [](const ComponentEntry& e) { return !e.component->alive(); });
    list.hasDead = false;
  }
}

// `kinds_` holds positions in `byType_` and `deadObjectLists_` holds addresses of lists, so they
// must be emptied together with what they refer to. The order counters run on.
void ObjectIndex::clear() {
  byName_.clear();
  byTag_.clear();
  byType_.clear();
  typeSlot_.clear();
  kinds_.clear();
  deadObjectLists_.clear();
}

ObjectIndex::TypeList& ObjectIndex::typeList(const TypeInfo* type) {
  // The slot offered is the position the new list is about to take: with two lists present, a
  // third type gets slot 2. A null type is a key like any other, so components without a type
  // share one list.
  auto [it, added] = typeSlot_.try_emplace(type, byType_.size());
  if (added) byType_.push_back(TypeList{type, {}, false});
  return byType_[it->second];
}

// ================================================================================================
// Lookups
// ================================================================================================

const ObjectIndex::ObjectList* ObjectIndex::find(const ObjectMap& map, std::string_view key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

SceneObject* ObjectIndex::firstNamed(std::string_view name, bool includeInactive) const {
  if (const ObjectList* list = find(byName_, name))
    for (SceneObject* o : list->objects)
      if (o->alive() && (includeInactive || o->activeInHierarchy())) return o;
  return nullptr;
}

std::vector<SceneObject*> ObjectIndex::allNamed(std::string_view name) const {
  std::vector<SceneObject*> out;
  if (const ObjectList* list = find(byName_, name))
    for (SceneObject* o : list->objects)
      if (o->alive() && o->activeInHierarchy()) out.push_back(o);
  return out;
}

SceneObject* ObjectIndex::firstRootPath(std::string_view rootName, std::string_view rest) const {
  // Several roots may share a name, so a root without the rest of the path does not end the
  // search. Inactive roots count here, unlike in the tag lookups.
  if (const ObjectList* list = find(byName_, rootName))
    for (SceneObject* o : list->objects)
      if (o->alive() && !o->parent())
        if (SceneObject* found = o->findPath(rest)) return found;
  return nullptr;
}

SceneObject* ObjectIndex::firstTagged(std::string_view tag) const {
  if (const ObjectList* list = find(byTag_, tag))
    for (SceneObject* o : list->objects)
      if (o->alive() && o->activeInHierarchy()) return o;
  return nullptr;
}

std::vector<SceneObject*> ObjectIndex::allTagged(std::string_view tag) const {
  std::vector<SceneObject*> out;
  allTagged(tag, out);
  return out;
}

void ObjectIndex::allTagged(std::string_view tag, std::vector<SceneObject*>& out) const {
  // Empties the caller's vector first, so one buffer can serve many calls.
  out.clear();
  if (const ObjectList* list = find(byTag_, tag))
    for (SceneObject* o : list->objects)
      if (o->alive() && o->activeInHierarchy()) out.push_back(o);
}

int ObjectIndex::countTagged(std::string_view tag) const {
  int n = 0;
  if (const ObjectList* list = find(byTag_, tag))
    for (SceneObject* o : list->objects)
      if (o->alive() && o->activeInHierarchy()) ++n;
  return n;
}

namespace {
// An inactive parent hides a component too; the component's own enabled flag plays no part.
bool findable(const Component& c) { return c.alive() && c.object().activeInHierarchy(); }
}  // namespace

Component* ObjectIndex::firstOfType(const TypeInfo& type) const {
  // Looks in the list of exactly this type; firstOfKind covers several.
  auto slot = typeSlot_.find(&type);
  if (slot == typeSlot_.end()) return nullptr;
  for (const ComponentEntry& e : byType_[slot->second].components)
    if (findable(*e.component)) return e.component;
  return nullptr;
}

// A list of components of types never registered is asked component by component; every other list
// asks its first component once whether its type is the kind.
const ObjectIndex::KindSlots& ObjectIndex::kindSlots(TypeKey key, KindProbe probe) const {
  KindSlots& kind = kinds_[key];
  // Returns whether the slot is settled. An empty list of a known type has no component to ask, so
  // it waits in `undecided` for a later call. The sorted insert keeps `slots` ascending even when
  // slot 1 is settled after slot 4.
  auto decide = [&](size_t slot) {
    const TypeList& list = byType_[slot];
    if (list.type && list.components.empty()) return false;
    if (!list.type || list.components.front().component->isKind(key, probe)) {
      kind.slots.insert(std::upper_bound(kind.slots.begin(), kind.slots.end(), slot), slot);
    }
    return true;
  };
  std::erase_if(kind.undecided, decide);
  // Asks only about lists added since the last call for this kind: with `typesSeen` at 3 and five
  // lists, slots 3 and 4.
  for (; kind.typesSeen < byType_.size(); ++kind.typesSeen)
    if (!decide(kind.typesSeen)) kind.undecided.push_back(kind.typesSeen);
  return kind;
}

// Of the lists of the kind, the earliest-made findable component wins, so the answer is the one a walk
// in creation order would give.
Component* ObjectIndex::firstOfKind(TypeKey key, KindProbe probe) const {
  const ComponentEntry* best = nullptr;
  for (size_t slot : kindSlots(key, probe).slots) {
    const TypeList& list = byType_[slot];
    for (const ComponentEntry& e : list.components) {
      // Entries are in ascending order, so nothing further on can beat `best`. With `best` at 12,
      // a list of 5 (inactive), 9 and 15 yields 9.
      if (best && e.order > best->order) break;
      if (findable(*e.component) && (list.type || probe(*e.component))) {
        best = &e;
        break;
      }
    }
  }
  return best ? best->component : nullptr;
}

std::vector<Component*> ObjectIndex::allOfKind(TypeKey key, KindProbe probe) const {
  const std::vector<size_t>& slots = kindSlots(key, probe).slots;
  std::vector<Component*> out;
  if (slots.size() == 1) {  // one type: its list is in creation order already
    const TypeList& list = byType_[slots.front()];
    for (const ComponentEntry& e : list.components)
      if (findable(*e.component) && (list.type || probe(*e.component))) out.push_back(e.component);
    return out;
  }
  std::vector<const ComponentEntry*> found;
  for (size_t slot : slots) {
    const TypeList& list = byType_[slot];
    for (const ComponentEntry& e : list.components)
      if (findable(*e.component) && (list.type || probe(*e.component))) found.push_back(&e);
  }
  // Order numbers are unique, so the sort needs no tie-break.
  std::sort(found.begin(), found.end(), [](const ComponentEntry* a, const ComponentEntry* b) { return a->order < b->order; });
  out.reserve(found.size());
  for (const ComponentEntry* e : found) out.push_back(e->component);
  return out;
}

}  // namespace hunt
