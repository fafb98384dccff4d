#pragma once
// The preference store: text keys mapped to a string or an integer, kept across runs.
//
//   FilePrefStore prefs(defaultPrefsPath(), stderrDiagnostics());
//   prefs.setString("SoundOn", "True");
//   prefs.save();                       // merged with the file on disk, written atomically
//
// A missing key reads as "" or 0. A key holds one type at a time: reading a string key as an
// integer gives 0, and the other way round "". No operation reports an error to the game.

#include <array>
#include <chrono>
#include <cstdint>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <functional>
#include <string_view>
#include <variant>

#include "engine/diagnostics.h"

namespace hunt {

class PrefStore {
 public:
  PrefStore() = default;
  PrefStore(const PrefStore&) = default;
  // A store given other values has changed: its revision moves on rather than taking the other's.
  PrefStore& operator=(const PrefStore&) {
    valuesChanged();
    return *this;
  }
  virtual ~PrefStore() = default;
  virtual std::string getString(std::string_view key) const = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual int getInt(std::string_view key) const = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  // Writes every pending value to persistent storage.
  virtual void save() = 0;
  // Every key and its value, in key order (a digest of the run's state reads them).
  using Visitor = std::function<void(std::string_view key, const std::variant<std::string, int>& value)>;
  virtual void visit(const Visitor& visitor) const = 0;
  // Called by the world around every frame. Between the two a store may hold an explicit save back
  // to the frame's end, so that the saves one frame asks for reach the disk as one; at the end it
  // may also write values that changed without a save.
  virtual void frameStarted() {}
  virtual void frameEnded() {}

  // A number that moves on whenever a value may have changed (set, or merged in from another game's
  // save) and never comes back: a reader that asks every frame may keep what it read while it stands.
  std::uint64_t revision() const { return revision_; }

 protected:
  void valuesChanged() { ++revision_; }

 private:
  std::uint64_t revision_ = 0;
};

// What a store holds, as its file would hold it (what a replay's checkpoint starts from).
std::string prefsFileText(const PrefStore& store);

// Values in memory; save() only counts. For tests.
class MemoryPrefStore : public PrefStore {
 public:
  using Value = std::variant<std::string, int>;
  std::string getString(std::string_view key) const override;
  void setString(std::string_view key, std::string_view value) override;
  int getInt(std::string_view key) const override;
  void setInt(std::string_view key, int value) override;
  void save() override { ++saves_; }
  void visit(const Visitor& visitor) const override {
    for (const auto& [key, value] : values_) visitor(key, value);
  }

  int saveCount() const { return saves_; }
  const std::map<std::string, Value, std::less<>>& values() const { return values_; }

 protected:
  std::map<std::string, Value, std::less<>> values_;

 private:
  int saves_ = 0;
};

// Values in a JSON file: one object, each key a string or an integer, written compact (the form it
// is read in, so a file that loaded always fits when saved).
//
// Several running games may share one file and none loses what another saved:
// - saves are serialised between processes by an advisory lock on "<name>.lock" beside the file;
// - a save merges: under the lock it reads the file as it is on disk and writes on top of it only the
//   keys this store changed since its last save, so two games that unlock different levels keep both;
//   a merge that changes nothing on disk writes nothing;
// - a save writes a temporary file of a name of its own ("<name>.tmp-<pid>-<random>", created
//   exclusively, never through a link), flushes it and renames it over the file, so a killed save
//   leaves the old or the new file whole; a start removes such leftovers under the lock, where no
//   running save can hold one, and never another file.
//
// The store never writes over what it could not read:
// - a file that fails to load for any reason (not JSON, a number out of range, a wrong type, too
//   large) is moved aside to "<name>.corrupt" (never deleted), the store starts empty and one
//   diagnostic names the file and where it went; if it cannot be moved aside it is left untouched
//   and saves write nothing; a save that finds the file turned bad does the same before it writes;
// - a file that exists but may not be read (permissions), or is not a regular file, is left where
//   it is, the store runs on defaults and never saves over it; one diagnostic says so;
// - a save whose file would be larger than the load limit is refused with a diagnostic, and the
//   file on disk stays.
// A path that is a symbolic link stays one: saves replace the file it points to. A location that
// cannot be written gives one diagnostic per failing save, keeps the values pending and never stops
// the game. Writes that change nothing leave the store clean, and a save with nothing pending writes
// nothing. Within a frame (between `frameStarted` and `frameEnded`) an explicit save is held to the
// frame's end, where every save the frame asked for is written at once, as one file; a process killed
// during the frame loses the frame's values as it would without the hold. Outside a frame `save`
// writes at once. `frameEnded` also saves what changed without a save, at most once every
// `kFrameSaveInterval`.
class FilePrefStore : public PrefStore {
 public:
  // Files larger than this are not preferences this game wrote.
  static constexpr std::size_t kMaxFileBytes = 16u << 20;
  // Frame-end saves of values that keep changing are coalesced to a few a second.
  static constexpr std::chrono::milliseconds kFrameSaveInterval{250};
  // After a failed save, frame-end saves try again this much later (the explicit ones at once).
  static constexpr std::chrono::milliseconds kRetryAfterFailure{5000};
  // How long a save waits for another game's save to finish before it gives up and says so.
  static constexpr std::chrono::milliseconds kLockWait{10000};

