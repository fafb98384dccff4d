/*
 * Replaces the running process with the window executable from its own folder; success never
 * returns, so no value means none was found, and a number is the exit code after a failed exec.
 */
#include "app/window_executable.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "app/cli.h"
#include "engine/diagnostics.h"

namespace hunt::app {

namespace {

std::optional<std::filesystem::path> windowExecutable() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  std::filesystem::path window = self.parent_path() / kWindowExecutable;
  if (!std::filesystem::is_regular_file(window, error)) return std::nullopt;
  return window;
}

}  // namespace

bool hasWindowExecutable() { return windowExecutable().has_value(); }

std::optional<int> execWindowExecutable(const std::vector<std::string>& args) {
  const std::optional<std::filesystem::path> found = windowExecutable();
  if (!found) return std::nullopt;
  const std::filesystem::path& window = *found;
  std::vector<std::string> words{window.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into `words`, which must not change from here until execv; the null after
  // them ends the list.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // A successful execv discards this process's memory, so output still buffered here would be
  // lost.
  std::cout.flush();
  std::fflush(nullptr);
  ::execv(argv[0], argv.data());
  writeDiagnosticToStderr("cannot start " + window.string() + ": " + std::strerror(errno));
  return runner::kExitBadScript;
}

}  // namespace hunt::app
