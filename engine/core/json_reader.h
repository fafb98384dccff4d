#pragma once
// Reads the JSON of data files (scenes, templates, builds, script values) within bounds: a nesting
// depth no real file needs, and every error of the JSON library caught and turned into a message
// with its place. Messages never quote the text itself, so a file read by mistake is not echoed.
//
//   nlohmann::json j;
//   JsonFailure why;
//   if (!readJson(text, kMaxDataDepth, j, why)) report(why.where() + why.reason);

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace hunt {

// Deeper than any scene, template or build we write; deep enough that a file of objects nested
// 64 deep with field values nested 16 deep still reads.
inline constexpr std::size_t kMaxDataDepth = 256;

// One step from a container into one of its items, from the root down.
struct JsonStep {
  const nlohmann::json* container;  // an object or an array of the partly read document
  std::string key;                  // into an object
  std::size_t index = 0;            // into an array
};

struct JsonFailure {
  std::size_t line = 0;    // 1-based; 0 when the library gave no position
  std::size_t column = 0;
  std::string reason;
  bool syntax = false;  // the text is not JSON; otherwise a bound was met (a number's range, the depth)
  bool tooDeep = false;  // the bound met was the nesting depth
  std::vector<JsonStep> place;  // where in the document it happened; valid while the document lives

  // "line 3, column 7: " or "".
  std::string where() const;
};

// Parses `text` into `out`. On failure `out` holds what was read so far (which `failure.place`
// points into) and `failure` says what and where.
bool readJson(std::string_view text, std::size_t maxDepth, nlohmann::json& out, JsonFailure& failure);

// The deepest nesting of arrays and objects in `j` (0 for a plain value), without recursion.
std::size_t jsonDepth(const nlohmann::json& j);

}  // namespace hunt
