#pragma once
// The state of one run of the game: values that outlive scene loads but belong to the world that
// plays them (the chosen level, the menu's entry flags, the one ad controller). Each world owns one
// run state, so two worlds in one process (two tests, a bot beside a window) never share a run.
//
// Entries are indexed by type and made on first use with their default construction:
//
//   struct Progress { int LevelNo = 0; };
//   world.runState().get<Progress>().LevelNo = 9;
//   int level = world.runState().get<Progress>().LevelNo;   // 9, in this world only
//
// An entry lives as long as the run state; references to it stay valid until then.

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace hunt {

class RunState {
 public:
  RunState() = default;
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;

  // The entry of type T, default-constructed the first time it is asked for.
  template <class T>
  T& get() {
    std::shared_ptr<void>& slot = entries_[typeid(T)];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  // The entry of type T if it was ever made, else nullptr; makes nothing.
  template <class T>
  const T* find() const {
    auto it = entries_.find(typeid(T));
    return it == entries_.end() ? nullptr : static_cast<const T*>(it->second.get());
  }

  // Whether an entry of type T exists.
  template <class T>
  bool has() const { return find<T>() != nullptr; }

 private:
  // A shared_ptr<void> keeps each entry's own destructor.
  std::unordered_map<std::type_index, std::shared_ptr<void>> entries_;
};

}  // namespace hunt
