/*
 * Registers a subcommand's options with CLI11 and routes each value to the caller's own check. A
 * bad value leaves the parse as an exception, while unknown or surplus words wait for leftovers,
 * which is called after the parse. usageLine reads the same declarations back as text.
 */
#include "app/option_table.h"

#include <CLI/CLI.hpp>

namespace hunt::runner {

void OptionTable::value(const std::string& name, const std::string& placeholder, const std::string& help,
                        std::function<OptionProblem(const std::string&)> take) {
  CLI::callback_t check = [take = std::move(take)](const CLI::results_t& results) {
    // OptionRefused is not one of the library's errors, so whoever runs the parse must catch it.
    if (auto problem = take(results.back())) throw OptionRefused{*problem};
    return true;
  };
  command_.add_option(name, check, help)
      ->type_name(placeholder)
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

void OptionTable::flag(const std::string& name, const std::string& help, std::function<void()> take) {
  command_.add_flag_callback(name, std::move(take), help);
}

void OptionTable::positionals(const std::string& name, const std::string& placeholder, const std::string& help,
                              std::vector<std::string>& words, size_t most, std::string tooMany) {
  // Takes any number of words, so that a surplus reaches leftovers and gets the caller's message.
  command_.add_option(name, words, help)->type_name(placeholder)->expected(0, -1);
  // Only the address is kept: the vector must outlive this table.
  positionals_ = &words;
  mostPositionals_ = most;
  tooMany_ = std::move(tooMany);
}

OptionProblem OptionTable::leftovers() const {
  // Returns on the first word. A lone "-" counts as an argument, "-x" as an option.
  for (const std::string& word : command_.remaining())
    return word.size() > 1 && word[0] == '-' ? "unknown option " + word : "unexpected argument " + word;
  if (positionals_ && positionals_->size() > mostPositionals_) return tooMany_;
  return std::nullopt;
}

std::string usageLine(const CLI::App& command) {
  std::string line = "usage: hunt " + command.get_name();
  // Held back so that it ends the line, wherever it was declared.
  std::string positional;
  for (const CLI::Option* option : command.get_options()) {
    if (option == command.get_help_ptr()) continue;
    if (option->get_positional()) {
      positional = " [" + option->get_type_name() + "]";
      continue;
    }
    line += " [" + option->get_name();
    if (!option->get_type_name().empty()) line += " " + option->get_type_name();
    line += "]";
  }
  return line + positional;
}

}  // namespace hunt::runner
