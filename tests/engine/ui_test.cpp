// UI buttons: what a click runs, when a button cannot be clicked, and bindings that do not resolve.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/test_world.h"

namespace hunt {
namespace {

using testing::TestWorld;
using Lines = std::vector<std::string>;

// Adding and doubling give different results in a different order: from 1, Add then Double gives
// 4, but Double then Add gives 3. The value and the log therefore both show the order in which
// bindings ran.
class Counter : public Component {
 public:
  int value = 1;
  void Add() {
    ++value;
    log("add " + std::to_string(value));
  }
  void Double() {
    value *= 2;
    log("double " + std::to_string(value));
  }
  void Jam() { throw std::runtime_error("jammed"); }
  // The names given here are the ones scene data uses after the dot, as in "Counter.Add"; the part
  // before it is the name the type is registered under.
  static void reflect(TypeBuilder<Counter>& t) {
    t.command("Add", &Counter::Add).command("Double", &Counter::Double).command("Jam", &Counter::Jam);
  }
};

// Its log line marks the moment of creation. On the panel, which starts inactive, that moment
// comes when the panel is first activated and not when the scene loads.
class Spy : public Component {
 public:
  void onCreate() override { log(object().name() + " created"); }
};

// A pause menu: Pause counts, shows the panel, doubles and hides itself; Locked cannot be pressed;
// Again presses Pause; the first command of Jammed throws.
constexpr const char* kPauseScene = R"({"objects": [
  {"name": "Game", "components": [{"type": "Counter"}]},
  {"name": "HUD", "children": [
    {"name": "Panel", "active": false, "components": [{"type": "Spy"}]},
    {"name": "Pause", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "Game", "call": "Counter.Add"},
      {"target": "HUD/Panel", "setActive": true},
      {"target": "Game", "call": "Counter.Double"},
      {"target": "HUD/Pause", "setActive": false}]}}]},
    {"name": "Locked", "components": [{"type": "Button", "fields": {"interactable": false,
      "onClick": [{"target": "Game", "call": "Counter.Add"}]}}]},
    {"name": "Again", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "HUD/Pause", "call": "Button.click"}]}}]},
    {"name": "Jammed", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "Game", "call": "Counter.Jam"}, {"target": "Game", "call": "Counter.Add"}]}}]}]}]})";

// Kept apart from the fixture so that a table test can build a fresh world for each row.
struct PauseMenu {
  PauseMenu() {
    // Both types must be registered before start() loads the scene that names them.
    t.registry.add<Counter>("Counter");
    t.registry.add<Spy>("Spy");
    t.addScene("Main", kPauseScene);
  }
  // Returns false without running a frame when the scene does not load, so the caller can still
  // report the load error.
  bool start() {
    if (!t.start()) return false;
    t.frames(1);
    return true;
  }
  Button& button(std::string_view path) { return t.component<Button>(path); }

  TestWorld t;
};

class UiTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no test looks up buttons in a
  // world that did not load.
  void SetUp() override { ASSERT_TRUE(menu.start()) << menu.t.world->lastLoadError().value_or(""); }
  Button& button(std::string_view path) { return menu.button(path); }

  PauseMenu menu;
  // An alias into menu, which must therefore stay declared first.
  TestWorld& t = menu.t;
};

TEST_F(UiTest, AClickRunsItsBindingsInOrder) {
  EXPECT_TRUE(button("HUD/Pause").click());
  // The counter goes from 1 to 2, the panel is created, then 2 doubles to 4. "Panel created"
  // stands between the two because setActive takes effect during the click and is not put off
  // until later.
  EXPECT_EQ(t.logLines, (Lines{"add 2", "Panel created", "double 4"}));
  EXPECT_TRUE(t.object("HUD/Panel").activeSelf());
  EXPECT_FALSE(t.object("HUD/Pause").activeSelf()) << "a button may hide itself";
  EXPECT_FALSE(button("HUD/Pause").click()) << "a hidden button cannot be clicked";
  EXPECT_EQ(t.component<Counter>("Game").value, 4);
  EXPECT_TRUE(t.diagnostics.empty());
}

TEST_F(UiTest, AButtonCommandCanBeBoundLikeAnyOther) {
  // The outer click runs the inner one as a command, so the log must match a direct click on
  // Pause.
  EXPECT_TRUE(button("HUD/Again").click());
  EXPECT_EQ(t.logLines, (Lines{"add 2", "Panel created", "double 4"}));
}

