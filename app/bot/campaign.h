#pragma once
// The campaign as a player plays it: through the menu by clicks to the next level's button (only
// once it can be clicked), the hunt with the brain's hands, the Next panel, and on to the next level.
// Everything it learns comes through the senses; what it does, through clicks and the input driver.

#include <optional>
#include <string>
#include <vector>

#include "app/bot/brain.h"
#include "app/bot/senses.h"
#include "game/progress/levels.h"

namespace hunt::bot {

struct LevelResult {
  int level = 0;
  std::string region;
  bool won = false;
  double time = 0;   // seconds of the countdown used
  double limit = 0;  // the countdown at the start, read off the HUD
  int shots = 0, hits = 0, headshots = 0;
  int animals = 0;   // the count shown at the start of the hunt
};

struct CampaignSettings {
  int firstLevel = 1, lastLevel = game::levelCount();
  BrainSettings brain;
};

class Campaign {
 public:
  Campaign(World& world, CampaignSettings settings);

  // Acts for the next frame; call once before every world step.
  void think(double dt);
  bool finished() const { return finished_; }
  // Why the campaign stopped early (a level that cannot be reached), if it did.
  const std::optional<std::string>& problem() const { return problem_; }
  const std::vector<LevelResult>& results() const { return results_; }
  // The level being played, with what it has cost so far; nothing between levels.
  const LevelResult* current() const { return playing_ ? &current_ : nullptr; }
  // The count of animals left, as the HUD shows it.
  std::optional<std::string> animalsLeft() const { return senses_.label("HUD/Stages"); }

 private:
  void inMenu(double dt);
  void inHunt(double dt);
  void startLevel();
  void endLevel(bool won);
  void giveUp(std::string why);

  World& world_;
  CampaignSettings settings_;
  PlayerSenses senses_;
  HuntBrain brain_;
  int nextLevel_;
  bool playing_ = false;
  bool readStart_ = false;
  LevelResult current_;
  double inHuntFor_ = 0;
  double menuWait_ = 0;      // seconds since the last click in the menu
  double stuckInMenu_ = 0;   // seconds in the menu since it opened, on the way to the next level
  std::vector<LevelResult> results_;
  bool finished_ = false;
  std::optional<std::string> problem_;
};

// "Jungle" for levels 1–6, … "Snow" for 19–24.
std::string regionName(int level);
// The level's button in the menu: "JLevel1" … "SLevel6".
std::string levelButton(int level);
// "1:20" → 80 seconds.
std::optional<double> parseClock(const std::string& text);

}  // namespace hunt::bot
