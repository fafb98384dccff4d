// Several games share one preference file and save it at the same moment, round after round: each
// round starts them on the same file, and none may lose a key that any of them set, meet an empty or
// invalid file at its start or after its save, or fail a save.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace hunt {
namespace {

namespace fs = std::filesystem;

std::string keyOf(int round, int game) { return "r" + std::to_string(round) + "g" + std::to_string(game); }

// Exit codes of one game, so the parent can say what went wrong.
enum GameExit { kFine = 0, kSaid = 10, kFileBad = 11, kOwnKeyLost = 12 };

// One game: starts on the shared file, unlocks its key of the round and its latest count, saves, and
// looks at the file it just wrote (others may have saved on top since, never without its key).
[[noreturn]] void playOneGame(const fs::path& file, int round, int game, int go) {
  char byte;
  while (::read(go, &byte, 1) < 0 && errno == EINTR) {
  }
  int code = kFine;
  {
    FilePrefStore prefs(file, [&code](std::string_view) { code = kSaid; });
    prefs.setString(keyOf(round, game), "unlocked");
    prefs.setInt("latest" + std::to_string(game), round);
    prefs.setString("SoundOn", game % 2 ? "True" : "False");  // a key they all write: any one may win
    prefs.save();
    auto json = nlohmann::json::parse(hunt::testing::readFile(file), nullptr, false);
    if (code == kFine && (json.is_discarded() || !json.is_object())) code = kFileBad;
    if (code == kFine && !json.contains(keyOf(round, game))) code = kOwnKeyLost;
  }
  ::_exit(code);
}

class PrefsManyWritersTest : public ::testing::TestWithParam<int> {};

TEST_P(PrefsManyWritersTest, NoKeyIsLostNoFileIsTornAndNoSaveFails) {
  const int games = GetParam();
  constexpr int kRounds = 300;
  hunt::testing::ScratchDir scratch{"hunt-prefs-writers"};
  const fs::path file = scratch.path() / "prefs.json";
  for (int round = 0; round < kRounds; ++round) {
    std::ofstream(file, std::ios::trunc) << R"({"level1":"unlocked","MusicOn":"True","latest0":-1})";
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (int game = 0; game < games; ++game) {
      pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(go[1]);
        playOneGame(file, round, game, go[0]);
      }
      children.push_back(child);
    }
    ::close(go[0]);
    ::close(go[1]);  // all start at once
    for (int game = 0; game < games; ++game) {
      int status = 0;
      ::waitpid(children[static_cast<size_t>(game)], &status, 0);
      ASSERT_TRUE(WIFEXITED(status)) << "round " << round << ": game " << game << " died";
      ASSERT_EQ(WEXITSTATUS(status), kFine)
          << "round " << round << ": game " << game << " (10: a diagnostic, e.g. a failed save; 11: the file was "
          << "invalid after its save; 12: its own key was missing after its save)";
    }
    auto json = nlohmann::json::parse(hunt::testing::readFile(file), nullptr, false);
    ASSERT_TRUE(json.is_object()) << "round " << round << ": the file is not a JSON object";
    ASSERT_EQ(json.value("level1", ""), "unlocked") << "round " << round << " lost a key of the starting file";
    ASSERT_EQ(json.value("MusicOn", ""), "True") << "round " << round << " lost a key of the starting file";
    ASSERT_TRUE(json.value("SoundOn", "") == "True" || json.value("SoundOn", "") == "False") << "round " << round;
    for (int game = 0; game < games; ++game) {
      ASSERT_EQ(json.value("latest" + std::to_string(game), -1), round) << "round " << round << ", game " << game;
      ASSERT_EQ(json.value(keyOf(round, game), ""), "unlocked") << "round " << round << " lost " << keyOf(round, game);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Games, PrefsManyWritersTest, ::testing::Values(2, 8),
                         [](const auto& info) { return std::to_string(info.param) + "Games"; });

}  // namespace
}  // namespace hunt
