#pragma once
// How a field's value is read from data (a scene file, a template, a script's `set`) and written as
// text (a script's `print`). One codec per field type; a field of a type without a codec does not
// compile, so every editor-settable field is loadable.

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/data_value.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math.h"

namespace hunt {

// Turns object paths of the data being loaded into objects.
class Registry;

class RefResolver {
 public:
  virtual ~RefResolver() = default;
  virtual SceneObject* resolveObject(std::string_view path) const = 0;
  // For values that name commands or types; nullptr where none is at hand.
  virtual const Registry* registry() const { return nullptr; }
};

// Text forms shared by codecs and the runner.
std::string formatNumber(double value);
std::string formatNumber(float value);  // shortest text that reads back as the same float
std::string formatBool(bool value);  // "True" / "False", as the game writes switches
std::string formatVec3(Vec3 v);      // "(x, y, z)"

namespace codec_detail {
bool readNumbers(const DataValue& v, float* out, size_t count, std::string& error, const char* what);
bool readNumber(const DataValue& v, double& out, std::string& error);  // finite numbers only
bool fitsFloat(double d);  // finite and within a float's range, so the narrowing keeps it finite
}  // namespace codec_detail

template <class T>
struct FieldCodec;

// Whether decoding a value into a field of type F replaces the whole field, whatever it held: then a
// value decoded once may be copied into every object built from the same data. Types whose decoding
// keeps part of what the field holds (a labelled reference keeps its label) or that name objects
// stay false and are decoded per object.
template <class F>
inline constexpr bool kDecodedWhole = std::is_arithmetic_v<F> || std::is_enum_v<F>;
template <>
inline constexpr bool kDecodedWhole<std::string> = true;
template <>
inline constexpr bool kDecodedWhole<Vec2> = true;
template <>
inline constexpr bool kDecodedWhole<Vec3> = true;
template <>
inline constexpr bool kDecodedWhole<Quat> = true;
template <>
inline constexpr bool kDecodedWhole<Rect> = true;
template <>
inline constexpr bool kDecodedWhole<Color> = true;
template <class T>
inline constexpr bool kDecodedWhole<std::vector<T>> = kDecodedWhole<T>;

template <>
struct FieldCodec<bool> {
  static const char* kind() { return "true or false"; }
  static bool decode(const DataValue& v, bool& out, const RefResolver&, std::string& error) {
    if (const bool* b = v.asBool()) return out = *b, true;
    error = std::string("expected true or false, found ") + v.kindName();
    return false;
  }
  static std::string encode(bool v) { return formatBool(v); }
};

template <>
struct FieldCodec<int> {
  static const char* kind() { return "whole number"; }
  static bool decode(const DataValue& v, int& out, const RefResolver&, std::string& error) {
    double d = 0;
    if (!codec_detail::readNumber(v, d, error)) return false;
    if (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0) {
      error = "expected a whole number, found " + formatNumber(d);
      return false;
    }
    out = static_cast<int>(d);
    return true;
  }
  static std::string encode(int v) { return std::to_string(v); }
};

template <>
struct FieldCodec<float> {
  static const char* kind() { return "number"; }
  static bool decode(const DataValue& v, float& out, const RefResolver&, std::string& error) {
    double d = 0;
    if (!codec_detail::readNumber(v, d, error)) return false;
    if (!codec_detail::fitsFloat(d)) {
      error = "expected a number within the range of a float, found " + formatNumber(d);
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }
  static std::string encode(float v) { return formatNumber(v); }
};

template <>
struct FieldCodec<double> {
  static const char* kind() { return "number"; }
  static bool decode(const DataValue& v, double& out, const RefResolver&, std::string& error) {
    return codec_detail::readNumber(v, out, error);
  }
  static std::string encode(double v) { return formatNumber(v); }
};

template <>
struct FieldCodec<std::string> {
  static const char* kind() { return "text"; }
  static bool decode(const DataValue& v, std::string& out, const RefResolver&, std::string& error) {
    if (const std::string* s = v.asString()) return out = *s, true;
    error = std::string("expected text, found ") + v.kindName();
    return false;
  }
  static std::string encode(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vec2> {
  static const char* kind() { return "list of 2 numbers"; }
  static bool decode(const DataValue& v, Vec2& out, const RefResolver&, std::string& error) {
    float n[2];
    if (!codec_detail::readNumbers(v, n, 2, error, kind())) return false;
    out = {n[0], n[1]};
    return true;
  }
  static std::string encode(Vec2 v) { return "(" + formatNumber(v.x) + ", " + formatNumber(v.y) + ")"; }
};

template <>
struct FieldCodec<Vec3> {
  static const char* kind() { return "list of 3 numbers"; }
  static bool decode(const DataValue& v, Vec3& out, const RefResolver&, std::string& error) {
    float n[3];
    if (!codec_detail::readNumbers(v, n, 3, error, kind())) return false;
    out = {n[0], n[1], n[2]};
    return true;
  }
  static std::string encode(Vec3 v) { return formatVec3(v); }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
  static const char* kind() { return "list of 3 angles"; }
  static bool decode(const DataValue& v, Quat& out, const RefResolver& r, std::string& error) {
    Vec3 e;
    if (!FieldCodec<Vec3>::decode(v, e, r, error)) return false;
    out = Quat::euler(e);
    return true;
  }
  static std::string encode(Quat q) { return formatVec3(q.eulerAngles()); }
};

template <>
struct FieldCodec<Rect> {
  static const char* kind() { return "list of 4 numbers (x, y, width, height)"; }
  static bool decode(const DataValue& v, Rect& out, const RefResolver&, std::string& error) {
    float n[4];
    if (!codec_detail::readNumbers(v, n, 4, error, "list of 4 numbers")) return false;
    out = {n[0], n[1], n[2], n[3]};
    return true;
  }
  static std::string encode(Rect r) {
    return "(" + formatNumber(r.x) + ", " + formatNumber(r.y) + ", " + formatNumber(r.width) + ", " +
           formatNumber(r.height) + ")";
  }
};

template <>
struct FieldCodec<Color> {
  static const char* kind() { return "list of 4 numbers (r, g, b, a)"; }
  static bool decode(const DataValue& v, Color& out, const RefResolver&, std::string& error) {
    float n[4];
    if (!codec_detail::readNumbers(v, n, 4, error, "list of 4 numbers")) return false;
    out = {n[0], n[1], n[2], n[3]};
    return true;
  }
  static std::string encode(Color c) {
    return "(" + formatNumber(c.r) + ", " + formatNumber(c.g) + ", " + formatNumber(c.b) + ", " +
           formatNumber(c.a) + ")";
  }
};

namespace codec_detail {
bool resolvePath(const DataValue& v, const RefResolver& r, SceneObject*& out, std::string& error);
std::string pathText(const SceneObject* o);
}  // namespace codec_detail

// An object reference: the object's path from the scene root (or the template root), or null.
template <>
struct FieldCodec<Ref<SceneObject>> {
  static const char* kind() { return "object path or null"; }
  static bool decode(const DataValue& v, Ref<SceneObject>& out, const RefResolver& r, std::string& error) {
    SceneObject* o = nullptr;
    if (!codec_detail::resolvePath(v, r, o, error)) return false;
    out = o;
    return true;
  }
  static std::string encode(const Ref<SceneObject>& v) { return codec_detail::pathText(v.get()); }
};

// A component reference names the object that carries the component.
template <class T>
  requires std::derived_from<T, Component>
struct FieldCodec<Ref<T>> {
  static const char* kind() { return "object path or null"; }
  static bool decode(const DataValue& v, Ref<T>& out, const RefResolver& r, std::string& error) {
    SceneObject* o = nullptr;
    if (!codec_detail::resolvePath(v, r, o, error)) return false;
    if (!o) return out = nullptr, true;
    T* component = o->getComponent<T>();
    if (!component) {
      error = "object " + o->path() + " has no component of the type this field needs";
      return false;
    }
    out = component;
    return true;
  }
  static std::string encode(const Ref<T>& v) {
    return codec_detail::pathText(v.get() ? &v.get()->object() : nullptr);
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static const char* kind() { return "list"; }
  static bool decode(const DataValue& v, std::vector<T>& out, const RefResolver& r, std::string& error) {
    const DataValue::Array* a = v.asArray();
    if (!a) {
      error = std::string("expected a list, found ") + v.kindName();
      return false;
    }
    std::vector<T> items(a->size());
    for (size_t i = 0; i < a->size(); ++i) {
      if (!FieldCodec<T>::decode((*a)[i], items[i], r, error)) {
        error = "item " + std::to_string(i) + ": " + error;
        return false;
      }
    }
    out = std::move(items);
    return true;
  }
  static std::string encode(const std::vector<T>& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + FieldCodec<T>::encode(v[i]);
    return s + "]";
  }
};

}  // namespace hunt
