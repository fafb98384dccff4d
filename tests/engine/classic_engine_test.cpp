// Engine pieces the classic build stands on: messages sent upwards, the looks of a GUI button, textures
// by name, the pointer tap and the first-person input switch.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_world.h"

namespace hunt {
namespace {

using testing::TestWorld;

// Exercises separate engine pieces, each in its own small world or, for the pointer tap, on a bare
// Input. Hearing notes the amounts its "Damage" message brings, which shows where a message sent
// upwards arrives; LookScreen draws two buttons whose looks are read back from the GUI draw list.
// Input is set through the driver before a frame runs, and the tests look at the result after that
// frame.
class Hearing : public Component {
 public:
  std::vector<float> heard;
  bool dieOnHit = false;
  void Damage(float amount) {
    heard.push_back(amount);
    // Destroys this component along with its object, so the amount is stored first and nothing of
    // it is touched afterwards.
    if (dieOnHit) world().destroyNow(object());
  }
  static void reflect(TypeBuilder<Hearing>& t) { t.message("Damage", &Hearing::Damage); }
};

// Middle has no receiver, so a message from Leaf must pass through an object that ignores it.
// Stranger is outside the tree and must hear nothing.
struct Family {
  TestWorld t;
  Family() {
    t.registry.add<Hearing>("Hearing");
    t.addScene("S", R"({"objects": [{"name": "Root", "components": [{"type": "Hearing"}], "children": [
        {"name": "Middle", "children": [{"name": "Leaf", "components": [{"type": "Hearing"}]}]}]},
        {"name": "Stranger", "components": [{"type": "Hearing"}]}]})");
    t.startOrThrow("no scene");
  }
};

TEST(MessagesUpwardsTest, AMessageReachesTheObjectAndEveryAncestorButNoOneElse) {
  Family f;
  EXPECT_TRUE(f.t.object("Root/Middle/Leaf").sendMessageUpwards("Damage", 5.0f));
  EXPECT_EQ(f.t.component<Hearing>("Root/Middle/Leaf").heard, std::vector<float>{5});
  EXPECT_EQ(f.t.component<Hearing>("Root").heard, std::vector<float>{5});
  EXPECT_TRUE(f.t.component<Hearing>("Stranger").heard.empty());
  EXPECT_TRUE(f.t.object("Root/Middle").sendMessageUpwards("Damage", 1.0f)) << "the root received it";
  EXPECT_FALSE(f.t.object("Root/Middle").sendMessageUpwards("Heal", 1.0f)) << "no receiver is no error";
  EXPECT_TRUE(f.t.diagnostics.empty());
}

TEST(MessagesUpwardsTest, AReceiverThatDestroysItsObjectDoesNotStopTheWalk) {
  Family f;
  f.t.component<Hearing>("Root/Middle/Leaf").dieOnHit = true;
  // Leaf is gone once its receiver returns, so the walk cannot depend on asking it for its parent
  // then.
  f.t.object("Root/Middle/Leaf").sendMessageUpwards("Damage", 7.0f);
  EXPECT_EQ(f.t.component<Hearing>("Root").heard, std::vector<float>{7});
}

class LookScreen : public Component {
 public:
  // The texts are the normal, pressed and hover looks and, last, the name. The plain style leaves
  // pressed and hover empty, which makes it fall back to "Flat".
  gui::GuiStyle style{"Up", "Down", 0, "Over", "Go"};
  gui::GuiStyle plain{"Flat", "", 0, "", ""};
  void onGui() override {
    gui::Gui& g = gui::of(world());
    g.button({100, 100, 100, 100}, "", style);
    g.button({300, 100, 100, 100}, "", plain);
  }
};

