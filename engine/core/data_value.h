#pragma once
// A parsed value from a data file or a script: what field codecs read. Keeping the JSON library out of
// this header keeps it out of every component's translation unit.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace hunt {

struct DataMember;

struct DataValue {
  using Array = std::vector<DataValue>;
  // A member is a struct of its own rather than a std::pair: a pair needs its parts complete where it is
  // named, and DataValue is not complete inside its own definition.
  using Object = std::vector<DataMember>;
  std::variant<std::monostate, bool, double, std::string, Array, Object> value;

  bool isNull() const { return std::holds_alternative<std::monostate>(value); }
  const bool* asBool() const { return std::get_if<bool>(&value); }
  const double* asNumber() const { return std::get_if<double>(&value); }
  const std::string* asString() const { return std::get_if<std::string>(&value); }
  const Array* asArray() const { return std::get_if<Array>(&value); }
  const Object* asObject() const { return std::get_if<Object>(&value); }
  const DataValue* member(std::string_view key) const;
  // "number", "text", "list", ... for messages.
  const char* kindName() const;
};

struct DataMember {
  std::string first;  // the key
  DataValue second;
};

inline const DataValue* DataValue::member(std::string_view key) const {
  if (const Object* o = asObject())
    for (const auto& [k, v] : *o)
      if (k == key) return &v;
  return nullptr;
}

// Field values (lists of lists...) nest at most this deep, in data files and on script lines.
inline constexpr std::size_t kMaxValueDepth = 16;

// Reads a value typed on a script line: JSON when it parses as JSON ("1.5", "[1,2,3]", "true",
// "\"a b\""), True/False as booleans, and anything else as plain text.
// JSON nested deeper than kMaxValueDepth is taken as text; scriptValueProblem says so first.
DataValue parseScriptValue(std::string_view text);
// Why a value typed on a script line cannot be a field value, if it cannot.
std::optional<std::string> scriptValueProblem(std::string_view text);

}  // namespace hunt
