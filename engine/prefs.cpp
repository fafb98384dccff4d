#include "engine/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/bounded_read.h"
#include "engine/user_dirs.h"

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

struct WriteFailure {
  std::string step;
  int error;
  bool madeTemp;  // whether this save created the temp file (and so may remove it)
};

// Writes the temp file to stable storage; on failure says which step failed.
std::optional<WriteFailure> writeDurably(const fs::path& temp, const std::string& text) {
  // Exclusive and without following links: whatever sits at this name is never written through.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return WriteFailure{"creating " + quoted(temp), errno, false};
  std::optional<WriteFailure> failure;
  if (!writeAll(fd, text)) failure = WriteFailure{"writing " + quoted(temp), errno, true};
  if (!failure && ::fsync(fd) != 0) failure = WriteFailure{"flushing " + quoted(temp), errno, true};
  if (::close(fd) != 0 && !failure) failure = WriteFailure{"closing " + quoted(temp), errno, true};
  return failure;
}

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

// Makes the rename itself survive a power cut; failing here loses nothing already written.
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

namespace {

// Follows symbolic links one hop at a time, so a save replaces the file a link points to and the
// link itself stays. A loop or an unreadable link ends the walk; opening the result then fails.
fs::path followLinks(const fs::path& path) {
  constexpr int kMaxHops = 40;
  fs::path p = path;
  for (int hop = 0; hop < kMaxHops; ++hop) {
    std::error_code error;
    if (fs::symlink_status(p, error).type() != fs::file_type::symlink || error) return p;
    fs::path next = fs::read_symlink(p, error);
    if (error) return p;
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  return p;
}

bool isPermissionError(int error) { return error == EACCES || error == EPERM; }

// Names that saves of this store wrote as temporary files: "<name>.tmp", and "<name>.tmp-<pid>"
// from builds that named them after the process.
bool isTempName(const std::string& name, const std::string& base) {
  if (name == base + ".tmp") return true;
  std::string prefix = base + ".tmp-";
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  return name.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

}  // namespace

FilePrefStore::FilePrefStore(std::filesystem::path file, DiagnosticSink diagnostics)
    : file_(std::move(file)), diagnostics_(std::move(diagnostics)) {
  target_ = followLinks(file_);
  try {
    removeLeftoverTemps();
    load();
  } catch (const std::exception& e) {
    memory_ = MemoryPrefStore();
    setAside(std::string("it could not be loaded (") + e.what() + ")");
  } catch (...) {
    memory_ = MemoryPrefStore();
    setAside("it could not be loaded");
  }
}

FilePrefStore::~FilePrefStore() {
  if (dirty_) save();
}

std::filesystem::path FilePrefStore::tempFile() const {
  fs::path temp = target_;
  temp += ".tmp";
  return temp;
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
    auto it = memory_.values().find(key);
    if (it != memory_.values().end()) {
      const auto* text = std::get_if<std::string>(&it->second);
      if (text && *text == value) return;  // the game sets the same value every frame; nothing to write
    }
    memory_.setString(key, value);
    dirty_ = true;
  } catch (const std::exception& e) {
    report("could not keep preference '" + std::string(key) + "': " + e.what());
  }
}

int FilePrefStore::getInt(std::string_view key) const { return memory_.getInt(key); }

void FilePrefStore::setInt(std::string_view key, int value) {
  try {
    auto it = memory_.values().find(key);
    if (it != memory_.values().end()) {
      const int* number = std::get_if<int>(&it->second);
      if (number && *number == value) return;
    }
    memory_.setInt(key, value);
    dirty_ = true;
  } catch (const std::exception& e) {
    report("could not keep preference '" + std::string(key) + "': " + e.what());
  }
}

void FilePrefStore::save() {
  if (savesDisabled_) return;  // the unreadable file is kept for the player; said once at start
  if (!dirty_) return;         // what is on disk already holds every value
  try {
    writeFile();
  } catch (const std::exception& e) {
    report("could not save preferences to " + quoted(file_) + ": " + e.what());
  } catch (...) {
    report("could not save preferences to " + quoted(file_) + ": unknown failure");
  }
}

// A save killed between creating its temporary file and the rename leaves the file behind; the
// preferences themselves are whole (the old or the new file), so the leftover only goes.
void FilePrefStore::removeLeftoverTemps() const {
  std::set<fs::path> seen;
  for (const fs::path& base : {file_, target_}) {
    fs::path dir = base.parent_path().empty() ? fs::path(".") : base.parent_path();
    std::string name = base.filename().string();
    if (name.empty() || !seen.insert(dir / name).second) continue;
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
      if (!isTempName(it->path().filename().string(), name)) continue;
      std::error_code typeError;
      if (it->symlink_status(typeError).type() == fs::file_type::directory) continue;
      ::unlink(it->path().c_str());  // a link goes, never what it points to
    }
  }
}

