#include "engine/prefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <system_error>
#include <thread>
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

// Compact, the form the file is read in, so what loaded always fits when saved; sorted keys so the
// file diffs well; bytes that are not UTF-8 become U+FFFD rather than losing every other setting.
std::string prefsText(const std::map<std::string, MemoryPrefStore::Value, std::less<>>& values) {
  Json json = Json::object();
  for (const auto& entry : values) {
    const std::string& key = entry.first;
    std::visit([&json, &key](const auto& v) { json[key] = v; }, entry.second);
  }
  return json.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string prefsFileText(const PrefStore& store) {
  std::map<std::string, MemoryPrefStore::Value, std::less<>> values;
  store.visit([&values](std::string_view key, const MemoryPrefStore::Value& value) { values.emplace(key, value); });
  return prefsText(values);
}

namespace {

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
  valuesChanged();
}

int MemoryPrefStore::getInt(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  const int* number = std::get_if<int>(&it->second);
  return number ? *number : 0;
}

void MemoryPrefStore::setInt(std::string_view key, int value) {
  values_.insert_or_assign(std::string(key), Value(value));
  valuesChanged();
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

fs::path besideTarget(const fs::path& target, std::string_view suffix) {
  fs::path p = target;
  p += std::string(suffix);
  return p;
}

std::uint64_t randomBits() {
  static_assert(sizeof(std::random_device::result_type) >= 4);
  std::random_device device;
  return (std::uint64_t{device()} << 32) ^ device();
}

std::string hex(std::uint64_t value) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
  return buffer;
}

}  // namespace

// What a read of the file found: nothing, preferences (with the exact text), or why they are not.
struct FilePrefStore::DiskState {
  // Unchanged: the very file this store last loaded or wrote, so its values are this store's own.
  enum class Kind { Missing, Loaded, Unchanged, Unusable, Unreadable } kind = Kind::Missing;
  FileIdentity identity{};
  MemoryPrefStore values;
  std::string text;
  std::string reason;  // why it is Unusable (set aside) or Unreadable (kept in place)
};

// The advisory lock on the lock file beside the preferences, held while it lives. A file system
// without advisory locks (some network and browser ones) counts as locked: there is no one to wait for.
class FilePrefStore::SaveLock {
 public:
  explicit SaveLock(const fs::path& lockFile) {
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      problem_ = "opening the lock file " + quoted(lockFile) + ": " + osError(errno);
      return;
    }
    auto deadline = std::chrono::steady_clock::now() + kLockWait;
    auto pause = std::chrono::microseconds(50);
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      int error = errno;
      if (error == EINTR) continue;
      if (error == ENOLCK || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) {
        advisory_ = false;
        return;
      }
      if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
        problem_ = "locking " + quoted(lockFile) + ": " +
                   (error == EWOULDBLOCK ? "another game held it for " + std::to_string(kLockWait.count() / 1000) + " s"
                                         : osError(error));
        return;
      }
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, std::chrono::microseconds(500));
    }
  }
  ~SaveLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
  }
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  // Why the lock is not held, or nothing.
  const std::optional<std::string>& problem() const { return problem_; }
  // Whether other games are kept out for sure (so leftovers of dead saves may go).
  bool excludesOthers() const { return !problem_ && advisory_; }

 private:
  int fd_ = -1;
  bool advisory_ = true;
  std::optional<std::string> problem_;
};

FilePrefStore::FilePrefStore(std::filesystem::path file, DiagnosticSink diagnostics)
    : file_(std::move(file)), diagnostics_(std::move(diagnostics)) {
  target_ = followLinks(file_);
  try {
    std::error_code error;
    bool folderThere = fs::is_directory(target_.parent_path().empty() ? fs::path(".") : target_.parent_path(), error);
    // A first run has no folder yet, and nothing to clean or to wait for; the lock file is made by the first save.
    if (folderThere) {
      SaveLock lock(lockFile());
      if (lock.excludesOthers()) removeLeftoverTemps();
      load();
    } else {
      load();
    }
  } catch (const std::exception& e) {
    memory_ = MemoryPrefStore();
    valuesChanged();
    setAside(std::string("it could not be loaded (") + e.what() + ")");
  } catch (...) {
    memory_ = MemoryPrefStore();
    valuesChanged();
    setAside("it could not be loaded");
  }
}

FilePrefStore::~FilePrefStore() {
  if (pending()) saveNow();
}

std::filesystem::path FilePrefStore::lockFile() const { return besideTarget(target_, ".lock"); }

bool FilePrefStore::isTempFileName(const std::string& name, const std::filesystem::path& target) {
  std::string prefix = target.filename().string() + ".tmp-";
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  std::string_view rest = std::string_view(name).substr(prefix.size());  // "<pid>-<16 hex digits>"
  size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || rest.size() - dash - 1 != 16) return false;
  return rest.substr(0, dash).find_first_not_of("0123456789") == std::string_view::npos &&
         rest.substr(dash + 1).find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::string FilePrefStore::getString(std::string_view key) const {
  try {
    return memory_.getString(key);
  } catch (const std::exception&) {
    return {};
  }
}

