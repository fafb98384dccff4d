#pragma once
// The options of one subcommand, declared once: each names its placeholder and help text and says
// how its value is stored or what is wrong with it. The words themselves are read by CLI11
// (`--name value` and `--name=value`, `--help`); the table keeps the messages our callers rely on
// ("--fps needs a positive number", "--build needs a value", "unknown option --x") instead of the
// library's own.
//
//   table.value("--fps", "N", "frames per second of the fixed frame time (default 60)",
//               [&o](const std::string& v) -> OptionProblem {
//                 if (!parseNumber(v)) return "--fps needs a positive number";
//                 ...
//               });

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace hunt::runner {

// What is wrong with a value, in the words the player reads; nothing when it was taken.
using OptionProblem = std::optional<std::string>;

class OptionTable {
 public:
  explicit OptionTable(CLI::App& command) : command_(command) {}

  // An option with a value: `--name value` or `--name=value`; the last one given counts.
  void value(const std::string& name, const std::string& placeholder, const std::string& help,
             std::function<OptionProblem(const std::string&)> take);
  // An option without a value.
  void flag(const std::string& name, const std::string& help, std::function<void()> take);
  // The words that are no option, in order (`name` "script", `placeholder` "SCRIPT|-"); at most
  // `most` of them, else `tooMany` is the problem. A subcommand without positionals refuses each as
  // "unexpected argument WORD".
  void positionals(const std::string& name, const std::string& placeholder, const std::string& help, std::vector<std::string>& words,
                   size_t most, std::string tooMany);

  // Checks what the parse left over (unknown options, extra words); the first problem, if any.
  OptionProblem leftovers() const;

 private:
  CLI::App& command_;
  std::vector<std::string>* positionals_ = nullptr;
  size_t mostPositionals_ = 0;
  std::string tooMany_;
};

// Thrown by an option's check during the parse; carries the player's message.
struct OptionRefused {
  std::string message;
};

// "usage: hunt run [--build main|classic|FILE] ... [SCRIPT|-]", made from the declared options.
std::string usageLine(const CLI::App& command);

}  // namespace hunt::runner
