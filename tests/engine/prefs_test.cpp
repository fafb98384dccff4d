#include "engine/prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hunt {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Each test gets its own directory so a leftover file can never make another test pass.
class PrefsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ = fs::temp_directory_path() / ("hunt-prefs-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  DiagnosticSink sink() {
    return [this](std::string_view message) { diagnostics_.emplace_back(message); };
  }
  std::vector<std::string> filesInDir() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
    return names;
  }

  fs::path dir_;
  std::vector<std::string> diagnostics_;
};

TEST_F(PrefsFileTest, ValuesSurviveARestartIncludingAKeyThatChangedType) {
  fs::path file = dir_ / "not" / "yet" / "there" / "prefs.json";
  {
    FilePrefStore prefs(file, sink());
    prefs.setString("PlayerName", "Ann \"the\" Hunter \xC3\xA9");
    prefs.setInt("Volume", 7);
    prefs.setInt("Lowest", INT_MIN);
    prefs.setInt("Highest", INT_MAX);
    prefs.setString("Difficulty", "hard");
    prefs.setInt("Difficulty", 3);
    prefs.setInt("SoundOn", 1);
    prefs.setString("SoundOn", "True");
    prefs.save();
  }
  FilePrefStore reloaded(file, sink());
  EXPECT_EQ(reloaded.getString("PlayerName"), "Ann \"the\" Hunter \xC3\xA9");
  EXPECT_EQ(reloaded.getInt("Volume"), 7);
  EXPECT_EQ(reloaded.getInt("Lowest"), INT_MIN);
  EXPECT_EQ(reloaded.getInt("Highest"), INT_MAX);
  EXPECT_EQ(reloaded.getInt("Difficulty"), 3);
  EXPECT_EQ(reloaded.getString("Difficulty"), "") << "a key holds one type at a time";
  EXPECT_EQ(reloaded.getString("SoundOn"), "True");
  EXPECT_EQ(reloaded.getInt("SoundOn"), 0);
  EXPECT_THAT(diagnostics_, ::testing::IsEmpty());
}

TEST_F(PrefsFileTest, MissingKeysAndWrongTypesReadAsDefaults) {
  MemoryPrefStore memory;
  FilePrefStore file(dir_ / "prefs.json", sink());
  for (PrefStore* prefs : std::vector<PrefStore*>{&memory, &file}) {
    prefs->setString("Name", "Ann");
    prefs->setInt("Volume", 5);
    EXPECT_EQ(prefs->getString("Missing"), "");
    EXPECT_EQ(prefs->getInt("Missing"), 0);
    EXPECT_EQ(prefs->getInt("Name"), 0) << "a string key read as an integer";
    EXPECT_EQ(prefs->getString("Volume"), "") << "an integer key read as a string";
    EXPECT_EQ(prefs->getString("name"), "") << "keys are case sensitive";
  }
  EXPECT_THAT(diagnostics_, ::testing::IsEmpty()) << "a missing file is a first run, not an error";
}

TEST_F(PrefsFileTest, FileIsSortedPrettyJsonWithTheValues) {
  fs::path file = dir_ / "prefs.json";
  FilePrefStore prefs(file, sink());
  prefs.setString("b", "x");
  prefs.setInt("a", -4);
  prefs.save();
  std::string text = readBytes(file);
  EXPECT_EQ(text, "{\n  \"a\": -4,\n  \"b\": \"x\"\n}\n");
  auto json = nlohmann::json::parse(text, nullptr, false);
  EXPECT_EQ(json, nlohmann::json({{"a", -4}, {"b", "x"}}));
  EXPECT_THAT(filesInDir(), ::testing::ElementsAre("prefs.json")) << "a temp file was left behind";
}

TEST_F(PrefsFileTest, DestructorSavesPendingWritesOnly) {
  fs::path file = dir_ / "prefs.json";
  { FilePrefStore untouched(file, sink()); }
  EXPECT_FALSE(fs::exists(file)) << "a store with no writes should not create a file on quit";
  {
    FilePrefStore prefs(file, sink());
    prefs.setInt("Volume", 9);
  }
  EXPECT_EQ(FilePrefStore(file, sink()).getInt("Volume"), 9) << "a setting changed before quitting was lost";
  {
    FilePrefStore prefs(file, sink());
    prefs.setInt("Volume", 4);
    prefs.save();
    fs::remove(file);
  }
  EXPECT_FALSE(fs::exists(file)) << "nothing changed since the last save, so quitting should not write";
}

struct CorruptCase {
  const char* name;
  std::string bytes;
};

void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

