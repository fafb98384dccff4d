#include "app/script_lines.h"

#include <iterator>

namespace hunt::runner {

namespace {
bool isBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; }

// Appends the line's words to `words`; false with the problem when a quote is left open.
bool splitLine(std::string_view line, std::vector<std::string>& words, std::string& error) {
  const size_t before = words.size();
  std::string word;
  bool inWord = false, quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char ch = line[i];
    if (quoted) {
      if (ch == '\\' && i + 1 < line.size()) {
        word += line[++i];
      } else if (ch == '"') {
        quoted = false;
      } else {
        word += ch;
      }
    } else if (ch == '"') {
      quoted = inWord = true;
    } else if (ch == '#' && !inWord && (words.size() == before || i + 1 == line.size() || isBlank(line[i + 1]))) {
      break;  // a comment; "#Tag" inside a command is an object path
    } else if (isBlank(ch)) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      // A run of plain characters goes in at once: most words are nothing else.
      size_t end = i + 1;
      while (end < line.size() && !isBlank(line[end]) && line[end] != '"' && line[end] != '#') ++end;
      word.append(line.data() + i, end - i);
      i = end - 1;
      inWord = true;
    }
  }
  if (quoted) {
    error = "a quote is not closed";
    return false;
  }
  if (inWord) words.push_back(std::move(word));
  return true;
}
}  // namespace

bool ScriptReader::next(ScriptLine& line, std::optional<ScriptProblem>& problem) {
  while (!done_) {
    ++number_;
    size_t end = rest_.find('\n');
    std::string_view text = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
    done_ = end == std::string_view::npos || rest_.empty();
    // The words gather in a vector kept from line to line, so that each line's own takes one allocation.
    scratch_.clear();
    std::string error;
    if (!splitLine(text, scratch_, error)) {
      problem = ScriptProblem{number_, error};
      done_ = true;
      return false;
    }
    if (scratch_.empty()) continue;
    line.number = number_;
    line.words.assign(std::make_move_iterator(scratch_.begin()), std::make_move_iterator(scratch_.end()));
    return true;
  }
  return false;
}

std::vector<ScriptLine> splitScript(std::string_view text, std::optional<ScriptProblem>& problem) {
  std::vector<ScriptLine> lines;
  ScriptReader reader(text);
  for (ScriptLine line{0, {}}; reader.next(line, problem);) lines.push_back(std::move(line));
  if (problem) return {};
  return lines;
}

}  // namespace hunt::runner
