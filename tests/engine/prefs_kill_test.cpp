// A player's progress survives the game being killed in the middle of a save: a child process saves a
// large preference file over and over and is killed at random moments, a few hundred times.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "engine/prefs.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace hunt {
namespace {

namespace fs = std::filesystem;

using hunt::testing::readFile;

// Two versions of a few hundred kilobytes in which every value differs.
void writeVersion(PrefStore& prefs, int version) {
  for (int i = 0; i < 500; ++i) {
    prefs.setString("key" + std::to_string(i), std::string(100, version == 0 ? 'a' : 'b') + std::to_string(i));
    prefs.setInt("number" + std::to_string(i), version * 100000 + i);
  }
}

TEST(PrefsKillTest, AKilledSaveLeavesTheOldOrTheNewFileWholeAndNoTempFile) {
  hunt::testing::ScratchDir scratch{"hunt-prefs-kill"};
  const fs::path dir = scratch.path();
  fs::path file = dir / "prefs.json";
  auto tempFiles = [&dir, &file] {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir))
      count += FilePrefStore::isTempFileName(entry.path().filename().string(), file);
    return count;
  };
  std::string versions[2];
  auto started = std::chrono::steady_clock::now();
  for (int v : {1, 0}) {
    FilePrefStore prefs(file, {});
    writeVersion(prefs, v);
    prefs.save();
    versions[v] = readFile(file);
  }
  // Kills land within about two rounds of saving, however fast this build runs.
  auto round = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started) / 2;

  std::mt19937 random(20261224);
  std::uniform_int_distribution<long> delayMicros(0, 2 * round.count());
  int killedMidSave = 0;
  constexpr int kKills = 300;
  for (int kill = 0; kill < kKills; ++kill) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      FilePrefStore prefs(file, {});
      ::close(ready[0]);
      ::close(ready[1]);  // loaded; saving from now on
      for (int round = 1;; ++round) {
        writeVersion(prefs, round % 2);
        prefs.save();
      }
    }
    ::close(ready[1]);
    char byte;
    while (::read(ready[0], &byte, 1) < 0 && errno == EINTR) {
    }
    ::close(ready[0]);
    ::usleep(static_cast<useconds_t>(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    std::string now = readFile(file);
    ASSERT_TRUE(now == versions[0] || now == versions[1])
        << "after kill " << kill << " the preference file is neither the old nor the new one (" << now.size()
        << " bytes): the player's progress is torn";
    killedMidSave += tempFiles() > 0;
    std::vector<std::string> said;
    { FilePrefStore next(file, [&said](std::string_view m) { said.emplace_back(m); }); }
    ASSERT_TRUE(said.empty()) << "after kill " << kill << " the next start said: " << said.front();
    ASSERT_EQ(tempFiles(), 0) << "after kill " << kill << " a temp file stayed";
  }
  EXPECT_GT(killedMidSave, 0) << "no kill landed inside a save, so the test proved nothing";
  RecordProperty("killed_mid_save", killedMidSave);
  RecordProperty("round_micros", static_cast<int>(round.count()));
}

}  // namespace
}  // namespace hunt
