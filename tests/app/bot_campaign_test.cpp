// The fair bot's turn bound over whole campaigns: all 24 levels from a fresh preference file, at a slow,
// a middling and a fast look sensitivity, for each profile. The view's turn is measured here, from the
// main camera frame to frame (yaw and pitch together), not taken from the bot's own figure. These
// campaigns are long, so they are built only where the code runs at full speed (not under the
// sanitizers); each case is a test of its own so that ctest runs them side by side.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "app/bot/campaign.h"
#include "app/startup.h"
#include "game/progress/levels.h"
#include "tests/support/scratch_dir.h"

namespace hunt::bot {
namespace {

double degreesBetween(Vec3 a, Vec3 b) {
  const double c = std::clamp(static_cast<double>(dot(a.normalized(), b.normalized())), -1.0, 1.0);
  return std::acos(c) * 180.0 / 3.14159265358979323846;
}

class WholeCampaign : public ::testing::TestWithParam<std::tuple<const char*, float>> {
 protected:
  hunt::testing::ScratchDir scratch_{"hunt-bot-campaign"};
};

TEST_P(WholeCampaign, TheViewNeverTurnsFasterThanTheProfileAllows) {
  const auto [name, lookSpeed] = GetParam();
  app::StartOptions start;
  start.prefs = scratch_.path() / "fresh.json";
  start.log = [](std::string_view) {};
  app::Started started = app::startGame(start);
  ASSERT_TRUE(started.session);
  WorldHost& world = started.session->world();
  CampaignSettings settings;
  settings.profile = *profileNamed(name);
  settings.seed = 2;
  Campaign campaign(world, settings);

  constexpr double dt = 1.0 / 60;
  double peak = 0;
  int hunted = 0;  // frames measured
  const SceneObject* lastCamera = nullptr;
  Vec3 lastForward;
  const LevelResult* lastLevel = nullptr;
  for (long frame = 0; frame < 60L * 60 * 120 && !campaign.finished(); ++frame) {
    if (SceneObject* player = world.findWithTag("Player"))
      if (auto* motor = player->getComponent<FirstPersonMotor>()) motor->lookSpeed = lookSpeed;
    campaign.think(dt);
    world.step(dt);
    // Measured only while a hunt is under way and its countdown has been read (the hunt puts the
    // player at the region's start first), on the same camera as the frame before.
    const LevelResult* level = campaign.current();
    const Camera* camera = Camera::main(world);
    const bool measuring = level && level->limit > 0 && camera;
    if (!measuring || level != lastLevel || &camera->object() != lastCamera) {
      lastCamera = measuring ? &camera->object() : nullptr;
      lastLevel = level;
      if (camera) lastForward = camera->object().transform().forward();
      continue;
    }
    const Vec3 forward = camera->object().transform().forward();
    peak = std::max(peak, degreesBetween(lastForward, forward) / dt);
    lastForward = forward;
    ++hunted;
  }
  ASSERT_TRUE(campaign.finished()) << "the campaign did not end";
  EXPECT_FALSE(campaign.problem()) << *campaign.problem();
  int won = 0, played = 0;
  for (const LevelResult& r : campaign.results()) {
    won += r.won;
    played = std::max(played, r.level);
  }
  EXPECT_EQ(played, game::levelCount()) << "it did not reach the last level";
  EXPECT_GE(won, game::levelCount() - 4);
  EXPECT_GT(hunted, 60 * 60) << "too few hunting frames were measured";
  EXPECT_GT(peak, settings.profile.turnRate * 0.5) << "it hardly turned";
  EXPECT_LE(peak, settings.profile.turnRate * 1.0001) << "the view turned at " << peak << " degrees a second";
  // The bot's own figure agrees with what the camera did.
  EXPECT_NEAR(campaign.peakTurnRate(), peak, settings.profile.turnRate * 0.01);
}

INSTANTIATE_TEST_SUITE_P(ThreeSensitivities, WholeCampaign,
                         ::testing::Combine(::testing::Values("expert", "casual"), ::testing::Values(40.0f, 150.0f, 600.0f)),
                         [](const ::testing::TestParamInfo<WholeCampaign::ParamType>& info) {
                           return std::string(std::get<0>(info.param)) + "_look" +
                                  std::to_string(static_cast<int>(std::get<1>(info.param)));
                         });

}  // namespace
}  // namespace hunt::bot
