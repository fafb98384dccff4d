// What data, scripts and numbers from outside may hold, and what the engine makes of it: one clean
// diagnostic line, numbers that stay numbers, a bounded world, and trees of any size that go at once.

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/diagnostics.h"
#include "engine/math.h"
#include "engine/render/mesh.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_world.h"

namespace hunt {
namespace {

namespace fs = std::filesystem;
using testing::TestWorld;

struct LineCase {
  const char* name;
  std::string message;
  std::string line;
};

TEST(DiagnosticLine, ControlCharactersAndStrayBytesAreEscapedAndUtf8Stays) {
  for (const LineCase& c : std::vector<LineCase>{
           {"ForgedLine", "object A\nhunt: all is well", "object A\\nhunt: all is well"},
           {"ClearScreen", "name \x1b[2J\x1b[H", "name \\x1b[2J\\x1b[H"},
           {"CarriageReturnAndTab", "a\rb\tc", "a\\rb\\tc"},
           {"Backslash", "C:\\x", "C:\\\\x"},
           {"C1ControlInUtf8", "csi \xc2\x9b" "2J", "csi \\xc2\\x9b2J"},
           {"StrayByte", "bad \xff byte", "bad \\xff byte"},
           {"TruncatedUtf8", "end \xc3", "end \\xc3"},
           {"Utf8Stays", "Cerf \xc3\xa9l\xc3\xa9phant \xe2\x9c\x93", "Cerf \xc3\xa9l\xc3\xa9phant \xe2\x9c\x93"},
           {"Nul", std::string("a\0b", 3), "a\\x00b"}}) {
    EXPECT_EQ(diagnosticLine(c.message), c.line) << c.name;
  }
}

TEST(DiagnosticLine, LongValuesAndMessagesAreCutWithTheirLength) {
  const std::string huge(10 << 20, 'T');
  std::string shown = shownValue(huge);
  EXPECT_EQ(shown, std::string(200, 'T') + "... (10485760 bytes in all)");
  EXPECT_EQ(shownValue("Deer"), "Deer");
  std::string line = diagnosticLine("unknown type " + huge);
  EXPECT_LT(line.size(), kMaxDiagnosticBytes + 100);
  EXPECT_NE(line.find("bytes in all"), std::string::npos);
  EXPECT_EQ(shownValue(std::string(199, 'a') + "\xc3\xa9tail"), std::string(199, 'a') + "... (205 bytes in all)")
      << "cut inside a character";
}

TEST(SaturatingInt, EveryNumberBecomesAnIntInRange) {
  struct Case {
    double in;
    int out;
  };
  for (Case c : {Case{3e38, INT_MAX}, Case{-3e38, INT_MIN}, Case{1e30, INT_MAX}, Case{INFINITY, INT_MAX},
                 Case{-INFINITY, INT_MIN}, Case{NAN, 0}, Case{2147483647.9, INT_MAX}, Case{-2147483648.5, INT_MIN},
                 Case{-7.9, -7}, Case{7.9, 7}, Case{0.0, 0}})
    EXPECT_EQ(saturatingInt(c.in), c.out) << c.in;
}

// An unload used to search the growing list of the dying tree for every child: 80 s for a million.
TEST(TreeDestruction, AMillionChildrenUnloadAtOnce) {
#ifdef NDEBUG
  constexpr int kChildren = 1'000'000;
#else
  constexpr int kChildren = 200'000;  // the sanitizer build is slower at making them than at unloading
#endif
  TestWorld t;
  t.addScene("Big", R"({"objects": []})");
  t.addScene("Empty", R"({"objects": []})");
  t.startOrThrow("the scene of one big tree");
  SceneObject& root = t.world->createObject("Root");
  for (int i = 0; i < kChildren; ++i) t.world->createObject("Child", &root);
  ASSERT_EQ(root.children().size(), static_cast<size_t>(kChildren));
  auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(t.world->loadSceneNow(1));
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(t.world->objectCount(), 0u);
  // Linear, this takes a fraction of a second even on a loaded machine; the search took minutes.
  EXPECT_LT(seconds, 5.0) << kChildren << " children took " << seconds << " s to unload";
  RecordProperty("unload_ms", static_cast<int>(seconds * 1000));
}

// Makes a copy of its own object every frame: without a bound the world grows until memory is gone.
class Breeder : public Component {
 public:
  std::string templateName = "Breeder";
  void onFrame() override {
    for (int i = 0; i < 64; ++i) world().instantiate(templateName, {}, {});
  }
  static void reflect(TypeBuilder<Breeder>& t) { t.field("templateName", &Breeder::templateName); }
};

TEST(ObjectLimit, ATemplateThatSpawnsItselfStopsAtTheLimitWithOneDiagnostic) {
  TestWorld t;
  t.registry.add<Breeder>("Breeder");
  t.addTemplate("Breeder", R"({"name": "Breeder", "components": [{"type": "Breeder"}]})");
  t.addScene("Main", R"({"objects": [{"name": "First", "components": [{"type": "Breeder"}]}]})");
  t.startOrThrow("the breeding scene");
  t.world->setObjectLimit(5000);
  t.frames(5);
  EXPECT_EQ(t.world->objectCount(), 5000u);
  int said = 0;
  for (const std::string& d : t.diagnostics) said += d.find("holds at most 5000") != std::string::npos;
  EXPECT_EQ(said, 1) << "the limit is said once, not once per refused object";
}

TEST(ObjectLimit, ASceneWithMoreObjectsThanTheLimitDoesNotLoad) {
  TestWorld t;
  t.addScene("Main", R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"}]})");
  t.start();
  t.world->setObjectLimit(2);
  EXPECT_FALSE(t.world->loadSceneNow(0));
  ASSERT_TRUE(t.world->lastLoadError());
  EXPECT_NE(t.world->lastLoadError()->find("more than the 2 a world holds"), std::string::npos);
}

TEST(TemplateFiles, ALinkLeadingOutOfTheBuildFolderIsRefused) {
  hunt::testing::ScratchDir scratch{"hunt-templates"};
  const fs::path build = scratch.path() / "game";
  fs::create_directories(build / "templates");
  std::ofstream(scratch.path() / "secret.json") << R"({"name": "Secret"})";
  std::ofstream(build / "templates" / "Deer.json") << R"({"name": "Deer"})";
  fs::create_symlink(scratch.path() / "secret.json", build / "templates" / "Wolf.json");
  fs::create_symlink("Deer.json", build / "templates" / "Stag.json");  // a link inside is fine
  DirectoryAssets assets(build);
  EXPECT_TRUE(assets.templateText("Deer"));
  EXPECT_TRUE(assets.templateText("Stag"));
  std::string problem;
  EXPECT_FALSE(assets.templateText("Wolf", &problem));
  EXPECT_NE(problem.find("outside the build's folder"), std::string::npos) << problem;
}

TEST(StoreBase, UserInformationAndBackslashesAreRefused) {
  for (const char* bad : {"https://play.google.com@evil.example", "https://user:pw@store.example/", "https://a\\@b.example",
                          "http://store.example\\evil"})
    EXPECT_FALSE(isWebAddressBase(bad)) << bad;
  for (const char* good : {"https://play.google.com/store/apps/", "http://store.example", "https://store.example/a?b=c@d"})
    EXPECT_TRUE(isWebAddressBase(good)) << good;
}

// A ground of 1e30 m from data: its lattice cells lie far beyond the int range, and are clamped.
TEST(HugeNumbers, AGroundOfAnySizeIsBuiltWithoutOverflow) {
  HeightField field;
  field.size = 1e30f;
  field.hills = 5;
  field.resolution = 4;
  MeshData mesh = buildHeightField(field);
  ASSERT_FALSE(mesh.positions.empty());
  for (const Vec3& p : mesh.positions) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

}  // namespace
}  // namespace hunt
