#pragma once
// The registry of component types: their names, editor-settable fields, commands (operations without
// arguments) and the messages they receive, plus the game's static fields, which live in each world's
// run state. Scene loads, the runner's set/print/call, button bindings, scheduled operations and
// messages by name all resolve names here; an unknown name resolves to nothing.
//
// One registration block per type, next to the type:
//
//   static void reflect(TypeBuilder<GameMaster>& t) {
//     t.field("LoadingPanel", &GameMaster::LoadingPanel)
//      .command("JLevel1", &GameMaster::launch, 1)          // a command with a bound argument
//      .staticField("LevelNo", &GameMaster::Statics::LevelNo);  // GameMaster.LevelNo, per world
//   }
//   ...
//   registry.add<GameMaster>("GameMaster");

#include <any>
#include <functional>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/run_state.h"

namespace hunt {

class Registry;

// A field value decoded once: sets it on a component of the field's type.
using PreparedValue = std::function<void(Component&)>;

struct FieldInfo {
  std::string name;
  std::string kind;  // what the data must hold, for messages: "number", "object path", ...
  std::function<bool(Component&, const DataValue&, const RefResolver&, std::string& error)> assign;
  std::function<std::string(const Component&)> text;
  // Decodes a value once for every object built from the same data (fields whose decoding replaces
  // the whole value, kDecodedWhole). Empty for the others, when the value names an object (each build
  // resolves that among its own objects) or does not decode (each build then says why, as `assign`
  // does).
  std::function<PreparedValue(const DataValue&, const Registry&)> prepare;
};

namespace reflection_detail {
// Resolves nothing and remembers being asked: a value that asks names objects.
class ProbingResolver : public RefResolver {
 public:
  explicit ProbingResolver(const Registry& registry) : registry_(registry) {}
  SceneObject* resolveObject(std::string_view) const override {
    asked_ = true;
    return nullptr;
  }
  const Registry* registry() const override { return &registry_; }
  bool asked() const { return asked_; }

 private:
  const Registry& registry_;
  mutable bool asked_ = false;
};
}  // namespace reflection_detail

struct CommandInfo {
  std::string name;
  std::function<void(Component&)> run;
};

struct MessageInfo {
  std::string name;
  // Returns false when the argument is not of the type the handler takes.
  std::function<bool(Component&, const std::any&)> deliver;
};

// A static of the game (TYPE.FIELD in scripts): a field of an entry of the world's run state, so each
// world keeps its own value.
struct StaticFieldInfo {
  std::string typeName;
  std::string name;
  std::string kind;
  std::function<bool(RunState&, const DataValue&, std::string& error)> assign;
  std::function<std::string(RunState&)> text;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<ComponentPtr(std::pmr::memory_resource*)> create;
  std::vector<FieldInfo> fields;
  std::vector<CommandInfo> commands;
  std::vector<MessageInfo> messages;

  TypeKey key = nullptr;  // identity of the C++ type registered

  const FieldInfo* field(std::string_view n) const;
  const CommandInfo* command(std::string_view n) const;
  const MessageInfo* message(std::string_view n) const;
  // Whether components of this type are a `kind` (that type or one derived from it). `sample` is a
  // component of this type, asked only the first time this kind comes up; the answer is kept.
  bool isKind(TypeKey kind, KindProbe probe, const Component& sample) const;

 private:
  // A cache of answers about the C++ type, which never change: the registry stays shareable.
  mutable std::vector<std::pair<TypeKey, bool>> kinds_;
};

// Registering a second type under a name already taken: a programming error, said at start-up.
class RegistryError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class World;

template <class T>
class TypeBuilder {
 public:
  TypeBuilder(TypeInfo& info, Registry& registry) : info_(info), registry_(registry) {}

  template <class F, class C>
    requires std::derived_from<T, C>
  TypeBuilder& field(std::string name, F C::*member) {
    using Codec = FieldCodec<F>;
    info_.fields.push_back(FieldInfo{
        std::move(name), Codec::kind(),
        [member](Component& c, const DataValue& v, const RefResolver& r, std::string& error) {
          return Codec::decode(v, static_cast<T&>(c).*member, r, error);
        },
        [member](const Component& c) { return Codec::encode(static_cast<const T&>(c).*member); },
        [member](const DataValue& v, const Registry& registry) -> PreparedValue {
          if constexpr (kDecodedWhole<F> && std::is_default_constructible_v<F> && std::is_copy_assignable_v<F>) {
            reflection_detail::ProbingResolver probe(registry);
            F decoded{};
            std::string error;
            if (!Codec::decode(v, decoded, probe, error) || probe.asked()) return {};
            return [member, decoded = std::move(decoded)](Component& c) { static_cast<T&>(c).*member = decoded; };
          } else {
            (void)member;  // such values are decoded per object
            return {};
          }
        }});
    return *this;
  }

