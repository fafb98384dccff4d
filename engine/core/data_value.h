#pragma once
// A parsed value from a data file or a script: what field codecs read. Keeping the JSON library out of
// this header keeps it out of every component's translation unit.

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace hunt {

struct DataValue {
  using Array = std::vector<DataValue>;
  using Object = std::vector<std::pair<std::string, DataValue>>;
  std::variant<std::monostate, bool, double, std::string, Array, Object> value;

  bool isNull() const { return std::holds_alternative<std::monostate>(value); }
  const bool* asBool() const { return std::get_if<bool>(&value); }
  const double* asNumber() const { return std::get_if<double>(&value); }
  const std::string* asString() const { return std::get_if<std::string>(&value); }
  const Array* asArray() const { return std::get_if<Array>(&value); }
  const Object* asObject() const { return std::get_if<Object>(&value); }
  const DataValue* member(std::string_view key) const {
    if (const Object* o = asObject())
      for (const auto& [k, v] : *o)
        if (k == key) return &v;
    return nullptr;
  }
  // "number", "text", "list", ... for messages.
  const char* kindName() const;
};

// Reads a value typed on a script line: JSON when it parses as JSON ("1.5", "[1,2,3]", "true",
// "\"a b\""), True/False as booleans, and anything else as plain text.
DataValue parseScriptValue(std::string_view text);

}  // namespace hunt
