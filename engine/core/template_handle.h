#pragma once
// A loaded object template, as a component holds it after World::loadTemplate.

#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/object_data.h"

namespace hunt {

struct TemplateHandle {
  std::string name;
  const ObjectData* data = nullptr;
  explicit operator bool() const { return data != nullptr; }
};

// Templates are loaded by the game at run time; data may only leave such a field empty.
template <>
struct FieldCodec<TemplateHandle> {
  static const char* kind() { return "null (templates are loaded by name at run time)"; }
  static bool decode(const DataValue& v, TemplateHandle& out, const RefResolver&, std::string& error) {
    if (v.isNull()) return out = {}, true;
    error = std::string("expected ") + kind();
    return false;
  }
  static std::string encode(const TemplateHandle& t) { return t.data ? t.name : std::string("null"); }
};

}  // namespace hunt