  template <class C>
    requires std::derived_from<T, C>
  TypeBuilder& command(std::string name, void (C::*fn)()) {
    info_.commands.push_back({std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

  // A command that calls an operation with an argument fixed at registration: one operation serves a
  // family of commands that differ only in a value (a launch per level).
  template <class C, class A, class V>
    requires std::derived_from<T, C> && std::convertible_to<V, std::remove_cvref_t<A>>
  TypeBuilder& command(std::string name, void (C::*fn)(A), V bound) {
    info_.commands.push_back({std::move(name), [fn, arg = std::remove_cvref_t<A>(std::move(bound))](Component& c) {
                                (static_cast<T&>(c).*fn)(arg);
                              }});
    return *this;
  }

  template <class C>
    requires std::derived_from<T, C>
  TypeBuilder& message(std::string name, void (C::*fn)()) {
    info_.messages.push_back({std::move(name), [fn](Component& c, const std::any&) {
                                (static_cast<T&>(c).*fn)();
                                return true;
                              }});
    return *this;
  }

  template <class C, class A>
    requires std::derived_from<T, C>
  TypeBuilder& message(std::string name, void (C::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    info_.messages.push_back({std::move(name), [fn](Component& c, const std::any& a) {
                                const Arg* arg = std::any_cast<Arg>(&a);
                                if (!arg) return false;
                                (static_cast<T&>(c).*fn)(*arg);
                                return true;
                              }});
    return *this;
  }

  // A static of this type's name (TYPE.FIELD in scripts): the field `member` of the run-state entry S.
  template <class F, class S>
  TypeBuilder& staticField(std::string name, F S::*member);

 private:
  TypeInfo& info_;
  Registry& registry_;
};

class Registry {
 public:
  Registry() = default;
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // Registers T under `name`, calling T::reflect(TypeBuilder<T>&) when T has one. A name that is
  // already registered throws RegistryError: scenes name types, and one name must mean one type.
  template <class T>
  TypeInfo& add(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    info->key = typeKey<T>();
    info->create = [](std::pmr::memory_resource* memory) { return makeComponent<T>(memory); };
    TypeInfo& ref = *info;
    insert(std::move(info));
    if constexpr (requires(TypeBuilder<T>& b) { T::reflect(b); }) {
      TypeBuilder<T> builder(ref, *this);
      T::reflect(builder);
    }
    return ref;
  }

  template <class F, class S>
  void addStatic(std::string typeName, std::string name, F S::*member) {
    using Codec = FieldCodec<F>;
    statics_.push_back(StaticFieldInfo{
        std::move(typeName), std::move(name), Codec::kind(),
        [member](RunState& run, const DataValue& v, std::string& error) {
          return Codec::decode(v, run.get<S>().*member, NoRefs{}, error);
        },
        [member](RunState& run) { return Codec::encode(run.get<S>().*member); }});
  }

  // Runs for every world made with this registry, when it is made (before any scene and before the
  // host adds its systems): a package sets up its part of the world's run state here.
  void addWorldSetup(std::function<void(World&)> setup) { worldSetups_.push_back(std::move(setup)); }
  const std::vector<std::function<void(World&)>>& worldSetups() const { return worldSetups_; }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* of(std::type_index type) const;
  template <class T>
  const TypeInfo* of() const { return of(typeid(T)); }
  const StaticFieldInfo* findStatic(std::string_view typeName, std::string_view field) const;
  const std::vector<StaticFieldInfo>& statics() const { return statics_; }
  // Whether any type or static carries this type name.
  bool knowsTypeName(std::string_view typeName) const;

 private:
  struct NoRefs : RefResolver {
    SceneObject* resolveObject(std::string_view) const override { return nullptr; }
  };
  void insert(std::unique_ptr<TypeInfo> info);

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::map<std::string, const TypeInfo*, std::less<>> byName_;
  std::map<std::type_index, const TypeInfo*> byType_;
  std::vector<StaticFieldInfo> statics_;
  std::vector<std::function<void(World&)>> worldSetups_;
};

template <class T>
template <class F, class S>
TypeBuilder<T>& TypeBuilder<T>::staticField(std::string name, F S::*member) {
  registry_.addStatic(info_.name, std::move(name), member);
  return *this;
}

}  // namespace hunt
