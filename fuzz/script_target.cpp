// One input as a runner script: the whole check before the first frame must accept or refuse it
// with a line number, never crash or hang.

#include <ostream>
#include <streambuf>
#include <string_view>

#include "app/runner.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace hunt;
using namespace hunt::fuzz;

// Discards what it is given.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

struct ScriptFixture {
  ScriptFixture() : w(std::make_shared<FuzzAssets>(), mainBuild()), out(&buffer), runner(*w.world, out, 60) {
    runner::addCoreCommands(runner);
    runner::addAdCommands(runner);
    runner::addViewCommands(runner);
  }
  static BuildSettings mainBuild() {
    std::string error;
    auto build = readBuildFile(std::string(HUNT_ASSETS_DIR) + "/main.build.json", error);
    return build ? *build : oneSceneBuild("Fuzz");
  }
  FuzzWorld w;
  NullBuffer buffer;
  std::ostream out;
  runner::Runner runner;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ScriptFixture fixture;
  auto problem = fixture.runner.prepare(std::string_view(reinterpret_cast<const char*>(data), size));
  if (problem && problem->line < 1) __builtin_trap();  // every refusal names a line of the script
  return 0;
}