class CorruptPrefsTest : public PrefsFileTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptPrefsTest, FileIsSetAsideAndTheGameStartsWithDefaults) {
  fs::path file = dir_ / "prefs.json";
  fs::path aside = dir_ / "prefs.json.corrupt";
  const std::string& bytes = GetParam().bytes;
  writeBytes(file, bytes);
  {
    FilePrefStore prefs(file, sink());
    EXPECT_EQ(prefs.getString("good"), "") << "part of a bad file was loaded";
    EXPECT_EQ(prefs.getInt("a"), 0);
  }
  ASSERT_EQ(diagnostics_.size(), 1u);
  EXPECT_THAT(diagnostics_[0], HasSubstr(file.string()));
  EXPECT_THAT(diagnostics_[0], HasSubstr(aside.string()));
  EXPECT_THAT(diagnostics_[0], HasSubstr("default settings"));
  EXPECT_EQ(readBytes(aside), bytes) << "the player's bad file must be kept as it was";
  EXPECT_FALSE(fs::exists(file));

  writeBytes(file, bytes + "again");
  { FilePrefStore second(file, sink()); }
  ASSERT_EQ(diagnostics_.size(), 2u);
  EXPECT_THAT(diagnostics_[1], HasSubstr((dir_ / "prefs.json.corrupt.1").string()));
  EXPECT_EQ(readBytes(aside), bytes) << "a second bad file overwrote the first set-aside copy";
  EXPECT_EQ(readBytes(dir_ / "prefs.json.corrupt.1"), bytes + "again");
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, CorruptPrefsTest,
    ::testing::Values(CorruptCase{"GarbageBytes", std::string("\x00\xff\xfe garbage\n", 12)},
                      CorruptCase{"Empty", ""},
                      CorruptCase{"TopLevelArray", "[1,2]"},
                      CorruptCase{"Float", "{\"good\": \"x\", \"a\": 1.5}"},
                      CorruptCase{"Bool", "{\"good\": \"x\", \"a\": true}"},
                      CorruptCase{"Null", "{\"a\": null}"},
                      CorruptCase{"NestedObject", "{\"a\": {\"b\": 1}}"},
                      CorruptCase{"Truncated", "{\"good\": \"x\", \"a\": \"hel"},
                      CorruptCase{"AboveIntMax", "{\"good\": \"x\", \"a\": 2147483648}"},
                      CorruptCase{"BelowIntMin", "{\"a\": -2147483649}"},
                      CorruptCase{"Huge", "{\"a\": 123456789012345678901234567890}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsFileTest, UnwritableLocationReportsEachFailedSaveAndKeepsValues) {
  // A regular file where a directory should be: no directory can be made under it, even as root.
  writeBytes(dir_ / "blocker", "x");
  fs::path file = dir_ / "blocker" / "hunt" / "prefs.json";
  {
    FilePrefStore prefs(file, sink());
    prefs.setString("Name", "Ann");
    prefs.save();
    ASSERT_EQ(diagnostics_.size(), 1u);
    EXPECT_THAT(diagnostics_[0], HasSubstr(file.string()));
    EXPECT_THAT(diagnostics_[0], HasSubstr(std::error_code(ENOTDIR, std::system_category()).message()));
    EXPECT_EQ(prefs.getString("Name"), "Ann") << "a failed save must not lose the setting";
  }
  EXPECT_EQ(diagnostics_.size(), 2u) << "the quit save still has pending writes and fails too";
}

TEST_F(PrefsFileTest, FailedReplaceRemovesTheTempFile) {
  fs::path file = dir_ / "prefs.json";
  FilePrefStore prefs(file, sink());
  fs::create_directory(file);  // rename cannot replace a directory with a file
  prefs.setInt("Volume", 3);
  prefs.save();
  ASSERT_EQ(diagnostics_.size(), 1u);
  EXPECT_THAT(diagnostics_[0], HasSubstr(file.string()));
  EXPECT_THAT(filesInDir(), ::testing::ElementsAre("prefs.json")) << "a temp file was left behind";
  EXPECT_EQ(prefs.getInt("Volume"), 3);
  fs::remove(file);
  prefs.save();
  EXPECT_EQ(FilePrefStore(file, sink()).getInt("Volume"), 3) << "a later save should succeed";
}

// Sets or clears an environment variable for one scope.
class EnvOverride {
 public:
  EnvOverride(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~EnvOverride() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultPrefsPath, FollowsXdgThenHomeThenCurrentDirectory) {
  {
    EnvOverride xdg("XDG_DATA_HOME", "/data");
    EnvOverride home("HOME", "/home/ann");
    EXPECT_EQ(defaultPrefsPath(), fs::path("/data/hunt/prefs.json"));
  }
  {
    EnvOverride xdg("XDG_DATA_HOME", "");
    EnvOverride home("HOME", "/home/ann");
    EXPECT_EQ(defaultPrefsPath(), fs::path("/home/ann/.local/share/hunt/prefs.json"))
        << "an empty XDG_DATA_HOME counts as unset";
  }
  {
    EnvOverride xdg("XDG_DATA_HOME", nullptr);
    EnvOverride home("HOME", nullptr);
    EXPECT_EQ(defaultPrefsPath(), fs::path("hunt-prefs.json"));
  }
}

}  // namespace
}  // namespace hunt
