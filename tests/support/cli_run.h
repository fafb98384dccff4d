#pragma once
// One run of the command line as a player or a bot types it: the arguments, standard input as text,
// and what came back (exit code, standard output, standard error).
//
//   hunt::testing::CliRun r = hunt::testing::runCli({"run", "--build", "main", "-"}, "print scene\n");
//   EXPECT_EQ(r.exitCode, 0) << r.err;
//   EXPECT_EQ(r.printed("scene"), "Splash 0");

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"

namespace hunt::testing {

// The value of the `occurrence`th printed line "LABEL = VALUE" in `lines`, or "(not printed)".
inline std::string printed(const std::vector<std::string>& lines, const std::string& label, int occurrence = 0) {
  for (const std::string& line : lines)
    if (line.starts_with(label + " = ") && occurrence-- == 0) return line.substr(label.size() + 3);
  return "(not printed)";
}

struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;
  std::vector<std::string> lines;  // `out` split at its line ends: log lines and printed values, in order

  // Whether a line of `out` ends with `line`.
  bool has(const std::string& line) const { return out.find(line + "\n") != std::string::npos; }
  // The value printed for `label` ("count Enemy"), or "(not printed)".
  std::string printed(const std::string& label, int occurrence = 0) const {
    return hunt::testing::printed(lines, label, occurrence);
  }
  int count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
  // How often `line` came before the value printed for `label`.
  int countBefore(const std::string& line, const std::string& label) const {
    auto end = std::find_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.starts_with(label + " = "); });
    return static_cast<int>(std::count(lines.begin(), end, line));
  }
};

// Runs the command line with `input` as standard input, capturing standard error.
inline CliRun runCli(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  ::testing::internal::CaptureStderr();
  CliRun r;
  r.exitCode = runner::runCommandLine(args, in, out);
  r.err = ::testing::internal::GetCapturedStderr();
  r.out = out.str();
  std::istringstream text(r.out);
  for (std::string line; std::getline(text, line);) r.lines.push_back(line);
  return r;
}

}  // namespace hunt::testing
