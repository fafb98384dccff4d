// The bot sees only what a player sees: an animal in the open is seen, with its distance judged from
// how tall it looks; one under the scope picture's dark surround, past the fog, behind cover or
// behind a hill is not.

#include <gtest/gtest.h>

#include "app/bot/senses.h"
#include "tests/support/test_world.h"

namespace hunt::bot {
namespace {

// Draws the scope picture over the whole screen while `up`, as the rifle does with its scope raised.
class ScopePicture : public Component {
 public:
  bool up = false;
  void onGui() override {
    if (!up) return;
    gui::Gui& g = gui::of(world());
    g.setMatrix(gui::designSpaceMatrix(world()));
    g.drawTexture({0, 0, 1280, 800}, "ScopeView");
  }
  static void reflect(TypeBuilder<ScopePicture>& t) { t.field("up", &ScopePicture::up); }
};

struct Case {
  const char* name;
  float bearing;   // degrees right of the view
  float distance;  // from the eye
  const char* extra;  // more scene objects, JSON
  bool scopeUp;
  bool seen;
};

std::string scene(const Case& c) {
  const float a = c.bearing * 3.14159265f / 180;
  const std::string x = std::to_string(std::sin(a) * c.distance), z = std::to_string(std::cos(a) * c.distance);
  return std::string(R"({"objects": [
    {"name": "Eye", "tag": "MainCamera", "position": [0, 1.6, 0], "components": [{"type": "Camera", "fields": {"fieldOfView": 60}},
      {"type": "ScopePicture", "fields": {"up": )") + (c.scopeUp ? "true" : "false") + R"(}}]},
    {"name": "Fog", "components": [{"type": "Environment", "fields": {"fogStart": 50, "fogEnd": 200}}]},
    {"name": "Deer", "tag": "Enemy", "position": [)" + x + ", 0, " + z + R"(], "components": [
      {"type": "BoxCollider", "fields": {"center": [0, 0.8, 0], "size": [0.6, 1.6, 1.4]}}],
      "children": [{"name": "Head", "position": [0, 1.5, 0.7], "components": [{"type": "SphereCollider", "fields": {"radius": 0.2}}]}]})" +
         (*c.extra ? std::string(",") + c.extra : "") + "]}";
}

TEST(BotSensesTest, SeesOnlyWhatIsDrawnInTheClear) {
  const char* rock = R"({"name": "Rock", "position": [0, 1, 30], "components": [{"type": "BoxCollider", "fields": {"size": [6, 4, 2]}}]})";
  const char* hill = R"({"name": "Hill", "components": [{"type": "Terrain", "fields": {"size": 400, "resolution": 80,
      "features": [{"from": [-50, 40], "to": [50, 40], "radius": 12, "height": 6}]}}, {"type": "GroundCollider"}]})";
  const Case cases[] = {
      {"in the open", 0, 60, "", false, true},
      {"in the open, through the scope", 0, 60, "", true, true},
      {"off to the side, plain view", 35, 40, "", false, true},
      {"off to the side, under the scope's surround", 35, 40, "", true, false},
      {"past the fog", 0, 190, "", false, false},
      {"behind a rock", 0, 60, rock, false, false},
      {"behind a hill", 0, 80, hill, false, false},
      {"before the hill", 0, 25, hill, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hunt::testing::TestWorld t;
    t.registry.add<ScopePicture>("ScopePicture");
    t.addScene("Field", scene(c));
    t.startOrThrow("the field");
    t.frames(2);
    PlayerSenses senses(*t.world);
    std::vector<SeenAnimal> seen = senses.animalsInSight(1000);
    ASSERT_EQ(seen.size(), c.seen ? 1u : 0u);
    if (c.seen) {
      // Judged from its height on screen in whole pixels: close, not exact.
      EXPECT_NEAR(seen[0].distance, c.distance, c.distance * 0.1f);
    }
  }
}

}  // namespace
}  // namespace hunt::bot
