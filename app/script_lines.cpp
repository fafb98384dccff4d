#include "app/script_lines.h"

namespace hunt::runner {

namespace {
bool splitLine(std::string_view line, std::vector<std::string>& words, std::string& error) {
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
    } else if (ch == '#' && !inWord && (words.empty() || i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t')) {
      break;  // a comment; "#Tag" inside a command is an object path
    } else if (ch == ' ' || ch == '\t' || ch == '\r') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += ch;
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

std::vector<ScriptLine> splitScript(std::string_view text, std::optional<ScriptProblem>& problem) {
  std::vector<ScriptLine> lines;
  int number = 0;
  while (!text.empty() || number == 0) {
    ++number;
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ScriptLine parsed{number, {}};
    std::string error;
    if (!splitLine(line, parsed.words, error)) {
      problem = ScriptProblem{number, error};
      return {};
    }
    if (!parsed.words.empty()) lines.push_back(std::move(parsed));
    if (end == std::string_view::npos) break;
  }
  return lines;
}

}  // namespace hunt::runner
