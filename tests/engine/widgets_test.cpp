// The widget kit's tweens: they head where they are told from where they stand, stay at their end,
// and run on game time unless told otherwise.

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/support/test_world.h"

namespace hunt {
namespace {

using testing::TestWorld;

// Builds one object with a widget and three tweens, where the test supplies the scale tween's
// fields alone. The text is spliced into the scene as JSON, so it must be a complete object, with
// {} standing for all defaults.
struct Panel {
  TestWorld t;
  explicit Panel(const std::string& tweenFields) {
    t.addScene("Main", R"({"objects": [{"name": "Panel", "components": [{"type": "Widget"},
      {"type": "TweenScale", "fields": )" + tweenFields + R"(},
      {"type": "TweenAlpha", "fields": {"duration": 0.5}},
      {"type": "TweenPosition", "fields": {"from": [-100, 0, 0], "to": [0, 0, 0], "factor": 1}}]}]})");
    t.startOrThrow("the tween scene does not load");
    t.frames(1);
  }
  TweenScale& scale() { return t.component<TweenScale>("Panel"); }
  float shownScale() { return t.object("Panel").transform().localScale().x; }
};

TEST(WidgetsTest, ATweenPlaysFromWhereItStandsAndStaysAtItsEnd) {
  Panel p(R"({"from": [0, 0, 0], "to": [2, 2, 2], "duration": 1})");
  EXPECT_FLOAT_EQ(p.shownScale(), 0) << "an idle tween shows its object at its factor";
  EXPECT_EQ(p.t.object("Panel").transform().localPosition(), (Vec3{0, 0, 0})) << "a tween set at factor 1 starts at `to`";

  p.scale().playForward();
  // Thirty frames of 1/60 s make 0.5 s of a one-second tween, so the factor is 0.5 and the scale 0
  // + 0.5 * 2 = 1.
  p.t.frames(30, 1.0 / 60);
  EXPECT_NEAR(p.scale().factor, 0.5f, 1e-4);
  EXPECT_NEAR(p.shownScale(), 1, 1e-4) << "half a second of a one-second grow";
  p.scale().playReverse();
  // A quarter of a second comes off the 0.5 already reached, leaving 0.25. Had the reverse begun
  // from the end, the factor would read 0.75.
  p.t.frames(15, 1.0 / 60);
  EXPECT_NEAR(p.scale().factor, 0.25f, 1e-4) << "reverse goes back from where it stood, not from the end";

  p.scale().playForward();
  // From 0.25 the tween needs 0.75 s and gets 2 s, so the surplus frames check that the factor
  // stops at 1.
  p.t.frames(120, 1.0 / 60);
  EXPECT_FLOAT_EQ(p.scale().factor, 1);
  EXPECT_FLOAT_EQ(p.shownScale(), 2);
  EXPECT_FALSE(p.scale().playing());
  for (int i = 0; i < 10; ++i) {  // what a showroom does every frame
    p.scale().playForward();
    p.t.frames(1);
  }
  EXPECT_FLOAT_EQ(p.shownScale(), 2) << "asked again at its end, the tween stays there";
  EXPECT_EQ(p.scale().type()->field("direction")->text(p.scale()), "Forward");
}

TEST(WidgetsTest, TweenTimeIsGameTimeUnlessTheTweenIgnoresTheScale) {
  struct Case {
    const char* fields;
    double timeScale;
    float factorAfterHalfASecond;
  };
  const Case cases[] = {
      {R"({"duration": 1})", 1, 0.5f},
      {R"({"duration": 1})", 0, 0},
      {R"({"duration": 1})", 0.5, 0.25f},
      {R"({"duration": 1, "ignoreTimeScale": true})", 0, 0.5f},
      {R"({"duration": 0})", 0.5, 1},  // no duration: it jumps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fields) + " at time scale " + std::to_string(c.timeScale));
    Panel p(c.fields);
    // The scale is set before the tween is told to play, so it governs the whole measured half
    // second: at 0.5, 30 frames count as 0.25 s.
    p.t.world->setTimeScale(c.timeScale);
    p.scale().playForward();
    p.t.frames(30, 1.0 / 60);
    EXPECT_NEAR(p.scale().factor, c.factorAfterHalfASecond, 1e-4);
  }
}

TEST(WidgetsTest, AnAlphaTweenFadesTheWidgetOnItsObject) {
  Panel p(R"({})");
  auto& alpha = p.t.component<TweenAlpha>("Panel");
  auto& widget = p.t.component<Widget>("Panel");
  EXPECT_FLOAT_EQ(widget.alpha, 0) << "from 0 at factor 0";
  alpha.playForward();
  // The alpha tween lasts 0.5 s, so 15 frames bring it to half.
  p.t.frames(15, 1.0 / 60);
  EXPECT_NEAR(widget.alpha, 0.5f, 1e-4);
  alpha.playReverse();
  // A full second of reverse is four times what is needed to get back from 0.5, which also checks
  // the stop at 0.
  p.t.frames(60, 1.0 / 60);
  EXPECT_FLOAT_EQ(widget.alpha, 0);
  EXPECT_EQ(alpha.type()->field("direction")->text(alpha), "Reverse");
}

TEST(WidgetsTest, ABadDirectionInTheSceneNamesTheField) {
  TestWorld t;
  t.addScene("Main", R"({"objects": [{"name": "Panel", "components": [
    {"type": "TweenScale", "fields": {"direction": "Sideways"}}]}]})");
  // Loading must fail here, so the plain start is used and its result checked, not the helper that
  // throws.
  EXPECT_FALSE(t.start());
  // Has to be an ASSERT, because the next two checks dereference the error.
  ASSERT_TRUE(t.world->lastLoadError());
  EXPECT_NE(t.world->lastLoadError()->find("direction"), std::string::npos) << *t.world->lastLoadError();
  EXPECT_NE(t.world->lastLoadError()->find("Panel"), std::string::npos) << *t.world->lastLoadError();
}

}  // namespace
}  // namespace hunt
