#pragma once
// The preference store: text keys mapped to a string or an integer, kept across runs.
//
//   FilePrefStore prefs(defaultPrefsPath(), stderrDiagnostics());
//   prefs.setString("SoundOn", "True");
//   prefs.save();                       // written atomically: temp file, flush, rename
//
// A missing key reads as "" or 0. A key holds one type at a time: reading a string key as an
// integer gives 0, and the other way round "". No operation reports an error to the game.

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/diagnostics.h"

namespace hunt {

class PrefStore {
 public:
  virtual ~PrefStore() = default;
  virtual std::string getString(std::string_view key) const = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual int getInt(std::string_view key) const = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  // Writes every pending value to persistent storage.
  virtual void save() = 0;
};

// Values in memory; save() only counts. For tests.
class MemoryPrefStore : public PrefStore {
 public:
  using Value = std::variant<std::string, int>;
  std::string getString(std::string_view key) const override;
  void setString(std::string_view key, std::string_view value) override;
  int getInt(std::string_view key) const override;
  void setInt(std::string_view key, int value) override;
  void save() override { ++saves_; }

  int saveCount() const { return saves_; }
  const std::map<std::string, Value, std::less<>>& values() const { return values_; }

 protected:
  std::map<std::string, Value, std::less<>> values_;

 private:
  int saves_ = 0;
};

// Values in a JSON file: one object, each key a string or an integer.
//
// The store never writes over what it could not read:
// - a file that fails to load for any reason (not JSON, a number out of range, a wrong type, too
//   large) is moved aside to "<name>.corrupt" (never deleted), the store starts empty and one
//   diagnostic names the file and where it went; if it cannot be moved aside it is left untouched
//   and saves write nothing;
// - a file that exists but may not be read (permissions), or is not a regular file, is left where
//   it is, the store runs on defaults and never saves over it; one diagnostic says so.
// A path that is a symbolic link stays one: saves replace the file it points to. A save writes
// "<name>.tmp" (created exclusively, never through a link), flushes it and renames it over the
// file; a temporary file left by a killed save is removed when the next store starts. A location
// that cannot be written gives one diagnostic per failing save and never stops the game. Writes
// that change nothing leave the store clean, and a save with nothing pending writes nothing.
class FilePrefStore : public PrefStore {
 public:
  // Files larger than this are not preferences this game wrote.
  static constexpr std::size_t kMaxFileBytes = 16u << 20;

  FilePrefStore(std::filesystem::path file, DiagnosticSink diagnostics);
  ~FilePrefStore() override;  // saves pending writes, as a normal quit does

  std::string getString(std::string_view key) const override;
  void setString(std::string_view key, std::string_view value) override;
  int getInt(std::string_view key) const override;
  void setInt(std::string_view key, int value) override;
  void save() override;

  const std::filesystem::path& file() const { return file_; }
  // The file saves replace: `file()` with its symbolic links followed.
  const std::filesystem::path& target() const { return target_; }
  // The temporary file a save writes before it replaces the target.
  std::filesystem::path tempFile() const;
  // False when the file on disk could not be read and is kept as it is.
  bool savesEnabled() const { return !savesDisabled_; }

 private:
  void removeLeftoverTemps() const;
  void load();
  void loadText(const std::string& text);
  void setAside(std::string_view reason);
  void keepInPlace(std::string_view reason);
  void writeFile();
  void report(const std::string& message) const;

  std::filesystem::path file_;
  std::filesystem::path target_;
  DiagnosticSink diagnostics_;
  MemoryPrefStore memory_;
  bool dirty_ = false;
  bool savesDisabled_ = false;  // the file could not be read and is kept; never write over it
};

// $XDG_DATA_HOME/hunt/prefs.json (when absolute), else $HOME/.local/share/hunt/prefs.json, else
// ./hunt-prefs.json.
std::filesystem::path defaultPrefsPath();

}  // namespace hunt
