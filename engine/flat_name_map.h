#pragma once
// A map from names to values for the few names a frame reads again and again (the controls of the
// input, an animator's parameters): one vector in name order, searched by a walk that compares
// lengths before letters. For a handful of names that is cheaper than a tree's string compares, and
// a walk over it meets the names in the order a std::map would.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hunt {

template <class V>
class FlatNameMap {
 public:
  using value_type = std::pair<std::string, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }

  iterator find(std::string_view name) { return entries_.begin() + (locate(name) - entries_.data()); }
  const_iterator find(std::string_view name) const { return entries_.begin() + (locate(name) - entries_.data()); }

  // The entry of `name`, made with `value` if there was none; true when it was made.
  std::pair<iterator, bool> try_emplace(std::string_view name, V value = V{}) {
    if (auto found = find(name); found != end()) return {found, false};
    auto at = std::lower_bound(entries_.begin(), entries_.end(), name,
                               [](const value_type& e, std::string_view n) { return std::string_view(e.first) < n; });
    return {entries_.emplace(at, std::string(name), std::move(value)), true};
  }
  V& operator[](std::string_view name) { return try_emplace(name).first->second; }
  void insert_or_assign(std::string_view name, V value) { (*this)[name] = std::move(value); }

  friend bool operator==(const FlatNameMap& a, const FlatNameMap& b) { return a.entries_ == b.entries_; }

 private:
  // The entry of `name`, or one past the last.
  const value_type* locate(std::string_view name) const {
    const value_type* e = entries_.data();
    const value_type* last = e + entries_.size();
    for (; e != last; ++e)
      if (e->first.size() == name.size() && (name.empty() || std::memcmp(e->first.data(), name.data(), name.size()) == 0))
        break;
    return e;
  }
  value_type* locate(std::string_view name) { return const_cast<value_type*>(std::as_const(*this).locate(name)); }

  std::vector<value_type> entries_;
};

}  // namespace hunt
