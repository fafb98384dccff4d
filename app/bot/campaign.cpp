#include "app/bot/campaign.h"

#include <charconv>

#include "app/option_values.h"
#include "game/progress/levels.h"

namespace hunt::bot {

namespace {

constexpr double kClickEvery = 0.5;     // a player's pause between taps while panels slide
constexpr double kMenuPatience = 20;    // seconds without a way on before the campaign gives up
constexpr double kOvertime = 30;        // seconds past the limit with no end panel: the level is stuck

// The buttons a player presses, in order, to reach a level's button from wherever the menu stands:
// Play, Hunt, the region's button on the hunting start (which also flies the camera there), the level.
// This is the one place that knows the menu's layout.
std::vector<std::string> menuRouteTo(int level) {
  const std::string start = "Canvas/LevelSelection/HuntingStart/";
  const std::string region = regionName(level);
  return {"Canvas/MainMenu/Play", "Canvas/LevelSelection/Buttons-scene/Hunt", start + "Button-" + region,
          start + region + "-Levels/" + levelButton(level)};
}

}  // namespace

std::string regionName(int level) {
  const game::LevelInfo* info = game::levelInfo(level);
  return info ? game::regionName(info->region) : "?";
}

std::string levelButton(int level) {
  const game::LevelInfo* info = game::levelInfo(level);
  return info ? game::launchCommandName(*info) : "?Level" + std::to_string((level - 1) % 6 + 1);
}

std::optional<double> parseClock(const std::string& text) {
  auto colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  int minutes = 0, seconds = 0;
  const std::string_view whole = text;
  if (!runner::parseWord(whole.substr(0, colon), minutes) || !runner::parseWord(whole.substr(colon + 1), seconds))
    return std::nullopt;
  return minutes * 60.0 + seconds;
}

Campaign::Campaign(World& world, CampaignSettings settings)
    : world_(world),
      settings_(settings),
      senses_(world),
      brain_(settings.profile, settings.seed),
      nextLevel_(settings.firstLevel) {}

void Campaign::think(double dt) {
  if (finished_) return;
  const std::string scene = senses_.sceneName();
  if (scene == "PlayGame") return inHunt(dt);
  if (playing_) endLevel(false);  // left the hunt without an end panel
  if (finished_) return;
  if (scene == "menu") return inMenu(dt);
  menuWait_ = stuckInMenu_ = 0;  // the splash moves on by itself
}

void Campaign::giveUp(std::string why) {
  problem_ = std::move(why);
  finished_ = true;
}

void Campaign::inMenu(double dt) {
  menuWait_ += dt;
  stuckInMenu_ += dt;
  if (stuckInMenu_ > kMenuPatience)
    return giveUp("level " + std::to_string(nextLevel_) + " cannot be launched: its button " +
                  levelButton(nextLevel_) + " never became clickable (still locked?)");
  if (menuWait_ < kClickEvery) return;
  const std::vector<std::string> route = menuRouteTo(nextLevel_);
  for (auto step = route.rbegin(); step != route.rend(); ++step) {
    if (!senses_.clickable(*step)) continue;
    senses_.click(*step);
    menuWait_ = 0;  // the patience runs on: clicking round a locked level is no way on
    return;
  }
}

void Campaign::startLevel() {
  current_ = LevelResult{};
  current_.level = nextLevel_;
  current_.region = regionName(nextLevel_);
  current_.retry = retried_;
  playing_ = true;
  readStart_ = false;
  inHuntFor_ = 0;
  stuckInMenu_ = 0;
  startPoint_.reset();
  lastPoint_.reset();
  brain_.reset();
}

// The walk is measured on the ground from where the hunt placed the hunter, as a pedometer would.
void Campaign::trackWalk() {
  std::optional<PlayerSenses::View> view = senses_.view();
  if (!view) return;
  Vec3 at{view->position.x, 0, view->position.z};
  if (!startPoint_) startPoint_ = at;
  if (lastPoint_) current_.walked += (at - *lastPoint_).length();
  lastPoint_ = at;
  current_.farthest = std::max(current_.farthest, static_cast<double>((at - *startPoint_).length()));
}

void Campaign::inHunt(double dt) {
  if (!playing_) startLevel();
  inHuntFor_ += dt;
  current_.time = inHuntFor_;
  if (!readStart_) {
    // The spawner fills the count in the first frame; the countdown starts at the limit.
    auto clock = senses_.label("HUD/Time");
    auto count = senses_.label("HUD/Stages");
    auto limit = clock ? parseClock(*clock) : std::nullopt;
    if (limit && count && inHuntFor_ > dt) {
      // A frame has already come off the countdown, which shows whole seconds rounded down.
      current_.limit = *limit + 1;
      std::from_chars(count->data(), count->data() + count->size(), current_.animals);
      readStart_ = true;
    }
  }
  if (readStart_) trackWalk();
  if (senses_.shown("HUD/NextLevelPanel")) return endLevel(true);
  if (senses_.shown("HUD/Gameover")) return endLevel(false);
  if (readStart_ && inHuntFor_ > current_.limit + kOvertime) return endLevel(false);
  FrameDeeds deeds = brain_.think(senses_, world_.input().driver(), dt);
  current_.shots += deeds.shots;
  current_.hits += deeds.hits;
  current_.headshots += deeds.headshots;
  if (readStart_) peakTurnRate_ = std::max(peakTurnRate_, static_cast<double>(deeds.turnRate));
}

void Campaign::endLevel(bool won) {
  InputDriver& input = world_.input().driver();
  for (const char* axis : {"Mouse X", "Mouse Y", "Horizontal", "Vertical"}) input.setAxis(axis, 0);
  input.release("Fire1");
  current_.won = won;
  current_.time = std::min(inHuntFor_, current_.limit > 0 ? current_.limit : inHuntFor_);
  results_.push_back(current_);
  playing_ = false;
  // A lost level is played once more, as a player would, before the campaign moves on.
  const bool again = !won && !retried_;
  retried_ = again;
  if (!again) ++nextLevel_;
  if (nextLevel_ > settings_.lastLevel) {
    finished_ = true;
    return;
  }
  // After a loss the next level may still be open (an older preference file): the menu tells.
  if (again) {
    if (!senses_.click("HUD/Gameover/Restart")) finished_ = true;
    return;
  }
  if (!senses_.click(won ? "HUD/NextLevelPanel/Next" : "HUD/Gameover/Menu")) finished_ = true;
}

}  // namespace hunt::bot
