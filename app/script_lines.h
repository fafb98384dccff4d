#pragma once
// Splits a runner script into lines of words: one command a line, `#` starts a comment (at the start of
// a line, or as a word of its own: "#Enemy" after a command is a tag path), double quotes
// group words ("HUD/Level Label"), and a backslash inside quotes keeps the next character as it is.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hunt::runner {

struct ScriptLine {
  int number;  // 1-based line in the script
  std::vector<std::string> words;
};

struct ScriptProblem {
  int line;
  std::string message;
};

// Reads a script line by line, so that a caller that needs only its first lines splits no more.
class ScriptReader {
 public:
  explicit ScriptReader(std::string_view text) : rest_(text) {}
  // The next line with words (blank and comment-only lines are passed over); false at the end, or at
  // a broken line with the problem set.
  bool next(ScriptLine& line, std::optional<ScriptProblem>& problem);

 private:
  std::string_view rest_;
  int number_ = 0;
  bool done_ = false;
  std::vector<std::string> scratch_;
};

// Lines without words (blank or comment-only) are left out; none at all when a line is broken.
std::vector<ScriptLine> splitScript(std::string_view text, std::optional<ScriptProblem>& problem);

}  // namespace hunt::runner
