#pragma once
// The preference store: text keys mapped to a string or an integer, kept across runs.
//
//   FilePrefStore prefs(defaultPrefsPath(), stderrDiagnostics());
//   prefs.setString("SoundOn", "True");
//   prefs.save();                       // written atomically: temp file, flush, rename
//
// A missing key reads as "" or 0. A key holds one type at a time: reading a string key as an
// integer gives 0, and the other way round "". No operation reports an error to the game.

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
// A file that cannot be read or parsed is moved aside (never deleted), the store starts empty and
// one diagnostic names the file and where it went. A location that cannot be written gives one
// diagnostic per failing save and never stops the game. A bad file that cannot be moved aside is
// left untouched: saves then write nothing, which that one diagnostic says.
class FilePrefStore : public PrefStore {
 public:
  FilePrefStore(std::filesystem::path file, DiagnosticSink diagnostics);
  ~FilePrefStore() override;  // saves pending writes, as a normal quit does

  std::string getString(std::string_view key) const override;
  void setString(std::string_view key, std::string_view value) override;
  int getInt(std::string_view key) const override;
  void setInt(std::string_view key, int value) override;
  void save() override;

  const std::filesystem::path& file() const { return file_; }

 private:
  void load();
  void setAside(std::string_view reason);
  void writeFile();
  void report(const std::string& message) const;

  std::filesystem::path file_;
  DiagnosticSink diagnostics_;
  MemoryPrefStore memory_;
  bool dirty_ = false;
  bool savesDisabled_ = false;  // a bad file could not be moved aside; never write over it
};

// $XDG_DATA_HOME/hunt/prefs.json, else $HOME/.local/share/hunt/prefs.json, else ./hunt-prefs.json.
std::filesystem::path defaultPrefsPath();

}  // namespace hunt
