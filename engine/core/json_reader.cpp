/*
 * Reads JSON text into a document with a bound on nesting, and explains a failure by reason, path
 * and, for parse errors, line and column. The library's parser sends events to BoundedBuilder,
 * which grows the document and keeps a stack of open containers; an event that returns false ends
 * the parse. readJson then turns the builder's byte position into a line and column. jsonDepth
 * measures a document already built.
 */
#include "engine/core/json_reader.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

namespace hunt {

namespace {

using nlohmann::json;

// The library's message without its "[json.exception...]" tag, its position and the bytes it
// last read: position comes from us, and the bytes may be anything.
std::string plainReason(const nlohmann::detail::exception& e) {
  // The library's id for a number too large to hold, such as 1e999.
  if (e.id == 406) return "a number beyond the range of any value";
  std::string text = e.what();
  // The tag goes first, because the next test looks for "parse error at line" at the very start of
  // the text.
  if (auto tag = text.find("] "); tag != std::string::npos) text.erase(0, tag + 2);
  if (text.rfind("parse error at line", 0) == 0)
    if (auto colon = text.find(": "); colon != std::string::npos) text.erase(0, colon + 2);
  if (auto lastRead = text.find("; last read"); lastRead != std::string::npos) text.erase(lastRead);
  return text;
}

// Builds the document from parser events as the library's own builder would, keeping the path to
// the value being read and refusing to go deeper than the bound.
class BoundedBuilder {
 public:
  BoundedBuilder(json& root, std::size_t maxDepth, JsonFailure& failure)
      : root_(root), maxDepth_(maxDepth), failure_(failure) {}

  bool null() { return add(json(nullptr)); }
  bool boolean(bool b) { return add(json(b)); }
  bool number_integer(json::number_integer_t v) { return add(json(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return add(json(v)); }
  bool number_float(json::number_float_t v, const json::string_t&) { return add(json(v)); }
  bool string(json::string_t& s) { return add(json(std::move(s))); }
  bool binary(json::binary_t& b) { return add(json::binary(b)); }
  bool start_object(std::size_t) { return open(json::object()); }
  bool start_array(std::size_t) { return open(json::array()); }
  // The key waits in the open object's frame until place() stores the value that follows it.
  bool key(json::string_t& k) {
    frames_.back().key = k;
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    failure_.reason = plainReason(e);
    // An overflowing number is well-formed JSON, so it is not marked as a syntax error.
    failure_.syntax = e.id != 406;
    bytePosition_ = position;
    notePlace();
    return false;
  }

  std::size_t bytePosition() const { return bytePosition_; }

 private:
  // `container` points into the document. It stays valid because only the innermost open container
  // grows, so a reallocation moves closed items, never an open one.
  struct Frame {
    json* container;
    std::string key;
  };

  json* place(json value) {
    if (frames_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Frame& top = frames_.back();
    if (top.container->is_array()) {
      top.container->push_back(std::move(value));
      return &top.container->back();
    }
    // A repeated key overwrites the earlier value: {"a":1,"a":2} leaves 2.
    json& slot = (*top.container)[top.key];
    slot = std::move(value);
    return &slot;
  }

  bool add(json value) {
    place(std::move(value));
    return true;
  }

  bool open(json container) {
    // Counts the containers already open, so plain values never hit the bound, and a bound of 0
    // admits nothing but a plain value.
    if (frames_.size() >= maxDepth_) {
      failure_.reason = "nested more than " + std::to_string(maxDepth_) + " levels deep";
      failure_.tooDeep = true;
      notePlace();
      return false;
    }
    // The container goes into its parent before its address is taken, as later items must land in
    // the stored one.
    json* c = place(std::move(container));
    frames_.push_back({c, {}});
    return true;
  }

  bool close() {
    frames_.pop_back();
    return true;
  }

  // The path to the item being read: in an array, the item after the last one complete.
  void notePlace() {
    failure_.place.clear();
    for (std::size_t i = 0; i < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      JsonStep step{f.container, f.key, 0};
      if (f.container->is_array()) {
        std::size_t items = f.container->size();
        // An outer array already holds the child being read, so its index is size - 1; the
        // innermost array's next item is not in yet, so its index is size. Failing at x in [1,[2,x
        // gives 1 and then 1.
        step.index = i + 1 < frames_.size() && items > 0 ? items - 1 : items;
      }
      failure_.place.push_back(std::move(step));
    }
  }

  json& root_;
  std::size_t maxDepth_;
  JsonFailure& failure_;
  std::vector<Frame> frames_;
  std::size_t bytePosition_ = 0;
};

}  // namespace

std::string JsonFailure::where() const {
  if (line == 0) return {};
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
}

// Both outputs are reset first, so they can be reused. After a failure `out` may hold the part
// built so far.
bool readJson(std::string_view text, std::size_t maxDepth, json& out, JsonFailure& failure) {
  out = json();
  failure = JsonFailure{};
  BoundedBuilder builder(out, maxDepth, failure);
  bool ok = false;
  try {
    ok = json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const std::exception& e) {  // out of memory and the like: still a broken file, not a crash
    failure.reason = std::string("cannot be read (") + e.what() + ")";
    return false;
  }
  if (ok) return true;
  if (std::size_t pos = builder.bytePosition(); pos > 0) {
    // The library counts the offending character as read.
    std::size_t offset = std::min(pos - 1, text.size());
    std::string_view before = text.substr(0, offset);
    std::size_t lastNewline = before.rfind('\n');
    failure.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    failure.column = lastNewline == std::string_view::npos ? offset + 1 : offset - lastNewline;
  }
  return false;
}

std::size_t jsonDepth(const json& j) {
  std::size_t deepest = 0;
  // An explicit stack instead of recursion, so a deep document cannot exhaust the call stack. A
  // plain value gives 0, [] gives 1 and [[1],2] gives 2.
  std::vector<std::pair<const json*, std::size_t>> todo{{&j, 0}};
  while (!todo.empty()) {
    auto [value, depth] = todo.back();
    todo.pop_back();
    if (!value->is_structured()) continue;
    deepest = std::max(deepest, depth + 1);
    for (const json& item : *value) todo.push_back({&item, depth + 1});
  }
  return deepest;
}

}  // namespace hunt
