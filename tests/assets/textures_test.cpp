// The pictures we ship: every texture the screens draw (the hunt's crosshair and scope, the classic
// screens' backgrounds and buttons) has its file under assets/textures, and every file there is a PNG
// the window can load (8-bit RGB or RGBA).

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/startup.h"
#include "engine/immediate_gui.h"
#include "engine/ui.h"
#include "game/progress/game_master.h"
#include "tests/support/scratch_dir.h"

namespace hunt {
namespace {

namespace fs = std::filesystem;

// Empty when the file is a PNG the window loads; else what is wrong with it.
std::string pngProblem(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, 33> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return "is missing or too short";
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(signature, signature + 8, head.begin())) return "is no PNG";
  if (std::string(head.begin() + 12, head.begin() + 16) != "IHDR") return "has no IHDR first";
  auto be32 = [&](size_t at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
  int bits = head[24], colour = head[25];
  if (be32(16) <= 0 || be32(20) <= 0) return "is empty";
  if (bits != 8 || (colour != 2 && colour != 6)) return "is not 8-bit RGB or RGBA";
  return "";
}

// The pictures of the engine UI's images under an object, shown or not (a lock waits hidden in its panel).
void imagesUnder(const SceneObject& o, std::set<std::string>& names) {
  for (const Image* image : o.getComponents<Image>()) names.insert(image->texture);
  for (const SceneObject* child : o.children()) imagesUnder(*child, names);
}

// The textures and button looks a scene's GUI draws over a few frames (and, with `scope`, with the
// rifle's scope raised too), and the pictures of its UI images.
std::set<std::string> drawnBy(const std::string& build, const std::string& scene, bool scope) {
  hunt::testing::ScratchDir scratch{"hunt-textures"};
  const fs::path prefs = scratch.path() / "prefs.json";
  app::StartOptions options;
  options.build = build;
  options.scene = scene;
  options.prefs = prefs;
  options.log = [](std::string_view) {};
  options.diagnostics = [](std::string_view) {};
  options.beforeFirstScene = [](WorldHost& world) -> std::optional<std::string> {
    game::GameMaster::statics(world).LevelNo = 1;
    return std::nullopt;
  };
  app::Started started = app::startGame(options);
  std::set<std::string> drawn;
  if (!started.session) {
    ADD_FAILURE() << build << " " << scene << " does not start: " << started.message;
    return drawn;
  }
  WorldHost& world = started.session->world();
  auto frame = [&] {
    world.step(1.0 / 60);
    for (const gui::DrawCommand& d : gui::of(world).drawList()) {
      if (d.kind == gui::DrawCommand::Kind::Texture) drawn.insert(d.content);
      if (d.kind == gui::DrawCommand::Kind::Button && !d.style.empty()) drawn.insert(d.style);
    }
  };
  frame();
  frame();
  for (const SceneObject* root : world.roots()) imagesUnder(*root, drawn);
  if (scope) {
    world.input().driver().tap("Fire3");
    frame();
    frame();
  }
  started.session.reset();
  return drawn;
}

TEST(ShippedTexturesTest, EveryTextureTheScreensDrawHasItsPicture) {
  struct Case {
    const char* build;
    const char* scene;
    bool scope;
    std::vector<std::string> mustDraw;
  };
  const Case cases[] = {
      {"main", "PlayGame", true, {"Crosshair", "ScopeView"}},
      {"main", "menu", false, {"Lock"}},
      {"classic", "MainManu", false, {"MenuBackground", "ButtonPlay"}},
      {"classic", "LevelSelection_D", false, {"LevelsBackground", "ButtonLevel1"}},
      {"classic", "WolfLevel1", false, {"ButtonPause"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.build) + " " + c.scene);
    std::set<std::string> drawn = drawnBy(c.build, c.scene, c.scope);
    for (const std::string& name : c.mustDraw)
      EXPECT_TRUE(drawn.count(name)) << "the screen no longer draws " << name << "; the case needs a new name";
    for (const std::string& name : drawn) {
      fs::path file = fs::path(HUNT_ASSETS_DIR) / "textures" / (name + ".png");
      std::string problem = pngProblem(file);
      EXPECT_EQ(problem, "") << "the screen draws texture \"" << name << "\", but " << file << " " << problem
                             << " (tools/make_textures.py draws the textures)";
    }
  }
}

TEST(ShippedTexturesTest, EveryTextureFileIsAnEightBitPng) {
  int files = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(HUNT_ASSETS_DIR) / "textures")) {
    EXPECT_EQ(entry.path().extension(), ".png") << entry.path();
    EXPECT_EQ(pngProblem(entry.path()), "") << entry.path();
    ++files;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace hunt