TEST_F(UiTest, ButtonsThatCannotBeClickedRunNothing) {
  struct Case {
    const char* what;
    const char* path;
    std::function<void(PauseMenu&)> prepare;
  };
  // Each row spoils one condition only. The two rows on activity differ in where the flag is
  // cleared: on the button's own object, or on its parent while the button itself stays active.
  const std::vector<Case> cases = {
      {"not interactable", "HUD/Locked", [](PauseMenu&) {}},
      {"disabled", "HUD/Pause", [](PauseMenu& m) { m.button("HUD/Pause").setEnabled(false); }},
      {"on an inactive object", "HUD/Pause", [](PauseMenu& m) { m.t.object("HUD/Pause").setActive(false); }},
      {"under an inactive parent", "HUD/Pause", [](PauseMenu& m) { m.t.object("HUD").setActive(false); }},
      {"destroyed, memory not yet reclaimed", "HUD/Pause",
       [](PauseMenu& m) { m.t.world->destroyNow(m.t.object("HUD/Pause")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PauseMenu m;
    ASSERT_TRUE(m.start());
    // The reference is taken before prepare runs, so the last row can click a component whose
    // object has already been destroyed.
    Button& button = m.button(c.path);
    c.prepare(m);
    EXPECT_FALSE(button.click());
    // No log line, an unchanged count and a hidden panel together show that not even the first
    // binding ran.
    EXPECT_EQ(m.t.logLines, Lines{});
    EXPECT_EQ(m.t.component<Counter>("Game").value, 1);
    EXPECT_FALSE(m.t.object("HUD/Panel").activeSelf());
  }
  // The flag is read at the time of the click, so setting it on a loaded button is enough; the
  // count then goes from 1 to 2.
  button("HUD/Locked").interactable = true;
  EXPECT_TRUE(button("HUD/Locked").click());
  EXPECT_EQ(t.logLines, Lines{"add 2"});
}

TEST_F(UiTest, ABindingWhoseTargetIsGoneIsSkippedAndSaidOnce) {
  t.world->destroyNow(t.object("Game"));
  // Two of the four bindings point at Game and are skipped, yet the click still counts as done.
  EXPECT_TRUE(button("HUD/Pause").click());
  EXPECT_TRUE(t.object("HUD/Panel").activeSelf()) << "the other bindings still run";
  // The last binding of the first click hid the button, and a hidden button would refuse the
  // second click.
  t.object("HUD/Pause").setActive(true);
  EXPECT_TRUE(button("HUD/Pause").click());
  // Two clicks with two lost bindings each make four skips, but only one message.
  ASSERT_EQ(t.diagnostics.size(), 1u);
  EXPECT_NE(t.diagnostics[0].find("Button on HUD/Pause"), std::string::npos) << t.diagnostics[0];
  EXPECT_NE(t.diagnostics[0].find("Game"), std::string::npos) << t.diagnostics[0];
}

TEST_F(UiTest, ACommandThatThrowsIsSaidOnceAndTheClickGoesOn) {
  // The first command throws on both clicks, while Add still takes the counter from 1 to 2 and
  // then to 3. The failure is reported for the first click only.
  EXPECT_TRUE(button("HUD/Jammed").click());
  EXPECT_TRUE(button("HUD/Jammed").click());
  EXPECT_EQ(t.logLines, (Lines{"add 2", "add 3"})) << "the binding after the failing one still runs";
  ASSERT_EQ(t.diagnostics.size(), 1u);
  EXPECT_EQ(t.diagnostics[0], "Button on HUD/Jammed: click command Counter.Jam on Game failed: jammed");
}

TEST(UiBindingDataTest, ABadBindingFailsTheLoadNamingTheField) {
  struct Case {
    const char* binding;
    const char* says;
  };
  // The rows cover an unknown command, an unknown type, a call without a type, an unknown object,
  // a value of the wrong kind, a null or absent target, a binding with no action, and an item that
  // is not an object. The second column is text the error must contain.
  const std::vector<Case> cases = {
      {R"({"target": "Game", "call": "Counter.Ad"})", "\"Counter.Ad\""},
      {R"({"target": "Game", "call": "Countr.Add"})", "\"Countr.Add\""},
      {R"({"target": "Game", "call": "Add"})", "\"Add\""},
      {R"({"target": "Gam", "call": "Counter.Add"})", "\"Gam\""},
      {R"({"target": "Game", "setActive": "yes"})", "setActive"},
      {R"({"target": null, "setActive": true})", "target"},
      {R"({"call": "Counter.Add"})", "target"},
      {R"({"target": "Game"})", "call"},
      {R"("Counter.Add")", "target"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.binding);
    TestWorld t;
    t.registry.add<Counter>("Counter");
    // A good scene is loaded first, so the failed load has something to leave in place.
    t.addScene("Main", R"({"objects": [{"name": "Game", "components": [{"type": "Counter"}]}]})");
    // The bad binding follows a good one, so it has index 1 counting from zero. A message that
    // always named the first item would fail the check below.
    t.addScene("Menu", std::string(R"({"objects": [{"name": "Game", "components": [{"type": "Counter"}]},
      {"name": "HUD", "children": [{"name": "Pause", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "Game", "call": "Counter.Add"}, )") + c.binding + "]}}]}]}]}");
    ASSERT_TRUE(t.start());
    EXPECT_FALSE(t.world->loadSceneNow("Menu"));
    ASSERT_TRUE(t.world->lastLoadError());
    const std::string& error = *t.world->lastLoadError();
    EXPECT_NE(error.find("scene Menu: object HUD/Pause, field Button.onClick"), std::string::npos) << error;
    EXPECT_NE(error.find("item 1"), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // The load error is also reported as a diagnostic, once and with the same text.
    EXPECT_EQ(t.diagnostics, Lines{error});
    // A scene that fails to load must not replace the running one.
    EXPECT_EQ(t.world->sceneName(), "Main");
  }
}

TEST(UiLabelTest, TextComesFromTheSceneAndCanChange) {
  TestWorld t;
  t.addScene("Main", R"({"objects": [{"name": "Time", "components": [{"type": "Label", "fields": {"text": "1:30"}}]}]})");
  ASSERT_TRUE(t.start());
  Label& label = t.component<Label>("Time");
  EXPECT_EQ(label.text(), "1:30");
  label.setText("1:29");
  EXPECT_EQ(label.text(), "1:29");
}

}  // namespace
}  // namespace hunt
