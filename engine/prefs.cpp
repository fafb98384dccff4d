#include "engine/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

namespace hunt {

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

std::string osError(int error) { return std::error_code(error, std::system_category()).message(); }

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The reason a file's contents cannot be preferences, or nothing when they can.
std::optional<std::string> checkContents(const Json& json) {
  if (!json.is_object()) return "the top level is not a JSON object";
  for (const auto& [key, value] : json.items()) {
    if (value.is_string()) continue;
    if (!value.is_number_integer()) return "member '" + key + "' is not a string or an integer";
    bool fits = value.is_number_unsigned()
                    ? value.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                    : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                          value.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) return "member '" + key + "' is outside the 32-bit integer range";
  }
  return std::nullopt;
}

// First "<name>.corrupt", "<name>.corrupt.1", ... that is not taken, so earlier copies survive.
std::optional<fs::path> freeAsidePath(const fs::path& file) {
  constexpr int kMaxCopies = 10000;
  for (int n = 0; n < kMaxCopies; ++n) {
    fs::path candidate = file;
    candidate += n == 0 ? ".corrupt" : ".corrupt." + std::to_string(n);
    std::error_code error;
    auto status = fs::symlink_status(candidate, error);
    if (status.type() == fs::file_type::not_found) return candidate;
    if (error && status.type() != fs::file_type::not_found) return std::nullopt;
  }
  return std::nullopt;
}

bool writeAll(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes the temp file to stable storage; on failure returns the step and errno.
std::optional<std::pair<std::string, int>> writeDurably(const fs::path& temp, const std::string& text) {
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::pair{"creating " + quoted(temp), errno};
  std::optional<std::pair<std::string, int>> failure;
  if (!writeAll(fd, text)) failure = {"writing " + quoted(temp), errno};
  if (!failure && ::fsync(fd) != 0) failure = {"flushing " + quoted(temp), errno};
  if (::close(fd) != 0 && !failure) failure = {"closing " + quoted(temp), errno};
  return failure;
}

// Makes the rename itself survive a power cut; failing here loses nothing already written.
// Sorted keys and 2-space indent so the file diffs well; bytes that are not UTF-8 become U+FFFD
// rather than losing every other setting.
std::string prefsText(const std::map<std::string, MemoryPrefStore::Value, std::less<>>& values) {
  Json json = Json::object();
  for (const auto& entry : values) {
    const std::string& key = entry.first;
    std::visit([&json, &key](const auto& v) { json[key] = v; }, entry.second);
  }
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

void syncDirectory(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

// ---- MemoryPrefStore ----

std::string MemoryPrefStore::getString(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return {};
  const auto* text = std::get_if<std::string>(&it->second);
  return text ? *text : std::string();
}

void MemoryPrefStore::setString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), Value(std::string(value)));
}

int MemoryPrefStore::getInt(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  const int* number = std::get_if<int>(&it->second);
  return number ? *number : 0;
}

void MemoryPrefStore::setInt(std::string_view key, int value) {
  values_.insert_or_assign(std::string(key), Value(value));
}

// ---- FilePrefStore ----

FilePrefStore::FilePrefStore(std::filesystem::path file, DiagnosticSink diagnostics)
    : file_(std::move(file)), diagnostics_(std::move(diagnostics)) {
  try {
    load();
  } catch (const std::exception& e) {
    report("could not load preferences from " + quoted(file_) + ": " + e.what() +
           "; the game starts with default settings");
  }
}

FilePrefStore::~FilePrefStore() {
  if (dirty_) save();
}

std::string FilePrefStore::getString(std::string_view key) const {
  try {
    return memory_.getString(key);
  } catch (const std::exception&) {
    return {};
  }
}

void FilePrefStore::setString(std::string_view key, std::string_view value) {
  try {
    memory_.setString(key, value);
    dirty_ = true;
  } catch (const std::exception& e) {
    report("could not keep preference '" + std::string(key) + "': " + e.what());
  }
}