  FilePrefStore(std::filesystem::path file, DiagnosticSink diagnostics);
  ~FilePrefStore() override;  // saves pending writes, as a normal quit does

  std::string getString(std::string_view key) const override;
  void setString(std::string_view key, std::string_view value) override;
  int getInt(std::string_view key) const override;
  void setInt(std::string_view key, int value) override;
  void save() override;
  void visit(const Visitor& visitor) const override { memory_.visit(visitor); }
  void frameStarted() override { inFrame_ = true; }
  void frameEnded() override;

  const std::filesystem::path& file() const { return file_; }
  // The file saves replace: `file()` with its symbolic links followed.
  const std::filesystem::path& target() const { return target_; }
  // The lock file beside the target that serialises saves between processes.
  std::filesystem::path lockFile() const;
  // Whether `name` is the file name of a temporary file that saves of `target` write.
  static bool isTempFileName(const std::string& name, const std::filesystem::path& target);
  // False when the file on disk could not be read and is kept as it is.
  bool savesEnabled() const { return !savesDisabled_; }
  // Whether values changed since the last save.
  bool pending() const { return !changed_.empty(); }
  // Device, inode, size and modification time (seconds, nanoseconds) of a file on disk.
  using FileIdentity = std::array<std::int64_t, 5>;

  // For tests: the shortest time between two frame-end saves.
  void setFrameSaveInterval(std::chrono::milliseconds interval) { frameSaveInterval_ = interval; }

 private:
  struct DiskState;
  class SaveLock;
  void removeLeftoverTemps() const;
  void load();
  DiskState readDisk() const;
  static constexpr std::string_view kStartsOnDefaults = "the game starts with default settings";
  void setAside(std::string_view reason, std::string_view outcome = kStartsOnDefaults);
  void keepInPlace(std::string_view reason, std::string_view outcome = kStartsOnDefaults);
  void saveNow();
  void writeFile();
  void adoptMerged(MemoryPrefStore merged);
  void markChanged(std::string_view key);
  void report(const std::string& message) const;

  std::filesystem::path file_;
  std::filesystem::path target_;
  DiagnosticSink diagnostics_;
  MemoryPrefStore memory_;
  std::set<std::string, std::less<>> changed_;  // keys set since the last save; a save writes them on top
  bool savesDisabled_ = false;                  // the file could not be read and is kept; never write over it
  bool lastSaveFailed_ = false;
  bool inFrame_ = false;    // between frameStarted and frameEnded: explicit saves wait for the frame's end
  bool saveAsked_ = false;  // a save was asked for in this frame
  std::chrono::milliseconds frameSaveInterval_ = kFrameSaveInterval;
  std::chrono::steady_clock::time_point nextFrameSave_{};
  unsigned tempCounter_ = 0;
  std::optional<FileIdentity> seenOnDisk_;  // the file as this store last loaded or wrote it
};

// $XDG_DATA_HOME/hunt/prefs.json (when absolute), else $HOME/.local/share/hunt/prefs.json, else
// ./hunt-prefs.json.
std::filesystem::path defaultPrefsPath();

}  // namespace hunt
