// The `hunt` executable as a shell runs it: signals that stop it, a closed pipe, a full disk and a
// file-size limit. Each run is a child process whose standard streams the test holds.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace hunt {
namespace {

namespace fs = std::filesystem;
using hunt::testing::readFile;

// Level 1 won with no shot fired: its animals are taken away, and the hunt unlocks level 2.
std::string winLevelOne() {
  std::string script = "set static GameMaster.LevelNo 1\nload PlayGame\nframes 1\n";
  for (int i = 0; i < 12; ++i) script += "destroy #Enemy\n";
  return script + "frames 2\n";
}

struct Child {
  pid_t pid = -1;
  int out = -1;  // the read end of its standard output
  fs::path err;  // its standard error, in a file
};

// Starts `hunt ARGS` with standard output into a pipe (or onto `outFile`) and standard error into a
// file; `limitBytes` sets a file-size limit first.
Child start(const std::vector<std::string>& args, const fs::path& errFile, const char* outFile = nullptr,
            rlim_t limitBytes = RLIM_INFINITY) {
  int pipeFds[2];
  EXPECT_EQ(::pipe(pipeFds), 0);
  Child c;
  c.err = errFile;
  c.pid = ::fork();
  if (c.pid == 0) {
    int out = outFile ? ::open(outFile, O_WRONLY) : pipeFds[1];
    int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) ::_exit(120);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    ::close(pipeFds[0]);
    int devNull = ::open("/dev/null", O_RDONLY);
    ::dup2(devNull, STDIN_FILENO);
    if (limitBytes != RLIM_INFINITY) {
      struct rlimit limit {limitBytes, limitBytes};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> argv{const_cast<char*>(HUNT_EXE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(HUNT_EXE, argv.data());
    ::_exit(121);
  }
  ::close(pipeFds[1]);
  c.out = pipeFds[0];
  return c;
}

// Reads standard output until `line` came; false when the child ended first.
bool waitForLine(const Child& c, const std::string& line, std::string& seen) {
  char buffer[4096];
  while (seen.find(line + "\n") == std::string::npos) {
    ssize_t n = ::read(c.out, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

// How the child ended, within a time bound (a child that hangs is killed and fails the test).
int waitStatus(const Child& c, std::chrono::seconds bound = std::chrono::seconds(20)) {
  auto deadline = std::chrono::steady_clock::now() + bound;
  int status = 0;
  while (::waitpid(c.pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(c.pid, SIGKILL);
      ::waitpid(c.pid, &status, 0);
      ADD_FAILURE() << "hunt did not end within " << bound.count() << " s";
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return status;
}

class ProcessTest : public ::testing::Test {
 protected:
  fs::path writeScript(const std::string& text) {
    fs::path script = dir_ / "script.hunt";
    std::ofstream(script) << text;
    return script;
  }
  std::vector<std::string> run(const fs::path& script) {
    return {"run", "--build", "main", "--prefs", prefs_.string(), script.string()};
  }

  hunt::testing::ScratchDir scratch_{"hunt-process"};
  const fs::path dir_ = scratch_.path();
  const fs::path prefs_ = dir_ / "prefs.json";
};

// Ctrl-C, a kill, a closed terminal: the game quits as it normally does, the unlock is on disk, and
// the process ends by the signal.
TEST_F(ProcessTest, EachQuitSignalAfterAWonLevelKeepsTheUnlock) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(::strsignal(signal));
    fs::remove(prefs_);
    fs::path script = writeScript(winLevelOne() + "print pref level2\nset pref-int Marker 7\nframes 2\n"
                                  "print pref-int Marker\nframes 2000000000\n");
    Child c = start(run(script), dir_ / "err.txt");
    std::string seen;
    ASSERT_TRUE(waitForLine(c, "pref-int Marker = 7", seen)) << seen << readFile(c.err);
    EXPECT_NE(seen.find("pref level2 = unlocked\n"), std::string::npos) << seen;
    ::kill(c.pid, signal);
    int status = waitStatus(c);
    ::close(c.out);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
    std::string err = readFile(c.err);
    EXPECT_NE(err.find("stopped by"), std::string::npos) << err;
    FilePrefStore after(prefs_, {});
    EXPECT_EQ(after.getString("level2"), "unlocked") << "the won level was lost";
    EXPECT_EQ(after.getInt("Marker"), 7) << "the last value set before the signal was lost";
  }
}

// `hunt run ... | head -1`: the reader goes away; the game quits and saves all the same.
TEST_F(ProcessTest, AClosedPipeEndsTheRunAndKeepsTheUnlock) {
  std::string script = winLevelOne();
  for (int i = 0; i < 20000; ++i) script += "print pref level2\nframes 1\n";
  Child c = start(run(writeScript(script)), dir_ / "err.txt");
  std::string seen;
  ASSERT_TRUE(waitForLine(c, "pref level2 = unlocked", seen)) << readFile(c.err);
  ::close(c.out);
  int status = waitStatus(c);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << "status " << status << readFile(c.err);
  EXPECT_EQ(FilePrefStore(prefs_, {}).getString("level2"), "unlocked");
}

// A file-size limit makes the save fail with a message; the process is not killed and the old file stays.
TEST_F(ProcessTest, AFileSizeLimitFailsTheSaveWithAMessage) {
  std::string old = "{\"padding\":\"" + std::string(3000, 'p') + "\"}";
  std::ofstream(prefs_) << old;
  Child c = start(run(writeScript(winLevelOne())), dir_ / "err.txt", "/dev/null", 2048);
  ::close(c.out);
  int status = waitStatus(c);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  std::string err = readFile(c.err);
  EXPECT_NE(err.find("could not save preferences"), std::string::npos) << err;
  EXPECT_NE(err.find(std::strerror(EFBIG)), std::string::npos) << err;
  EXPECT_EQ(readFile(prefs_), old) << "the old file was not kept";
}

}  // namespace
}  // namespace hunt
