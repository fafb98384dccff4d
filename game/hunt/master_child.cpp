#include "game/hunt/master_child.h"

#include <cmath>
#include <cstdio>

#include "game/ads/ad_controller.h"
#include "game/common/scene_refs.h"
#include "game/menu/menu_manager.h"
#include "game/progress/game_master.h"
#include "game/progress/levels.h"
#include "game/progress/pref_keys.h"

namespace game {

using hunt::Ref;
using hunt::SceneObject;

namespace {
// The objects looked up at start are named in diagnostics as the lookup names them, so a missing one
// is reported once, not again by every step that would show or hide it.
constexpr const char* kEscapeRef = "object named \"Escape\"";
constexpr const char* kPlayModeRef = "object named \"PlayMode\"";
constexpr const char* kQzPPRef = "object named \"Qz-FPP\"";
constexpr const char* kRadarRef = "object named \"TolvMapSystem\"";
constexpr const char* kPlayerRef = "object tagged \"Player\"";
}  // namespace

void MasterChild::reflect(hunt::TypeBuilder<MasterChild>& t) {
  t.field("pauseButton", &MasterChild::pauseButton)
      .field("Gameoverpanel", &MasterChild::Gameoverpanel)
      .field("NextLevel", &MasterChild::NextLevel)
      .field("Pause", &MasterChild::Pause)
      .field("JunglePos", &MasterChild::JunglePos)
      .field("DesertPos", &MasterChild::DesertPos)
      .field("MountainPos", &MasterChild::MountainPos)
      .field("SnowPos", &MasterChild::SnowPos)
      .field("timeLabel", &MasterChild::timeLabel)
      .field("StagesLabel", &MasterChild::StagesLabel)
      .field("Escape", &MasterChild::Escape)
      .field("playmode", &MasterChild::playmode)
      .field("QzPP", &MasterChild::QzPP)
      .field("Radar", &MasterChild::Radar)
      .field("Player", &MasterChild::Player)
      .field("pause", &MasterChild::pause)
      .field("Gameover", &MasterChild::Gameover)
      .field("Levelstime", &MasterChild::Levelstime)
      .field("stages", &MasterChild::stages)
      .field("RemianedStages", &MasterChild::RemianedStages)
      .field("isPaused", &MasterChild::isPaused)
      .field("isGameOver", &MasterChild::isGameOver)
      .field("isCompleted", &MasterChild::isCompleted)
      .field("isEscaped", &MasterChild::isEscaped)
      .field("togle", &MasterChild::togle)
      .command("PauSe", &MasterChild::PauSe)
      .command("Resume", &MasterChild::Resume)
      .command("PPause", &MasterChild::PPause)
      .command("RResume", &MasterChild::RResume)
      .command("Restart", &MasterChild::Restart)
      .command("nextLevel", &MasterChild::nextLevel)
      .command("menu", &MasterChild::menu)
      .command("Yes", &MasterChild::Yes)
      .command("No", &MasterChild::No)
      .command("Rate", &MasterChild::Rate)
      .command("MORE", &MasterChild::MORE)
      .command("StoreApps", &MasterChild::StoreApps);
}

// ------------------------------------------------------------------------------------------------
// Level tables
// ------------------------------------------------------------------------------------------------

std::optional<float> MasterChild::timeLimitFor(int levelNo) {
  // Rows: level within the region; columns: Jungle, Desert, Mountain, Snow (Snow repeats Desert).
  static constexpr float kLimits[6][4] = {
      {80, 80, 70, 80},       {100, 100, 90, 100},    {110, 120, 110, 120},
      {130, 140, 130, 140},   {150, 160, 150, 160},   {160, 170, 160, 170},
  };
  auto rl = regionLevelOf(levelNo);
  if (!rl) return std::nullopt;
  return kLimits[rl->level - 1][static_cast<int>(rl->region)];
}

std::string MasterChild::formatTime(float seconds) {
  int minutes = static_cast<int>(std::floor(seconds / 60.0f));
  int secs = static_cast<int>(std::floor(seconds - static_cast<float>(minutes) * 60.0f));
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", minutes, secs);
  return text;
}

// ------------------------------------------------------------------------------------------------
// Start-up
// ------------------------------------------------------------------------------------------------

void MasterChild::onStart() {
  music_ = getComponent<hunt::AudioSource>();
  showAdMob();
  togle = 1;
  if (auto limit = timeLimitFor(GameMaster::LevelNo)) Levelstime = *limit;
  lookUpSceneObjects();
  isPaused = isGameOver = isCompleted = isEscaped = false;
  setActive(*this, Radar, true, kRadarRef);
  movePlayerToRegionStart();
}

void MasterChild::lookUpSceneObjects() {
  pause = findNamed(*this, "Pause");
  Escape = findNamed(*this, "Escape");
  Gameover = findNamed(*this, "Gameover");
  playmode = findNamed(*this, "PlayMode");
  QzPP = findNamed(*this, "Qz-FPP");
  Radar = findNamed(*this, "TolvMapSystem");
  Player = world().findWithTag("Player");
  if (!Player) reportMissing(kPlayerRef);
}

void MasterChild::movePlayerToRegionStart() {
  auto rl = regionLevelOf(GameMaster::LevelNo);
  if (!rl) return;
  const Ref<SceneObject>* starts[] = {&JunglePos, &DesertPos, &MountainPos, &SnowPos};
  static constexpr const char* kNames[] = {"JunglePos", "DesertPos", "MountainPos", "SnowPos"};
  int region = static_cast<int>(rl->region);
  SceneObject* start = starts[region]->get();
  if (!start) return reportMissing(kNames[region]);
  if (SceneObject* player = Player.get()) player->transform().setPosition(start->transform().position());
}

// ------------------------------------------------------------------------------------------------
// Frame steps
// ------------------------------------------------------------------------------------------------

void MasterChild::onPhysicsStep() {
  if (world().input().getKey("Escape")) isEscaped = true;
}

void MasterChild::onFrame() {
  if (isPaused) {
    applySilenceRule();
    setActive(*this, Player, false, kPlayerRef);
    setActive(*this, playmode, false, kPlayModeRef);
    setActive(*this, QzPP, false, kQzPPRef);
    setActive(*this, Radar, false, kRadarRef);
    return;
  }
  if (isGameOver || isCompleted || isEscaped) return;
  applyPlayRule();
  Levelstime -= static_cast<float>(world().time().deltaTime);
  setActive(*this, Player, true, kPlayerRef);
  setActive(*this, playmode, true, kPlayModeRef);
  setActive(*this, QzPP, true, kQzPPRef);
  setActive(*this, NextLevel, false, "NextLevel");
  setActive(*this, pauseButton, true, "pauseButton");
}

void MasterChild::onAfterFrame() {
  stages.clear();
  for (SceneObject* animal : world().findAllWithTag("Enemy")) stages.emplace_back(animal);
  RemianedStages = static_cast<int>(stages.size());
  presentEndStates();
  updateLabels();
  decideEnd();
}

// Each flag is tested on its own: more than one state can show in one pass.
void MasterChild::presentEndStates() {
  if (isGameOver) {
    applySilenceRule();
    setActive(*this, pauseButton, false, "pauseButton");
    setActive(*this, Player, false, kPlayerRef);
    setActive(*this, playmode, false, kPlayModeRef);
    setActive(*this, QzPP, false, kQzPPRef);
    setActive(*this, Radar, false, kRadarRef);
    setActive(*this, Gameoverpanel, true, "Gameoverpanel");
  }
  if (isCompleted) {
    log("Complete");
    if (togle == 1) togle = 2;
    applySilenceRule();
    setActive(*this, pauseButton, false, "pauseButton");
    setActive(*this, Player, false, kPlayerRef);
    setActive(*this, NextLevel, true, "NextLevel");
    setActive(*this, QzPP, false, kQzPPRef);
    setActive(*this, Radar, false, kRadarRef);
    setActive(*this, playmode, false, kPlayModeRef);
  }
  if (isEscaped) {
    if (togle == 1) togle = 2;
    applySilenceRule();
    setActive(*this, Player, false, kPlayerRef);
    setActive(*this, QzPP, false, kQzPPRef);
    setActive(*this, Radar, false, kRadarRef);
    setActive(*this, playmode, false, kPlayModeRef);
    setActive(*this, Escape, true, kEscapeRef);
  }
}

void MasterChild::updateLabels() {
  if (hunt::Label* label = timeLabel.get())
    label->setText(formatTime(Levelstime));
  else
    reportMissing("timeLabel");
  if (hunt::Label* label = StagesLabel.get())
    label->setText(std::to_string(RemianedStages));
  else
    reportMissing("StagesLabel");
}

// Repeats every pass once decided: the countdown stands still, so the same outcome is found again.
void MasterChild::decideEnd() {
  if (Levelstime < 0) {
    isGameOver = true;
  } else if (Levelstime > 0 && RemianedStages <= 0) {
    isCompleted = true;
    int level = GameMaster::LevelNo;
    if (level >= 1 && level <= 23) {
      world().prefs().setString(prefkeys::levelKey(level + 1), prefkeys::kUnlocked);
      if (level == 7) log("pak");
    }
  }
}

void MasterChild::applyPlayRule() {
  std::string music = world().prefs().getString(prefkeys::kMusicOn);
  if (music != prefkeys::kTrue && music != prefkeys::kFalse) return;
  if (hunt::AudioSource* source = music_.get())
    source->mute = music == prefkeys::kFalse;
  else
    reportMissing("music audio source");
}

void MasterChild::applySilenceRule() {
  std::string music = world().prefs().getString(prefkeys::kMusicOn);
  if (music != prefkeys::kTrue && music != prefkeys::kFalse) return;
  if (hunt::AudioSource* source = music_.get())
    source->mute = true;
  else
    reportMissing("music audio source");
}

// ------------------------------------------------------------------------------------------------
// Commands
// ------------------------------------------------------------------------------------------------

void MasterChild::PauSe() {
  isPaused = true;
  setActive(*this, pauseButton, false, "pauseButton");
}

void MasterChild::Resume() {
  setActive(*this, Pause, false, "Pause");
  isPaused = false;
  togle = 1;
}

// Both pause commands keep game time running: the countdown is held by isPaused, and a scene loaded
// from the pause panel (Restart, Next, menu) must not inherit a frozen clock.
void MasterChild::PPause() {
  showVideoAd();
  setActive(*this, Pause, true, "Pause");
  setActive(*this, QzPP, false, kQzPPRef);
  setActive(*this, Radar, false, kRadarRef);
  world().setTimeScale(1);
  isPaused = true;
}

void MasterChild::RResume() {
  setActive(*this, QzPP, true, kQzPPRef);
  setActive(*this, Radar, true, kRadarRef);
  world().setTimeScale(1);
  setActive(*this, Pause, false, "Pause");
}

void MasterChild::Restart() {
  showAdMob();
  world().loadScene(world().sceneIndex());
}

void MasterChild::nextLevel() {
  MenuManager::IsNextbtn = true;
  showAdMob();
  MenuManager::SceneSelection = 1;
  world().loadScene(1);
}

void MasterChild::menu() {
  showVideoAd();
  MenuManager::SceneSelection = 0;
  world().loadScene(0);
}

void MasterChild::Yes() { world().quit(); }

void MasterChild::No() {
  isEscaped = false;
  togle = 1;
}

void MasterChild::Rate() { openStore("/store/apps/details?id=" + world().packageId()); }

void MasterChild::MORE() { openStore("/store/apps/developer?id=Orvell+Games"); }

void MasterChild::openStore(const std::string& pathAndQuery) { world().openUrl(world().build().storeBase + pathAndQuery); }

void MasterChild::showAdMob() {
  if (ADController* ads = ADController::instance(world()))
    ads->ShowAdMob();
  else
    reportMissing("ad controller");
}

void MasterChild::showVideoAd() {
  if (ADController* ads = ADController::instance(world()))
    ads->ShowVideoAd();
  else
    reportMissing("ad controller");
}

}  // namespace game
