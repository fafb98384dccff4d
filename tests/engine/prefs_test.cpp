/*
 * Runs FilePrefStore against real files in a scratch directory and checks both what it reports and
 * what it leaves on disk. A test typically writes through one store, then opens another on the
 * same path, because only a fresh store shows what was really saved rather than what is held in
 * memory. Stores are often put in their own braces, since the destructor saves pending writes and
 * has to run before the file is inspected. Messages from the stores of a test collect in one
 * shared list, so the expected counts are running totals. Two parameterized suites cover files
 * that cannot be loaded, and the rest cover merging, temp files, frame-end saves, the revision
 * counter and the default path.
 */
#include "engine/prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace hunt {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

using hunt::testing::readFile;

// The temporary stream is destroyed at the end of the statement, which flushes and closes it, so a
// store opened on the next line sees the whole content. An existing file is truncated first.
void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Each test gets its own directory so a leftover file can never make another test pass.
class PrefsFileTest : public ::testing::Test {
 protected:
  // Copies each message, because a string_view need not outlive the call. The lambda holds `this`
  // and can be called from a store's destructor, so a store must end before the fixture does;
  // stores local to a test body do.
  DiagnosticSink sink() {
    return [this](std::string_view message) { diagnostics_.emplace_back(message); };
  }
  // Lists the top level only, in whatever order the file system gives, so callers compare without
  // regard to order.
  std::vector<std::string> filesInDir() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
    return names;
  }

  hunt::testing::ScratchDir scratch_{"hunt-prefs"};
  // Initialized from scratch_, so it has to stay declared after it: members are initialized in
  // declaration order.
  const fs::path dir_ = scratch_.path();
  std::vector<std::string> diagnostics_;
};