int FilePrefStore::getInt(std::string_view key) const { return memory_.getInt(key); }

void FilePrefStore::setInt(std::string_view key, int value) {
  try {
    memory_.setInt(key, value);
    dirty_ = true;
  } catch (const std::exception& e) {
    report("could not keep preference '" + std::string(key) + "': " + e.what());
  }
}

void FilePrefStore::save() {
  if (savesDisabled_) return;  // the unmovable bad file is kept for the player to inspect
  try {
    writeFile();
  } catch (const std::exception& e) {
    report("could not save preferences to " + quoted(file_) + ": " + e.what());
  } catch (...) {
    report("could not save preferences to " + quoted(file_) + ": unknown failure");
  }
}

void FilePrefStore::load() {
  std::error_code error;
  auto status = fs::symlink_status(file_, error);
  // Not there, or a parent is not a searchable directory: treated as a first run; a save reports it.
  if (!fs::exists(status)) return;

  std::ifstream in(file_, std::ios::binary);
  if (!in) return setAside("it cannot be opened (" + osError(errno) + ")");
  std::string text;
  try {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure& e) {  // e.g. the path is a directory
    return setAside(std::string("it cannot be read (") + e.what() + ")");
  }
  if (in.bad()) return setAside("it cannot be read");

  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::parse_error& e) {
    return setAside(std::string("it is not valid JSON (") + e.what() + ")");
  }
  if (auto problem = checkContents(json)) return setAside(*problem);

  for (const auto& [key, value] : json.items()) {
    if (value.is_string()) {
      memory_.setString(key, value.get<std::string>());
    } else {
      memory_.setInt(key, value.get<int>());
    }
  }
}

void FilePrefStore::setAside(std::string_view reason) {
  std::string message = "preferences file " + quoted(file_) + " is unusable: " + std::string(reason);
  auto aside = freeAsidePath(file_);
  std::error_code error;
  if (aside) fs::rename(file_, *aside, error);
  if (aside && !error) {
    report(message + "; moved it to " + quoted(*aside) + "; the game starts with default settings");
    return;
  }
  savesDisabled_ = true;
  std::string why = aside ? error.message() : "no free name beside it";
  report(message + "; could not move it aside (" + why +
         "), so it is left in place and settings changed in this session will not be saved; "
         "the game starts with default settings");
}

void FilePrefStore::writeFile() {
  std::string text = prefsText(memory_.values());
  fs::path dir = file_.parent_path();
  std::error_code error;
  if (!dir.empty()) fs::create_directories(dir, error);
  if (error) {
    return report("could not save preferences to " + quoted(file_) + " (creating directory " +
                  quoted(dir) + ": " + error.message() + ")");
  }
  fs::path temp = file_;
  temp += ".tmp-" + std::to_string(::getpid());
  auto failure = writeDurably(temp, text);
  if (!failure && ::rename(temp.c_str(), file_.c_str()) != 0) {
    failure = {"replacing it with " + quoted(temp), errno};
  }
  if (failure) {
    ::unlink(temp.c_str());
    return report("could not save preferences to " + quoted(file_) + " (" + failure->first + ": " +
                  osError(failure->second) + ")");
  }
  syncDirectory(dir);
  dirty_ = false;
}

void FilePrefStore::report(const std::string& message) const {
  if (!diagnostics_) return;
  try {
    diagnostics_(message);
  } catch (...) {
    // A failing sink must not take the game down with it.
  }
}

// ---- default location ----

std::filesystem::path defaultPrefsPath() {
  auto fromEnv = [](const char* name) -> std::optional<fs::path> {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return fs::path(value);
  };
  if (auto dataHome = fromEnv("XDG_DATA_HOME")) return *dataHome / "hunt" / "prefs.json";
  if (auto home = fromEnv("HOME")) return *home / ".local" / "share" / "hunt" / "prefs.json";
  return fs::path("hunt-prefs.json");
}

}  // namespace hunt
