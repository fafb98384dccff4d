/*
 * Converts JSON and script-line text into DataValue trees, and holds the number formatting and
 * decoding helpers that the field codecs share. Script text goes through readJson first, and what
 * it builds is copied by fromJson; text that does not parse stays plain text. The decoding helpers
 * return false with a message in `error` and leave it to the caller to say which field failed.
 */
#include "engine/core/data_value.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/diagnostics.h"
#include "engine/core/field_codec.h"
#include "engine/core/json_reader.h"
#include "engine/core/json_value.h"
#include "engine/core/shortest_number.h"

namespace hunt {

const char* DataValue::kindName() const {
  // The cases follow the order of the variant's alternatives, so the two must change together.
  switch (value.index()) {
    case 0: return "null";
    case 1: return "true/false";
    case 2: return "a number";
    case 3: return "text";
    case 4: return "a list";
    default: return "an object";
  }
}

DataValue parseScriptValue(std::string_view text) {
  // JSON knows only the lowercase words, so without these two lines "True" would end up as text.
  if (text == "True") return {true};
  if (text == "False") return {false};
  nlohmann::json j;
  JsonFailure failure;
  if (readJson(text, kMaxValueDepth, j, failure)) return fromJson(j);
  return {std::string(text)};
}

std::optional<std::string> scriptValueProblem(std::string_view text) {
  nlohmann::json j;
  JsonFailure failure;
  // Other failures are no problem here, as parseScriptValue takes such input as text. Sixteen
  // nested lists pass; a seventeenth is refused.
  if (readJson(text, kMaxValueDepth, j, failure) || !failure.tooDeep) return std::nullopt;
  return "the value is nested more than " + std::to_string(kMaxValueDepth) + " deep";
}

// Recurses once per level, so the depth of `j` must already be bounded, as parseScriptValue does
// through readJson.
DataValue fromJson(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::boolean: return {j.get<bool>()};
    // Every number becomes a double, so whole numbers beyond 2^53 may be rounded.
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return {j.get<double>()};
    case nlohmann::json::value_t::string: return {j.get<std::string>()};
    case nlohmann::json::value_t::array: {
      DataValue::Array a;
      for (const auto& item : j) a.push_back(fromJson(item));
      return {std::move(a)};
    }
    case nlohmann::json::value_t::object: {
      DataValue::Object o;
      for (const auto& [k, v] : j.items()) o.push_back({k, fromJson(v)});
      return {std::move(o)};
    }
    default: return {};
  }
}

std::string formatNumber(double value) {
  if (std::isnan(value)) return "NaN";
  return shortestNumber(value);
}

// Kept apart from the double overload: 0.1f widened to double is 0.10000000149011612, which would
// print in full.
std::string formatNumber(float value) {
  if (std::isnan(value)) return "NaN";
  return shortestNumber(value);
}

std::string formatBool(bool value) { return value ? "True" : "False"; }

std::string formatVec3(Vec3 v) {
  return "(" + formatNumber(v.x) + ", " + formatNumber(v.y) + ", " + formatNumber(v.z) + ")";
}

namespace codec_detail {

// Infinity fails the comparison, and so does NaN, as it compares false with everything.
bool fitsFloat(double d) { return std::fabs(d) <= FLT_MAX; }

bool readNumber(const DataValue& v, double& out, std::string& error) {
  if (const double* d = v.asNumber()) {
    if (std::isfinite(*d)) return out = *d, true;
    error = "expected a finite number, found " + formatNumber(*d);
    return false;
  }
  error = std::string("expected a number, found ") + v.kindName();
  return false;
}

bool readNumbers(const DataValue& v, float* out, size_t count, std::string& error, const char* what) {
  const DataValue::Array* a = v.asArray();
  if (!a || a->size() != count) {
    error = std::string("expected a ") + what + ", found " +
            (a ? "a list of " + std::to_string(a->size()) : std::string(v.kindName()));
    return false;
  }
  // Items are written as they pass, so [1, "x", 3] fails at item 1 with out[0] already set;
  // callers decode into a scratch array.
  for (size_t i = 0; i < count; ++i) {
    const double* d = (*a)[i].asNumber();
    if (!d) {
      error = std::string("expected a ") + what + ", item " + std::to_string(i) + " is " + (*a)[i].kindName();
      return false;
    }
    if (!fitsFloat(*d)) {
      error = std::string("expected a ") + what + ", item " + std::to_string(i) + " (" + formatNumber(*d) +
              ") is beyond the range of a float";
      return false;
    }
    out[i] = static_cast<float>(*d);
  }
  return true;
}

bool resolvePath(const DataValue& v, const RefResolver& r, SceneObject*& out, std::string& error) {
  if (v.isNull()) return out = nullptr, true;
  const std::string* path = v.asString();
  if (!path) {
    error = std::string("expected an object path or null, found ") + v.kindName();
    return false;
  }
  // An empty path means no object, just as null does; only a path that finds nothing is an error.
  if (path->empty()) return out = nullptr, true;
  out = r.resolveObject(*path);
  if (!out) {
    error = "no object at path \"" + shownValue(*path) + "\"";
    return false;
  }
  return true;
}

std::string pathText(const SceneObject* o) { return o ? o->path() : std::string("null"); }

}  // namespace codec_detail

}  // namespace hunt
