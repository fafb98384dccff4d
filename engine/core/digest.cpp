/*
 * Folds a world's state, or plain bytes, into one 64-bit hash. Each value is mixed into the
 * running hash, so the order of the calls is part of the result: reordering, adding or dropping
 * one changes the digests. Both world digests walk the roots through hashObject, which goes down
 * the tree, parents before children.
 */
#include "engine/core/digest.h"

#include <cstring>
#include <variant>

#include "engine/core/world.h"

namespace hunt {

namespace {

// FNV-1a, 64 bits: fast, stable across builds and platforms, and enough to tell runs apart.
class Hasher {
 public:
  explicit Hasher(std::uint64_t start = 0xcbf29ce484222325ULL) : h_(start) {}
  void bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h_ = (h_ ^ p[i]) * 0x100000001b3ULL;
  }
  // Text with its length, so "ab" + "c" and "a" + "bc" differ.
  void text(std::string_view s) {
    // Widened to 64 bits so the length takes eight bytes whatever the size of size_t.
    number(static_cast<std::uint64_t>(s.size()));
    bytes(s.data(), s.size());
  }
  template <class N>
  void number(N n) {
    // Hashes the value as it lies in memory, so the width of N counts, 0.0 and -0.0 differ, and N
    // must have no padding.
    bytes(&n, sizeof n);
  }
  void vec(Vec3 v) {
    number(v.x), number(v.y), number(v.z);
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_;
};

void hashObject(Hasher& h, const SceneObject& o) {
  h.text(o.name());
  h.text(o.tag());
  h.number(o.layer());
  h.number(o.activeSelf());
  const Transform& t = o.transform();
  h.vec(t.localPosition());
  Quat q = t.localRotation();
  // Compared by components: q and -q turn an object alike but hash differently.
  h.number(q.x), h.number(q.y), h.number(q.z), h.number(q.w);
  h.vec(t.localScale());
  for (const ComponentPtr& c : o.components()) {
    if (!c->alive()) continue;
    const TypeInfo* type = c->type();
    h.text(type ? type->name : std::string_view("?"));
    h.number(c->enabled());
    if (type)
      for (const FieldInfo& f : type->fields) h.text(f.text(*c));
  }
  // Records the shape of the tree: A holding B holding C gives counts 1, 1, 0, while A holding
  // both gives 2, 0, 0.
  h.number(static_cast<std::uint64_t>(o.children().size()));
  for (const SceneObject* child : o.children())
    if (child->alive()) hashObject(h, *child);
}

}  // namespace

std::uint64_t stateDigest(World& world) {
  Hasher h;
  h.text(world.sceneName());
  h.number(world.sceneIndex());
  const Time& time = world.time();
  h.number(time.timeScale), h.number(time.time), h.number(time.unscaledTime), h.number(time.frameCount);
  for (const StaticFieldInfo& s : world.registry().statics()) {
    h.text(s.typeName), h.text(s.name);
    h.text(s.text(world.runState()));
  }
  world.prefs().visit([&h](std::string_view key, const std::variant<std::string, int>& value) {
    h.text(key);
    if (const int* n = std::get_if<int>(&value))
      h.number(*n);
    else
      h.text(std::get<std::string>(value));
  });
  for (const SceneObject* root : world.roots()) hashObject(h, *root);
  return h.value();
}

// Starts from a fresh hash, so its result compares only with other objectsDigest results, not with
// stateDigest.
std::uint64_t objectsDigest(const World& world) {
  Hasher h;
  for (const SceneObject* root : world.roots()) hashObject(h, *root);
  return h.value();
}

// Feeding a file in pieces, each call given the last result, equals hashing it whole, as no length
// is mixed in.
std::uint64_t digestBytes(std::string_view bytes, std::uint64_t digest) {
  Hasher h(digest);
  h.bytes(bytes.data(), bytes.size());
  return h.value();
}

std::string formatDigest(std::uint64_t digest) {
  static const char* kHex = "0123456789abcdef";
  std::string out(16, '0');
  // Fills from the right, lowest four bits first, and keeps leading zeros: 0xab gives fourteen
  // zeros and then "ab".
  for (int i = 15; i >= 0; --i, digest >>= 4) out[static_cast<size_t>(i)] = kHex[digest & 0xf];
  return out;
}

}  // namespace hunt