TEST_F(PrefsFileTest, ValuesSurviveARestartIncludingAKeyThatChangedType) {
  // None of the parent directories exist, so the save has to create them.
  fs::path file = dir_ / "not" / "yet" / "there" / "prefs.json";
  {
    FilePrefStore prefs(file, sink());
    // The quotes need escaping in JSON and the last two bytes are one UTF-8 character, so this
    // value catches both broken escaping and broken encoding.
    prefs.setString("PlayerName", "Ann \"the\" Hunter \xC3\xA9");
    prefs.setInt("Volume", 7);
    prefs.setInt("Lowest", INT_MIN);
    prefs.setInt("Highest", INT_MAX);
    // Difficulty goes from string to integer and SoundOn from integer to string, so both
    // directions are covered. The later write must remove the value of the earlier type, not sit
    // beside it.
    prefs.setString("Difficulty", "hard");
    prefs.setInt("Difficulty", 3);
    prefs.setInt("SoundOn", 1);
    prefs.setString("SoundOn", "True");
    prefs.save();
  }
  // The first store is already destroyed, so these values can only come from the file.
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
  // Both implementations run through the same interface, so the in-memory store cannot drift from
  // the file store in how it answers missing or mistyped keys.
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

TEST_F(PrefsFileTest, FileIsSortedCompactJsonWithTheValues) {
  fs::path file = dir_ / "prefs.json";
  FilePrefStore prefs(file, sink());
  // Written in the order b, a, so that the sorted output below cannot come from insertion order.
  prefs.setString("b", "x");
  prefs.setInt("a", -4);
  prefs.save();
  std::string text = readFile(file);
  EXPECT_EQ(text, "{\"a\":-4,\"b\":\"x\"}\n") << "saved in another form than the one it is read in";
  // With exceptions turned off, bad JSON gives a discarded value, so the comparison fails instead
  // of the test ending in a throw.
  auto json = nlohmann::json::parse(text, nullptr, false);
  EXPECT_EQ(json, nlohmann::json({{"a", -4}, {"b", "x"}}));
  // The lock file stays beside the preferences after a save; only the temp file has to be gone.
  EXPECT_THAT(filesInDir(), ::testing::UnorderedElementsAre("prefs.json", "prefs.json.lock"))
      << "a temp file was left behind";
}

TEST_F(PrefsFileTest, DestructorSavesPendingWritesOnly) {
  fs::path file = dir_ / "prefs.json";
  { FilePrefStore untouched(file, sink()); }
  EXPECT_FALSE(fs::exists(file)) << "a store with no writes should not create a file on quit";
  {
    FilePrefStore prefs(file, sink());
    prefs.setInt("Volume", 9);
  }
  // This temporary store loads the file, answers, and is destroyed within the statement. It has no
  // writes of its own, so it changes nothing on disk.
  EXPECT_EQ(FilePrefStore(file, sink()).getInt("Volume"), 9) << "a setting changed before quitting was lost";
  {
    FilePrefStore prefs(file, sink());
    prefs.setInt("Volume", 4);
    prefs.save();
    // With the file removed after the explicit save, a needless write by the destructor would show
    // up as a new file.
    fs::remove(file);
  }
  EXPECT_FALSE(fs::exists(file)) << "nothing changed since the last save, so quitting should not write";
}

struct CorruptCase {
  const char* name;
  std::string bytes;
};

// GoogleTest finds this overload by argument-dependent lookup. Without it a failure would dump the
// raw parameter, which for the nested cases runs to 200,000 bytes or more.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

// Adds only WithParamInterface, because PrefsFileTest already derives from Test; TestWithParam
// would bring in a second Test base.
class CorruptPrefsTest : public PrefsFileTest, public ::testing::WithParamInterface<CorruptCase> {};

// Plays two starts on bad files. The first file must move to ".corrupt" and the second to
// ".corrupt.1", each byte for byte, so that a repeated failure cannot destroy the earlier copy.
TEST_P(CorruptPrefsTest, FileIsSetAsideAndTheGameStartsWithDefaults) {
  fs::path file = dir_ / "prefs.json";
  fs::path aside = dir_ / "prefs.json.corrupt";
  const std::string& bytes = GetParam().bytes;
  writeBytes(file, bytes);
  {
    // Nothing is set on this store, so its destructor has nothing to save and the original path
    // must stay empty afterwards.
    FilePrefStore prefs(file, sink());
    EXPECT_EQ(prefs.getString("good"), "") << "part of a bad file was loaded";
    EXPECT_EQ(prefs.getInt("a"), 0);
  }
  ASSERT_EQ(diagnostics_.size(), 1u);
  EXPECT_THAT(diagnostics_[0], HasSubstr(file.string()));
  EXPECT_THAT(diagnostics_[0], HasSubstr(aside.string()));
  EXPECT_THAT(diagnostics_[0], HasSubstr("default settings"));
  EXPECT_EQ(readFile(aside), bytes) << "the player's bad file must be kept as it was";
  EXPECT_FALSE(fs::exists(file));

  // The suffix makes the second file differ from the first, so the two set-aside copies can be
  // told apart.
  writeBytes(file, bytes + "again");
  { FilePrefStore second(file, sink()); }
  ASSERT_EQ(diagnostics_.size(), 2u);
  EXPECT_THAT(diagnostics_[1], HasSubstr((dir_ / "prefs.json.corrupt.1").string()));
  EXPECT_EQ(readFile(aside), bytes) << "a second bad file overwrote the first set-aside copy";
  EXPECT_EQ(readFile(dir_ / "prefs.json.corrupt.1"), bytes + "again");
}

// The garbage case passes its length of 12 because the bytes begin with a NUL, at which a plain C
// string would end. The two integer cases lie one step outside a 32-bit int: 2147483648 is INT_MAX
// + 1 and -2147483649 is INT_MIN - 1. 1e400 is beyond the range of a double, about 1.8e308. The
// deeply nested cases would exhaust the stack of a loader that recursed once per level.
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
                      CorruptCase{"Huge", "{\"a\": 123456789012345678901234567890}"},
                      CorruptCase{"NumberBeyondEveryRange", "{\"good\": \"x\", \"a\": 1e400}"},
                      CorruptCase{"NestedDeep", std::string(100000, '[') + std::string(100000, ']')},
                      CorruptCase{"ObjectsNestedDeep", [] {
                                    // Builds 50,000 objects one inside the other around a single
                                    // 1. This is well-formed JSON, so it has to be refused for its
                                    // shape and not for its syntax.
                                    std::string s;
                                    for (int i = 0; i < 50000; ++i) s += "{\"a\":";
                                    return s + "1" + std::string(50000, '}');
                                  }()}),
    [](const auto& info) { return std::string(info.param.name); });

