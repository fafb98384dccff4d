#pragma once
// A list whose elements never move while it lives: the first N sit inside the list itself, the rest
// in a deque made when the first of them comes. A component that holds one keeps its usual few
// elements in its own memory, so the frame that walks them fetches nothing more than the component
// and making one costs no allocation; and a pointer to an element stays good until the list is
// cleared, assigned or destroyed.

#include <cstddef>
#include <deque>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace hunt {

template <class T, size_t N>
class StableList {
 public:
  StableList() = default;
  StableList(const StableList& other) { append(other); }
  StableList(StableList&& other) { append(std::move(other)); }
  StableList& operator=(const StableList& other) {
    if (this != &other) {
      clear();
      append(other);
    }
    return *this;
  }
  StableList& operator=(StableList&& other) {
    if (this != &other) {
      clear();
      append(std::move(other));
    }
    return *this;
  }
  ~StableList() { clear(); }

  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (inlineCount_ < N) {
      T* made = new (slot(inlineCount_)) T(std::forward<Args>(args)...);
      ++inlineCount_;
      return *made;
    }
    if (!more_) more_ = std::make_unique<std::deque<T>>();
    return more_->emplace_back(std::forward<Args>(args)...);
  }

  void clear() {
    more_.reset();
    for (size_t i = inlineCount_; i > 0; --i) slot(i - 1)->~T();
    inlineCount_ = 0;
  }

  // Reads only the count beside the first elements while the list fits inline.
  size_t size() const { return inlineCount_ < N || !more_ ? inlineCount_ : N + more_->size(); }
  bool empty() const { return size() == 0; }
  T& operator[](size_t i) { return i < N ? *slot(i) : (*more_)[i - N]; }
  const T& operator[](size_t i) const { return i < N ? *slot(i) : (*more_)[i - N]; }

  template <class List, class V>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = V*;
    using reference = V&;
    Iterator() = default;
    Iterator(List* list, size_t index) : list_(list), index_(index) {}
    V& operator*() const { return (*list_)[index_]; }
    V* operator->() const { return &(*list_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }

   private:
    List* list_ = nullptr;
    size_t index_ = 0;
  };
  using iterator = Iterator<StableList, T>;
  using const_iterator = Iterator<const StableList, const T>;
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, size()}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

 private:
  T* slot(size_t i) { return std::launder(reinterpret_cast<T*>(storage_) + i); }
  const T* slot(size_t i) const { return std::launder(reinterpret_cast<const T*>(storage_) + i); }

  template <class List>
  void append(List&& other) {
    for (auto& element : other) {
      if constexpr (std::is_rvalue_reference_v<List&&>)
        emplace_back(std::move(element));
      else
        emplace_back(element);
    }
  }

  // The count and the overflow come first: a reader of the size and the first element then touches
  // the lines at the front of the list, not its far end.
  size_t inlineCount_ = 0;
  std::unique_ptr<std::deque<T>> more_;  // the elements past N, once there are any
  alignas(T) unsigned char storage_[N * sizeof(T)];
};

}  // namespace hunt