void FilePrefStore::markChanged(std::string_view key) {
  if (changed_.find(key) == changed_.end()) changed_.emplace(key);
}

void FilePrefStore::setString(std::string_view key, std::string_view value) {
  try {
    auto it = memory_.values().find(key);
    if (it != memory_.values().end()) {
      const auto* text = std::get_if<std::string>(&it->second);
      if (text && *text == value) return;  // the game sets the same value every frame; nothing to write
    }
    memory_.setString(key, value);
    valuesChanged();
    markChanged(key);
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
    valuesChanged();
    markChanged(key);
  } catch (const std::exception& e) {
    report("could not keep preference '" + std::string(key) + "': " + e.what());
  }
}

void FilePrefStore::save() {
  if (inFrame_) {
    saveAsked_ = true;
    return;
  }
  saveNow();
}

void FilePrefStore::saveNow() {
  if (savesDisabled_) return;  // the unreadable file is kept for the player; said once
  if (!pending()) return;      // what is on disk already holds every value
  try {
    writeFile();
  } catch (const std::exception& e) {
    report("could not save preferences to " + quoted(file_) + ": " + e.what());
  } catch (...) {
    report("could not save preferences to " + quoted(file_) + ": unknown failure");
  }
  lastSaveFailed_ = pending() && !savesDisabled_;
}

// A save the frame asked for is written now whatever the interval, as an explicit save outside a
// frame would be; only values changed without a save wait for it.
void FilePrefStore::frameEnded() {
  inFrame_ = false;
  const bool asked = std::exchange(saveAsked_, false);
  if (!pending() || savesDisabled_) return;
  auto now = std::chrono::steady_clock::now();
  if (!asked && now < nextFrameSave_) return;
  saveNow();
  nextFrameSave_ = now + (lastSaveFailed_ ? kRetryAfterFailure : frameSaveInterval_);
}

// A save killed between creating its temporary file and the rename leaves the file behind. Saves
// hold the lock while theirs exists, so under the lock every one found belongs to a dead save.
void FilePrefStore::removeLeftoverTemps() const {
  fs::path dir = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    if (!isTempFileName(it->path().filename().string(), target_)) continue;
    std::error_code typeError;
    if (it->symlink_status(typeError).type() == fs::file_type::directory) continue;
    ::unlink(it->path().c_str());  // a link goes, never what it points to
  }
}

namespace {

// Every save renames a new file into place, so a file with the same device, inode, size and change
// time is the one seen last; a save need not read it again.
FilePrefStore::FileIdentity identityOf(const struct stat& s) {
  return {static_cast<std::int64_t>(s.st_dev), static_cast<std::int64_t>(s.st_ino), static_cast<std::int64_t>(s.st_size),
          static_cast<std::int64_t>(s.st_mtim.tv_sec), static_cast<std::int64_t>(s.st_mtim.tv_nsec)};
}

}  // namespace

FilePrefStore::DiskState FilePrefStore::readDisk() const {
  using Kind = DiskState::Kind;
  DiskState state;
  auto fail = [&state](Kind kind, std::string reason) {
    state.kind = kind;
    state.reason = std::move(reason);
    return std::move(state);
  };
  std::error_code error;
  auto status = fs::status(target_, error);
  if (error) {
    int code = error.value();
    // Not there, or a parent is not a searchable directory: treated as a first run; a save reports it.
    if (code == ENOENT || code == ENOTDIR || isPermissionError(code)) return state;
    return fail(Kind::Unreadable, "it cannot be checked (" + error.message() + ")");
  }
  if (!fs::exists(status)) return state;
  if (!fs::is_regular_file(status)) return fail(Kind::Unreadable, "it is not a regular file");

  int fd = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    int code = errno;
    if (code == ENOENT) return state;
    if (isPermissionError(code)) return fail(Kind::Unreadable, "it cannot be read (" + osError(code) + ")");
    return fail(Kind::Unusable, "it cannot be opened (" + osError(code) + ")");
  }
  struct stat opened {};
  if (::fstat(fd, &opened) == 0) {
    state.identity = identityOf(opened);
    if (seenOnDisk_ && *seenOnDisk_ == state.identity) {
      ::close(fd);
      state.kind = Kind::Unchanged;
      return state;
    }
  }
  auto readError = readUpTo(fd, kMaxFileBytes, state.text);
  ::close(fd);
  if (readError) {
    if (isPermissionError(*readError)) return fail(Kind::Unreadable, "it cannot be read (" + osError(*readError) + ")");
    return fail(Kind::Unusable, "it cannot be read (" + osError(*readError) + ")");
  }
  if (state.text.size() > kMaxFileBytes)
    return fail(Kind::Unusable, "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");

  // Any failure of the JSON library (bad syntax, a number beyond every range, ...) or of the shape
  // makes the file unusable; a value is taken only when the whole file is good.
  Json json;
  try {
    json = Json::parse(state.text);
  } catch (const Json::parse_error& e) {
    return fail(Kind::Unusable, "it is not valid JSON (at byte " + std::to_string(e.byte) + ")");
  } catch (const std::exception& e) {
    return fail(Kind::Unusable, std::string("it is not usable JSON (") + e.what() + ")");
  }
  if (auto problem = checkContents(json)) return fail(Kind::Unusable, *problem);
  for (const auto& [key, value] : json.items()) {
    if (value.is_string()) {
      state.values.setString(key, value.get<std::string>());
    } else {
      state.values.setInt(key, value.get<int>());
    }
  }
  state.kind = Kind::Loaded;
  return state;
}