// What lies at the preferences path when the game starts, and what must be on disk after the player
// unlocked a level and quit. Nothing the store could not read may be written over.
enum class Outcome { MovedAside, KeptInPlace };

// One thing that can lie at the path, with the outcome expected for it. `says` is a fragment that
// the single diagnostic must contain, next to "default settings".
struct OnDiskCase {
  const char* name;
  // Puts something at `file` (in `dir`) and returns the bytes that must survive.
  std::function<std::string(const fs::path& dir, const fs::path& file)> prepare;
  Outcome outcome;
  const char* says;
  bool asOtherUser = false;  // root reads everything; the case runs as "nobody" then
};

// Prints the name, since the std::function member has no readable form.
void PrintTo(const OnDiskCase& c, std::ostream* os) { *os << c.name; }

class PrefsOnDiskTest : public PrefsFileTest, public ::testing::WithParamInterface<OnDiskCase> {
 protected:
  // One run of the game: reads the level key, unlocks level 9 and quits. Returns what went wrong.
  std::string playAndQuit(const fs::path& file) {
    // Problems are gathered as text rather than with EXPECT, because this may run in a forked
    // child, where a recorded failure would stay in the child's memory and never reach the
    // parent's results.
    std::string problems;
    FilePrefStore prefs(file, sink());
    if (prefs.getString("level5") != "") problems += "part of the unreadable file was loaded; ";
    prefs.setString("level9", "unlocked");
    prefs.save();
    // Loading and saving together may give only one message: the start explains the problem, and
    // the save that follows must not report it again. The count is taken before the destructor
    // runs.
    if (diagnostics_.size() != 1) problems += std::to_string(diagnostics_.size()) + " diagnostics; ";
    for (const std::string& d : diagnostics_)
      if (d.find(GetParam().says) == std::string::npos || d.find("default settings") == std::string::npos)
        problems += "diagnostic '" + d + "' does not say '" + GetParam().says + "'; ";
    return problems;
  }
};

