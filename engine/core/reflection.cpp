/*
 * Answers name and type lookups for the registry. Types are found through two maps, while members
 * and statics are scanned in order, and a miss gives nullptr. Each TypeInfo sits on the heap, so
 * pointers to it survive later registrations.
 */
#include "engine/core/reflection.h"

namespace hunt {

namespace {
template <class T>
const T* findNamed(const std::vector<T>& items, std::string_view name) {
  // With duplicate names the first one added wins; the pointer holds only until the vector grows.
  for (const T& item : items)
    if (item.name == name) return &item;
  return nullptr;
}
}  // namespace

const FieldInfo* TypeInfo::field(std::string_view n) const { return findNamed(fields, n); }
const CommandInfo* TypeInfo::command(std::string_view n) const { return findNamed(commands, n); }
const MessageInfo* TypeInfo::message(std::string_view n) const { return findNamed(messages, n); }

bool TypeInfo::isKind(TypeKey kind, KindProbe probe, const Component& sample) const {
  if (kind == key) return true;
  // A no is stored as well as a yes, so an unrelated kind is not probed again.
  for (const auto& [k, is] : kinds_)
    if (k == kind) return is;
  const bool is = probe(sample);
  kinds_.emplace_back(kind, is);
  return is;
}

void Registry::insert(std::unique_ptr<TypeInfo> info) {
  // Checked before anything is stored, so this throw leaves the registry unchanged.
  if (const TypeInfo* taken = find(info->name))
    throw RegistryError("component type \"" + info->name + "\" registered twice" +
                        (taken->type == info->type ? "" : ", for two different classes") +
                        "; a scene name must mean one type");
  byName_[info->name] = info.get();
  // One class registered under two names keeps both names, but `of` then gives the later one.
  byType_[info->type] = info.get();
  types_.push_back(std::move(info));
}

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::of(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const StaticFieldInfo* Registry::findStatic(std::string_view typeName, std::string_view field) const {
  for (const StaticFieldInfo& s : statics_)
    if (s.typeName == typeName && s.name == field) return &s;
  return nullptr;
}

bool Registry::knowsTypeName(std::string_view typeName) const {
  if (find(typeName)) return true;
  for (const StaticFieldInfo& s : statics_)
    if (s.typeName == typeName) return true;
  return false;
}

}  // namespace hunt