TEST(GuiLooksTest, AButtonShowsItsHoverAndPressedLooksAndFallsBackToNormal) {
  TestWorld t;
  t.registry.add<LookScreen>("LookScreen");
  t.addScene("S", R"({"objects": [{"name": "S", "components": [{"type": "LookScreen"}]}]})");
  ASSERT_TRUE(t.start());
  InputDriver& input = t.world->input().driver();
  auto looks = [&] {
    // The list follows the order of the calls in onGui: entry 0 is the styled button and entry 1
    // the plain one.
    const auto& list = gui::of(*t.world).drawList();
    return list.at(0).style + "," + list.at(1).style;
  };
  struct Step {
    Vec2 pointer;
    int down;  // 1 press, -1 release, 0 leave
    const char* looks;
  };
  // The button pressed in the third step is still held in the fourth and fifth. Sliding off shows
  // "Up", and sliding back shows "Down" again, so the button remembers that the press began on it.
  // After the release the pointer merely hovers.
  for (const Step& s : {Step{{10, 10}, 0, "Up,Flat"}, Step{{150, 150}, 0, "Over,Flat"}, Step{{150, 150}, 1, "Down,Flat"},
                        Step{{350, 150}, 0, "Up,Flat"}, Step{{150, 150}, 0, "Down,Flat"},
                        Step{{150, 150}, -1, "Over,Flat"}, Step{{350, 150}, 1, "Up,Flat"}}) {
    input.setPointer(s.pointer);
    if (s.down) input.setPointerDown(s.down > 0);
    t.frames(1);
    EXPECT_EQ(looks(), s.looks) << "pointer at (" << s.pointer.x << ", " << s.pointer.y << ")";
  }
  EXPECT_EQ(gui::of(*t.world).drawList().at(0).label, "Go") << "a button without text is known by its style's name";
}

TEST(TextureLibraryTest, NamesAreFilesOfTheFolderAndAMissOfANameIsSaidOnce) {
  namespace fs = std::filesystem;
  hunt::testing::ScratchDir scratch{"hunt-textures"};
  const fs::path folder = scratch.path();
  // The content is no real image, so resolve() must answer without decoding it.
  std::ofstream(folder / "Sky.png") << "png";
  TestWorld t;
  ASSERT_TRUE(t.start());
  auto library = TextureLibrary::inFolder(folder);
  EXPECT_TRUE(library->resolve(*t.world, "Sky"));
  // Names are not paths: the folder is not left or descended into, and the extension is not part
  // of the name. These five misses make five diagnostics, and asking for "Sea" again adds none.
  for (const char* bad : {"Sea", "../Sky", "sub/Sky", "", "Sky.png"}) EXPECT_FALSE(library->resolve(*t.world, bad)) << bad;
  EXPECT_FALSE(library->resolve(*t.world, "Sea"));
  EXPECT_EQ(t.diagnostics.size(), 5u) << "each missing name once";
  EXPECT_EQ(library->file("Sky"), folder / "Sky.png");
}

TEST(PointerTapTest, ThePointerGoesDownInTheNextFrameAndUpInTheOneAfter) {
  Input input;
  input.driver().tapPointer();
  // The tap waits until a frame begins. pointerDown() and pointerUp() each hold for one frame, so
  // the third frame reports neither.
  input.beginFrame();
  EXPECT_TRUE(input.pointerDown() && input.pointerHeld());
  input.beginFrame();
  EXPECT_TRUE(input.pointerUp() && !input.pointerHeld());
  input.beginFrame();
  EXPECT_FALSE(input.pointerDown() || input.pointerUp());
}

TEST(FirstPersonInputTest, ASwitchedOffPlayerReadsNoInputAnywhereBelowIt) {
  TestWorld t;
  t.addScene("S", R"({"objects": [{"name": "Player", "components": [{"type": "FirstPersonInput"}],
      "children": [{"name": "Gun"}]}, {"name": "Free"}]})");
  ASSERT_TRUE(t.start());
  t.world->input().driver().press("Fire1");
  t.world->input().driver().setAxis("Mouse X", 0.5f);
  t.frames(1);
  SceneObject& gun = t.object("Player/Gun");
  EXPECT_TRUE(FirstPersonInput::button(gun, "Fire1") && FirstPersonInput::buttonDown(gun, "Fire1"));
  EXPECT_EQ(FirstPersonInput::axis(gun, "Mouse X"), 0.5f);
  // The switch sits on Player while the gun below it asks, so the lookup climbs the ancestors. No
  // frame runs in between: the held button and the axis read as off at once.
  t.component<FirstPersonInput>("Player").setEnabled(false);
  EXPECT_FALSE(FirstPersonInput::button(gun, "Fire1"));
  EXPECT_EQ(FirstPersonInput::axis(gun, "Mouse X"), 0);
  EXPECT_TRUE(FirstPersonInput::button(t.object("Free"), "Fire1")) << "an object without the switch always listens";
}

}  // namespace
}  // namespace hunt