// Prepares the path, plays one run of the game, then checks the disk by outcome. The play step
// runs in a child process only when the case needs an ordinary user and the test runs as root.
TEST_P(PrefsOnDiskTest, ProgressOnDiskIsNeverWrittenOver) {
  const OnDiskCase& c = GetParam();
  fs::path file = dir_ / "prefs.json";
  std::string original = c.prepare(dir_, file);
  if (c.asOtherUser && ::geteuid() == 0) {
    // The child gives up root below and still has to be able to create files in this directory, so
    // it is opened to everyone first.
    fs::permissions(dir_, fs::perms::all);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group goes first, because after setuid the process no longer has the right to change
      // it. Exit code 2 means the switch failed, 1 that the game went wrong and 0 that all was
      // well; _exit skips the child's copy of the fixture cleanup and the test report.
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
      std::string problems = playAndQuit(file);
      if (!problems.empty()) std::fprintf(stderr, "%s\n", problems.c_str());
      ::_exit(problems.empty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the game run as another user went wrong (see above)";
  } else {
    EXPECT_EQ(playAndQuit(file), "");
  }
  // Asked after the run, so that a link which survived leads to its real file. The set-aside copy
  // is expected beside that file, not beside the link.
  fs::path target = fs::is_symlink(file) ? dir_ / "real.json" : file;
  if (c.outcome == Outcome::MovedAside) {
    EXPECT_EQ(readFile(fs::path(target.string() + ".corrupt")), original) << "the unreadable file was lost";
    // Moving the bad file away has to free the path, so that the level unlocked in the same run is
    // saved there.
    EXPECT_EQ(FilePrefStore(file, sink()).getString("level9"), "unlocked") << "the new progress was not saved";
  } else if (fs::is_regular_file(target)) {
    EXPECT_EQ(readFile(target), original) << "the file that could not be read was written over";
  } else {
    // Reached for the directory and the pipe, which have no bytes to compare. It is enough that
    // something other than a regular file still stands there and that nothing was moved.
    EXPECT_TRUE(fs::exists(target)) << "what stood at the path was removed";
    EXPECT_FALSE(fs::is_regular_file(target)) << "a save replaced what stood at the path";
    EXPECT_FALSE(fs::exists(target.string() + ".corrupt")) << "a file that is not corrupt was moved aside";
  }
  for (const std::string& name : filesInDir())
    EXPECT_FALSE(FilePrefStore::isTempFileName(name, target)) << "a temp file was left behind: " << name;
}

// Returns the bytes it wrote, so a case can create its file and name the expected content in one
// expression.
std::string writeProgress(const fs::path& file, const std::string& bytes) {
  writeBytes(file, bytes);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsOnDiskTest,
    ::testing::Values(
        OnDiskCase{"NumberOutOfRange",
                   [](const fs::path&, const fs::path& f) {
                     // The level key is valid and only the number is out of range, so a loader
                     // that kept the good part would be caught by the check on level5.
                     return writeProgress(f, R"({"level5": "unlocked", "x": 1e400})");
                   },
                   Outcome::MovedAside, "moved it to"},
        OnDiskCase{"TooLarge",
                   [](const fs::path&, const fs::path& f) {
                     // Valid JSON that is 14 bytes over the limit, from the 12 characters before
                     // the value and the 2 after it, so only its size can get it refused.
                     return writeProgress(f, "{\"level5\": \"" + std::string(FilePrefStore::kMaxFileBytes, 'x') + "\"}");
                   },
                   Outcome::MovedAside, "larger than"},
        OnDiskCase{"LinkToACorruptFile",
                   [](const fs::path& d, const fs::path& f) {
                     // The relative target resolves against the link's own directory, and a link
                     // may be made before the file it points to exists.
                     fs::create_symlink("real.json", f);
                     return writeProgress(d / "real.json", R"({"level5": unlocked})");
                   },
                   Outcome::MovedAside, "moved it to"},
        OnDiskCase{"NoReadPermission",
                   [](const fs::path&, const fs::path& f) {
                     std::string bytes = writeProgress(f, R"({"level5": "unlocked"})");
                     fs::permissions(f, fs::perms::none);
                     return bytes;
                   },
                   Outcome::KeptInPlace, "left as it is", /*asOtherUser=*/true},
        OnDiskCase{"ADirectory",
                   [](const fs::path&, const fs::path& f) {
                     // The returned string is empty because a directory has no content, and the
                     // check for this case does not look at it.
                     fs::create_directory(f);
                     return std::string();
                   },
                   Outcome::KeptInPlace, "not a regular file"},
        OnDiskCase{"APipe",
                   [](const fs::path&, const fs::path& f) {
                     ::mkfifo(f.c_str(), 0644);
                     // Opening a pipe for reading normally blocks until a writer appears, so a
                     // store that did so before checking the file type would hang here.
                     return std::string();
                   },
                   Outcome::KeptInPlace, "not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

// Loads and saves through a link. The write has to land in real.json, and the lock file has to be
// named after it too, so that games using either path share one lock.
TEST_F(PrefsFileTest, ALinkStaysALinkAndItsFileIsSaved) {
  fs::path file = dir_ / "prefs.json";
  writeBytes(dir_ / "real.json", R"({"level2": "unlocked"})");
  fs::create_symlink("real.json", file);
  {
    FilePrefStore prefs(file, sink());
    EXPECT_EQ(prefs.getString("level2"), "unlocked");
    prefs.setString("level3", "unlocked");
  }
  EXPECT_TRUE(fs::is_symlink(file)) << "saving replaced the player's link with a file";
  EXPECT_EQ(FilePrefStore(dir_ / "real.json", sink()).getString("level3"), "unlocked");
  EXPECT_THAT(diagnostics_, ::testing::IsEmpty());
  EXPECT_THAT(filesInDir(), ::testing::UnorderedElementsAre("prefs.json", "real.json", "real.json.lock"));
}

TEST_F(PrefsFileTest, OnlyLeftoversOfKilledSavesGoAtStartAndNothingBlocksASave) {
  fs::path file = dir_ / "prefs.json";
  writeBytes(file, R"({"level2": "unlocked"})");
  // A temp name is the file's name, ".tmp-", a number, a dash and 16 hexadecimal digits. The
  // assertion confirms that this sample counts as one; otherwise the cleanup check below would
  // prove nothing.
  const std::string leftover = "prefs.json.tmp-4242-00000000deadbeef";
  ASSERT_TRUE(FilePrefStore::isTempFileName(leftover, file));
  writeBytes(dir_ / leftover, R"({"level2": "unlo)");
  writeBytes(dir_ / "victim", "keep me");
  // The link has a matching name, so it is removed, but the removal must not follow it to the
  // victim.
  fs::create_symlink("victim", dir_ / "prefs.json.tmp-1-0123456789abcdef");
  // Not ours: other programs' files, an older build's fixed name, a folder where a save used to write.
  for (const char* name : {"prefs.json.tmp", "prefs.json.tmp-4242", "prefs.json.tmp-notapid", "prefs.json.tmp-1-xyz"})
    writeBytes(dir_ / name, "someone else's");
  fs::create_directory(dir_ / "prefs.json.tmp-7-0000000000000000");
  // The loop above made this name a regular file; it is replaced by a directory, which a save
  // writing to that fixed name could not open.
  fs::remove(dir_ / "prefs.json.tmp");
  fs::create_directory(dir_ / "prefs.json.tmp");
  {
    FilePrefStore prefs(file, sink());
    // Checked before any write, so the cleanup is the work of the start alone. The leftover and
    // the link are gone, while names that only resemble the pattern stay, as does the directory
    // whose name fits it.
    EXPECT_THAT(filesInDir(), ::testing::UnorderedElementsAre("prefs.json", "prefs.json.lock", "victim",
                                                              "prefs.json.tmp", "prefs.json.tmp-4242",
                                                              "prefs.json.tmp-notapid", "prefs.json.tmp-1-xyz",
                                                              "prefs.json.tmp-7-0000000000000000"));
    EXPECT_EQ(prefs.getString("level2"), "unlocked");
    prefs.setString("level3", "unlocked");
    prefs.save();
  }
  EXPECT_THAT(diagnostics_, ::testing::IsEmpty()) << "something at an old temporary name blocked the save";
  EXPECT_EQ(FilePrefStore(file, sink()).getString("level3"), "unlocked");
  EXPECT_EQ(readFile(dir_ / "victim"), "keep me");
  EXPECT_EQ(readFile(dir_ / "prefs.json.tmp-4242"), "someone else's");
}

TEST_F(PrefsFileTest, ALinkedPathCleansNothingBesideTheLinkOrItsTarget) {
  fs::create_directory(dir_ / "docs");
  writeBytes(dir_ / "docs" / "notes.txt", "{}");
  writeBytes(dir_ / "docs" / "notes.txt.tmp", "unrelated");
  writeBytes(dir_ / "prefs.json.tmp", "unrelated too");
  // The target holds an empty JSON object, so it loads without being set aside, and any file that
  // vanishes was taken by the cleanup.
  fs::create_symlink("docs/notes.txt", dir_ / "prefs.json");
  { FilePrefStore prefs(dir_ / "prefs.json", sink()); }
  EXPECT_EQ(readFile(dir_ / "docs" / "notes.txt.tmp"), "unrelated");
  EXPECT_EQ(readFile(dir_ / "prefs.json.tmp"), "unrelated too");
}

// Two games on one file: each save writes its own changes on top of what the other saved.
TEST_F(PrefsFileTest, SavesMergeWithWhatAnotherGameSaved) {
  fs::path file = dir_ / "prefs.json";
  writeBytes(file, R"({"SoundOn": "True"})");
  // Both stores load before either one saves, so each starts with SoundOn as "True" and knows
  // nothing of the other's changes. When the first saves again, its view of SoundOn is out of date
  // and must not overwrite the "False" that the second has saved.
  FilePrefStore first(file, sink());
  FilePrefStore second(file, sink());
  first.setString("level2", "unlocked");
  second.setString("level10", "unlocked");
  second.setString("SoundOn", "False");
  first.save();
  second.save();
  first.setInt("L2", 1);  // a later save of the first writes its new key, not its old view of the rest
  first.save();
  FilePrefStore after(file, sink());
  EXPECT_EQ(after.getString("level2"), "unlocked");
  EXPECT_EQ(after.getString("level10"), "unlocked");
  EXPECT_EQ(after.getString("SoundOn"), "False") << "a save wrote back a value it had not changed";
  EXPECT_EQ(after.getInt("L2"), 1);
  EXPECT_EQ(first.getString("level10"), "unlocked") << "a save shows the merged values";
  EXPECT_THAT(diagnostics_, ::testing::IsEmpty());
}

TEST_F(PrefsFileTest, AFileThatTurnedBadBeforeASaveIsSetAsideNotWrittenOver) {
  fs::path file = dir_ / "prefs.json";
  FilePrefStore prefs(file, sink());
  prefs.setString("level2", "unlocked");
  // The file was missing when the store loaded, so only the read that a save makes before merging
  // can notice the damage.
  writeBytes(file, "{\"level3\": ");
  prefs.save();
  ASSERT_EQ(diagnostics_.size(), 1u);
  EXPECT_THAT(diagnostics_[0], HasSubstr("moved it to"));
  EXPECT_EQ(readFile(dir_ / "prefs.json.corrupt"), "{\"level3\": ");
  EXPECT_EQ(FilePrefStore(file, sink()).getString("level2"), "unlocked");
}

// A file of about 16 MiB that loaded is saved in a form that loads again; one that would no longer
// fit is not renamed into place, and the file on disk stays.
TEST_F(PrefsFileTest, ALargeFileThatLoadedRoundTripsAndAnOversizedSaveIsRefused) {
  fs::path file = dir_ / "prefs.json";
  std::string text = "{";
  // About two thousand keys: saved pretty-printed (four bytes more a key) it would no longer load.
  const std::string value(8000, 'v');
  // An entry with a four-digit index takes 8011 bytes and the loop stops within 8300 bytes of the
  // limit, so at least about 289 bytes stay free. The level2 entry needs 20. Pretty-printing some
  // 2,090 keys would add over 8,300 bytes and could not fit.
  for (int i = 0; text.size() < FilePrefStore::kMaxFileBytes - 8300; ++i)
    text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":\"" + value + "\"";
  text += "}";
  writeBytes(file, text);
  {
    FilePrefStore prefs(file, sink());
    ASSERT_EQ(prefs.getString("k0"), value);
    prefs.setString("level2", "unlocked");
    prefs.save();
  }
  EXPECT_THAT(diagnostics_, ::testing::IsEmpty());
  EXPECT_LE(fs::file_size(file), FilePrefStore::kMaxFileBytes);
  std::string saved = readFile(file);
  {
    FilePrefStore prefs(file, sink());
    EXPECT_EQ(prefs.getString("level2"), "unlocked") << "the saved file did not load";
    EXPECT_THAT(diagnostics_, ::testing::IsEmpty());
    // At most about 8300 bytes are free, so 300,000 more must be refused whatever size the loop
    // ended on.
    prefs.setString("big", std::string(300000, 'b'));
    prefs.save();
    ASSERT_EQ(diagnostics_.size(), 1u);
    EXPECT_THAT(diagnostics_[0], HasSubstr("MiB a start reads"));
    EXPECT_THAT(diagnostics_[0], HasSubstr("kept"));
    EXPECT_EQ(prefs.getString("big").size(), 300000u) << "a refused save lost the value in memory";
    // Replaces the value that did not fit before the destructor runs, so the quit save is small
    // enough to succeed.
    prefs.setString("big", "small");
  }
  EXPECT_NE(readFile(file).find("\"big\":\"small\""), std::string::npos) << "the quit save after the refusal";
}

// Values changed in a frame reach the disk at its end, coalesced to a few saves a second.
TEST_F(PrefsFileTest, FrameEndSavesWhatChangedAtMostEveryInterval) {
  fs::path file = dir_ / "prefs.json";
  FilePrefStore prefs(file, sink());
  prefs.setFrameSaveInterval(std::chrono::milliseconds(200));
  // Nothing is pending yet, so the end of this frame must not touch the disk.
  prefs.frameEnded();
  EXPECT_FALSE(fs::exists(file)) << "a frame without changes wrote";
  prefs.setString("level2", "unlocked");
  prefs.frameEnded();
  // Read through a separate store, since `prefs` would answer from memory whether or not it had
  // saved.
  EXPECT_EQ(FilePrefStore(file, sink()).getString("level2"), "unlocked") << "the first change waited";
  auto lastSave = std::chrono::steady_clock::now();
  prefs.setString("level3", "unlocked");
  prefs.frameEnded();
  // On a stalled machine the 200 ms may already be over, and then a save is correct. The check is
  // therefore made only below 150 ms, which leaves 50 ms for the time between the real save and
  // lastSave.
  if (std::chrono::steady_clock::now() - lastSave < std::chrono::milliseconds(150)) {
    EXPECT_EQ(FilePrefStore(file, sink()).getString("level3"), "") << "saves were not coalesced";
  }
  // The wait alone is longer than the interval, so the next frame end has to write level3 although
  // nothing new was set.
  std::this_thread::sleep_for(std::chrono::milliseconds(220));
  prefs.frameEnded();
  EXPECT_EQ(FilePrefStore(file, sink()).getString("level3"), "unlocked");
  EXPECT_FALSE(prefs.pending());
  EXPECT_THAT(diagnostics_, ::testing::IsEmpty());
}

// The saves one frame asks for (the menu's first start saves after each switch it sets) are one
// write at the frame's end, and that write does not wait for the frame-end interval.
TEST_F(PrefsFileTest, SavesAskedWithinAFrameAreWrittenTogetherAtItsEnd) {
  fs::path file = dir_ / "prefs.json";
  FilePrefStore prefs(file, sink());
  // With an hour between frame-end saves, a write seen later in this test cannot be due to the
  // interval running out.
  prefs.setFrameSaveInterval(std::chrono::hours(1));
  prefs.frameStarted();
  prefs.setString("SoundOn", "True");
  prefs.save();
  prefs.setString("MusicOn", "True");
  prefs.save();
  EXPECT_FALSE(fs::exists(file)) << "a save inside the frame wrote before the frame's end";
  prefs.frameEnded();
  EXPECT_EQ(readFile(file), "{\"MusicOn\":\"True\",\"SoundOn\":\"True\"}\n");

  // The previous frame has just saved, so this one is well inside the interval; only the explicit
  // save request can bring the value to disk.
  prefs.frameStarted();
  prefs.setString("SoundOn", "False");
  prefs.save();
  prefs.frameEnded();
  EXPECT_EQ(FilePrefStore(file, sink()).getString("SoundOn"), "False") << "an asked-for save waited for the interval";

  // No frame is open here, so save() has to write at once instead of leaving the work to a frame
  // end that may not come.
  prefs.setString("level2", "unlocked");
  prefs.save();
  EXPECT_EQ(FilePrefStore(file, sink()).getString("level2"), "unlocked") << "a save between frames waited";
  EXPECT_FALSE(prefs.pending());
  EXPECT_THAT(diagnostics_, ::testing::IsEmpty());
}

TEST_F(PrefsFileTest, AWriteThatChangesNothingIsNotSaved) {
  fs::path file = dir_ / "prefs.json";
  FilePrefStore prefs(file, sink());
  prefs.setString("level5", "unlocked");
  prefs.setInt("L2", 1);
  prefs.save();
  ASSERT_TRUE(fs::exists(file));
  fs::remove(file);  // so any further write shows
  for (int frame = 0; frame < 3; ++frame) {
    prefs.setString("level5", "unlocked");  // as a won level does every frame
    prefs.setInt("L2", 1);
    prefs.save();
  }
  EXPECT_FALSE(fs::exists(file)) << "the same values were written again";
  // The file was removed above, so its return shows that a change of type alone is enough to cause
  // a write.
  prefs.setInt("level5", 1);  // the same key with another type is a change
  prefs.save();
  EXPECT_EQ(FilePrefStore(file, sink()).getInt("level5"), 1);
}

// Readers that ask every frame keep what they read while the revision stands, so it must move with
// every change, another game's values merged in by a save included, and never come back.
TEST_F(PrefsFileTest, TheRevisionMovesWithEveryChangeAndOnlyThen) {
  fs::path file = dir_ / "prefs.json";
  FilePrefStore prefs(file, sink());
  FilePrefStore other(file, sink());
  struct Step {
    const char* what;
    std::function<void()> run;
    bool moves;
  };
  // The steps build on each other and must keep this order: "the same value" is only the same
  // because of the step before it. L2 is set so that the last save has something pending; a save
  // without changes writes nothing and might not merge.
  const Step steps[] = {
      {"a new key", [&] { prefs.setString("level5", "unlocked"); }, true},
      {"the same value", [&] { prefs.setString("level5", "unlocked"); }, false},
      {"a save of its own values", [&] { prefs.save(); }, false},
      {"another value", [&] { prefs.setString("level5", "locked"); }, true},
      {"another type", [&] { prefs.setInt("level5", 1); }, true},
      {"the same number", [&] { prefs.setInt("level5", 1); }, false},
      {"a key for the next save", [&] { prefs.setInt("L2", 1); }, true},
      {"a save that merges another game's key", [&] {
         // The other game has to save first, so that its key is already in the file when `prefs`
         // merges.
         other.setString("SoundOn", "False");
         other.save();
         prefs.save();
       }, true},
  };
  for (const Step& step : steps) {
    const std::uint64_t before = prefs.revision();
    step.run();
    EXPECT_EQ(prefs.revision() != before, step.moves) << step.what;
    // The revision may stand still but not fall, or a reader could meet an old number again and
    // keep stale values.
    EXPECT_GE(prefs.revision(), before) << step.what;
  }
  EXPECT_EQ(prefs.getString("SoundOn"), "False");

  hunt::MemoryPrefStore memory;
  memory.setString("MusicOn", "True");
  const std::uint64_t set = memory.revision();
  // The new store is empty and has its own revision. Simply copying that number could bring back
  // one already shown, so the assignment has to move past it.
  memory = hunt::MemoryPrefStore();
  EXPECT_GT(memory.revision(), set) << "a store given other values went back to a revision it had shown";
}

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
    // ENOTDIR is the system's error for a path that goes through a regular file, so the message
    // must carry the real cause.
    EXPECT_THAT(diagnostics_[0], HasSubstr(std::error_code(ENOTDIR, std::system_category()).message()));
    EXPECT_EQ(prefs.getString("Name"), "Ann") << "a failed save must not lose the setting";
  }
  // A failed save leaves the change pending, so the destructor tries again and adds the second
  // message.
  EXPECT_EQ(diagnostics_.size(), 2u) << "the quit save still has pending writes and fails too";
}

TEST_F(PrefsFileTest, FailedReplaceRemovesTheTempFile) {
  fs::path file = dir_ / "prefs.json";
  // The store loads while the path is still empty; the directory appears afterwards, so the
  // failure comes from the save and not from the start.
  FilePrefStore prefs(file, sink());
  fs::create_directory(file);  // rename cannot replace a directory with a file
  prefs.setInt("Volume", 3);
  prefs.save();
  ASSERT_EQ(diagnostics_.size(), 1u);
  EXPECT_THAT(diagnostics_[0], HasSubstr(file.string()));
  EXPECT_THAT(filesInDir(), ::testing::UnorderedElementsAre("prefs.json", "prefs.json.lock"))
      << "a temp file was left behind";
  EXPECT_EQ(prefs.getInt("Volume"), 3);
  fs::remove(file);
  // No value is set again: the failed save must have left Volume pending for this one to write.
  prefs.save();
  EXPECT_EQ(FilePrefStore(file, sink()).getInt("Volume"), 3) << "a later save should succeed";
}

// Sets or clears an environment variable for one scope.
class EnvOverride {
 public:
  EnvOverride(const char* name, const char* value) : name_(name) {
    // Copied into a string, because the pointer from getenv may become invalid once the variable
    // is changed. A variable that was not set leaves old_ empty.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  // Tells "was set to an empty string" from "was not set": the first is put back as empty, the
  // second is removed again.
  ~EnvOverride() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> old_;
};

// Each block overrides both variables and restores them at its closing brace, so the result does
// not depend on the environment of whoever runs the test.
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
    // A null value removes the variable, unlike the empty string above. With neither variable set,
    // the path is relative and has a file name of its own.
    EnvOverride xdg("XDG_DATA_HOME", nullptr);
    EnvOverride home("HOME", nullptr);
    EXPECT_EQ(defaultPrefsPath(), fs::path("hunt-prefs.json"));
  }
}

}  // namespace
}  // namespace hunt