void FilePrefStore::load() {
  std::error_code error;
  auto status = fs::status(target_, error);
  if (error) {
    int code = error.value();
    // Not there, or a parent is not a searchable directory: treated as a first run; a save reports it.
    if (code == ENOENT || code == ENOTDIR || isPermissionError(code)) return;
    return keepInPlace("it cannot be checked (" + error.message() + ")");
  }
  if (!fs::exists(status)) return;
  if (!fs::is_regular_file(status)) return keepInPlace("it is not a regular file");

  int fd = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    int code = errno;
    if (isPermissionError(code)) return keepInPlace("it cannot be read (" + osError(code) + ")");
    return setAside("it cannot be opened (" + osError(code) + ")");
  }
  std::string text;
  auto readError = readUpTo(fd, kMaxFileBytes, text);
  ::close(fd);
  if (readError) {
    if (isPermissionError(*readError)) return keepInPlace("it cannot be read (" + osError(*readError) + ")");
    return setAside("it cannot be read (" + osError(*readError) + ")");
  }
  if (text.size() > kMaxFileBytes)
    return setAside("it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
  loadText(text);
}

// Any failure of the JSON library (bad syntax, a number beyond every range, ...) or of the shape
// sets the file aside; a value is taken only when the whole file is good.
void FilePrefStore::loadText(const std::string& text) {
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::parse_error& e) {
    return setAside("it is not valid JSON (at byte " + std::to_string(e.byte) + ")");
  } catch (const std::exception& e) {
    return setAside(std::string("it is not usable JSON (") + e.what() + ")");
  }
  if (auto problem = checkContents(json)) return setAside(*problem);

  MemoryPrefStore loaded;
  for (const auto& [key, value] : json.items()) {
    if (value.is_string()) {
      loaded.setString(key, value.get<std::string>());
    } else {
      loaded.setInt(key, value.get<int>());
    }
  }
  memory_ = std::move(loaded);
}

void FilePrefStore::setAside(std::string_view reason) {
  std::string message = "preferences file " + quoted(file_) + " is unusable: " + std::string(reason);
  auto aside = freeAsidePath(target_);
  std::error_code error;
  if (aside) fs::rename(target_, *aside, error);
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

void FilePrefStore::keepInPlace(std::string_view reason) {
  savesDisabled_ = true;
  report("preferences file " + quoted(file_) + " is not used: " + std::string(reason) +
         "; it is left as it is and will not be saved over; the game starts with default settings");
}

void FilePrefStore::writeFile() {
  std::string text = prefsText(memory_.values());
  fs::path dir = target_.parent_path();
  std::error_code error;
  if (!dir.empty()) fs::create_directories(dir, error);
  if (error) {
    return report("could not save preferences to " + quoted(file_) + " (creating directory " +
                  quoted(dir) + ": " + error.message() + ")");
  }
  fs::path temp = tempFile();
  auto failure = writeDurably(temp, text);
  if (!failure && ::rename(temp.c_str(), target_.c_str()) != 0) {
    failure = WriteFailure{"replacing it with " + quoted(temp), errno, true};
  }
  if (failure) {
    if (failure->madeTemp) ::unlink(temp.c_str());  // never one that another save made
    return report("could not save preferences to " + quoted(file_) + " (" + failure->step + ": " +
                  osError(failure->error) + ")");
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
  if (auto dataHome = xdgBaseDir("XDG_DATA_HOME", ".local/share")) return *dataHome / "hunt" / "prefs.json";
  return fs::path("hunt-prefs.json");
}

}  // namespace hunt
