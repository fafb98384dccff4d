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

// Lines without words (blank or comment-only) are left out.
std::vector<ScriptLine> splitScript(std::string_view text, std::optional<ScriptProblem>& problem);

}  // namespace hunt::runner