// Another game's values may have come in with the merge; a save of only this store's own changes the
// values it holds in nothing.
void FilePrefStore::adoptMerged(MemoryPrefStore merged) {
  if (merged.values() != memory_.values()) valuesChanged();
  memory_ = std::move(merged);
}

void FilePrefStore::load() {
  DiskState disk = readDisk();
  switch (disk.kind) {
    case DiskState::Kind::Missing: return;
    case DiskState::Kind::Unchanged: return;
    case DiskState::Kind::Loaded:
      memory_ = std::move(disk.values);
      valuesChanged();
      seenOnDisk_ = disk.identity;
      return;
    case DiskState::Kind::Unusable: return setAside(disk.reason);
    case DiskState::Kind::Unreadable: return keepInPlace(disk.reason);
  }
}

void FilePrefStore::setAside(std::string_view reason, std::string_view outcome) {
  std::string message = "preferences file " + quoted(file_) + " is unusable: " + std::string(reason);
  auto aside = freeAsidePath(target_);
  std::error_code error;
  if (aside) fs::rename(target_, *aside, error);
  if (aside && !error) {
    report(message + "; moved it to " + quoted(*aside) + "; " + std::string(outcome));
    return;
  }
  savesDisabled_ = true;
  std::string why = aside ? error.message() : "no free name beside it";
  report(message + "; could not move it aside (" + why +
         "), so it is left in place and settings changed in this session will not be saved; "
         "the game starts with default settings");
}

void FilePrefStore::keepInPlace(std::string_view reason, std::string_view outcome) {
  savesDisabled_ = true;
  report("preferences file " + quoted(file_) + " is not used: " + std::string(reason) +
         "; it is left as it is and will not be saved over; " + std::string(outcome));
}

// Under the lock: what is on disk now, with this store's changed keys on top, written through a
// temporary file of its own and renamed over the file.
void FilePrefStore::writeFile() {
  auto failed = [this](const std::string& step) {
    report("could not save preferences to " + quoted(file_) + " (" + step + "); the file on disk is kept");
  };
  fs::path dir = target_.parent_path();
  std::error_code error;
  if (!dir.empty()) fs::create_directories(dir, error);
  if (error) return failed("creating directory " + quoted(dir) + ": " + error.message());
  SaveLock lock(lockFile());
  if (lock.problem()) return failed(*lock.problem());

  DiskState disk = readDisk();
  MemoryPrefStore merged = memory_;  // what this game holds, when the file gives nothing to merge with
  // Something that is not a file took its place since the start: not written over, tried again later.
  if (disk.kind == DiskState::Kind::Unreadable) return failed(disk.reason);
  if (disk.kind == DiskState::Kind::Unusable) {
    // Turned bad on disk since it was read: kept for the player, as at start.
    setAside(disk.reason, "this game's settings are saved in its place");
    if (savesDisabled_) return;
  }
  if (disk.kind == DiskState::Kind::Loaded) {
    merged = std::move(disk.values);
    for (const std::string& key : changed_) {
      const MemoryPrefStore::Value& mine = memory_.values().find(key)->second;
      if (const auto* text = std::get_if<std::string>(&mine)) merged.setString(key, *text);
      else merged.setInt(key, std::get<int>(mine));
    }
  }
  std::string text = prefsText(merged.values());  // Unchanged: this store's own values are the merge
  if (disk.kind == DiskState::Kind::Loaded && text == disk.text) {  // another game saved the same already
    adoptMerged(std::move(merged));
    changed_.clear();
    return;
  }
  if (text.size() > kMaxFileBytes) {
    return failed("it would be " + std::to_string(text.size()) + " bytes, more than the " +
                  std::to_string(kMaxFileBytes >> 20) + " MiB a start reads");
  }

  fs::path temp = besideTarget(target_, ".tmp-" + std::to_string(::getpid()) + "-" +
                                            hex(randomBits() ^ (std::uint64_t{++tempCounter_} << 48)));
  auto failure = writeDurably(temp, text);
  if (!failure && ::rename(temp.c_str(), target_.c_str()) != 0) {
    failure = WriteFailure{"replacing it with " + quoted(temp), errno, true};
  }
  if (failure) {
    if (failure->madeTemp) ::unlink(temp.c_str());  // never one that another save made
    return failed(failure->step + ": " + osError(failure->error));
  }
  syncDirectory(dir);
  adoptMerged(std::move(merged));
  changed_.clear();
  struct stat written {};
  if (::stat(target_.c_str(), &written) == 0) seenOnDisk_ = identityOf(written);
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
