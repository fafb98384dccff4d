#include "game/hunt/master_child.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "game/ads/ad_controller.h"
#include "game/common/scene_refs.h"
#include "game/common/store_links.h"
#include "game/menu/menu_manager.h"
#include "game/progress/game_master.h"
#include "game/progress/levels.h"
#include "game/progress/pref_keys.h"
#include "game/common/scene_names.h"
#include "game/hunt/spawaner.h"

namespace game {

using hunt::Ref;
using hunt::SceneObject;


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
  const LevelInfo* level = levelInfo(levelNo);
  if (!level) return std::nullopt;
  return level->timeLimit;
}

// Which panels each state shows and hides, in the order they switch.
namespace {
using Panels = const MasterChild::PanelSwitch[];
using MC = MasterChild;
constexpr Panels kPlayingPanels = {
    {&MC::Player, true}, {&MC::playmode, true}, {&MC::QzPP, true}, {&MC::NextLevel, false}, {&MC::pauseButton, true}};
constexpr Panels kPausedPanels = {{&MC::Player, false}, {&MC::playmode, false}, {&MC::QzPP, false}, {&MC::Radar, false}};
constexpr Panels kGameOverPanels = {{&MC::pauseButton, false}, {&MC::Player, false}, {&MC::playmode, false},
                                    {&MC::QzPP, false},        {&MC::Radar, false},  {&MC::Gameoverpanel, true}};
constexpr Panels kCompletedPanels = {{&MC::pauseButton, false}, {&MC::Player, false}, {&MC::NextLevel, true},
                                     {&MC::QzPP, false},        {&MC::Radar, false},  {&MC::playmode, false}};
constexpr Panels kEscapedPanels = {
    {&MC::Player, false}, {&MC::QzPP, false}, {&MC::Radar, false}, {&MC::playmode, false}, {&MC::Escape, true}};
constexpr Panels kPausePanelOpen = {{&MC::Pause, true}, {&MC::QzPP, false}, {&MC::Radar, false}};
constexpr Panels kPausePanelClosed = {{&MC::QzPP, true}, {&MC::Radar, true}, {&MC::Pause, false}};
}  // namespace

void MasterChild::switchPanels(std::span<const PanelSwitch> panels) {
  for (const PanelSwitch& p : panels) setActive(*this, this->*p.panel, p.shown);
}

namespace {
// The minutes and seconds a countdown shows.
std::pair<int, int> shownTime(float seconds) {
  // Clamped: a countdown set from a script or data may hold any number.
  int minutes = hunt::saturatingInt(std::floor(static_cast<double>(seconds) / 60.0));
  int secs = hunt::saturatingInt(std::floor(static_cast<double>(seconds) - static_cast<double>(minutes) * 60.0));
  secs = std::clamp(secs, 0, 59);
  return {minutes, secs};
}

std::string timeText(std::pair<int, int> shown) {
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", shown.first, shown.second);
  return text;
}
}  // namespace

std::string MasterChild::formatTime(float seconds) { return timeText(shownTime(seconds)); }

// ------------------------------------------------------------------------------------------------
// Start-up
// ------------------------------------------------------------------------------------------------

void MasterChild::onStart() {
  music_ = getComponent<hunt::AudioSource>();
  showInterstitialFor(*this);
  togle = 1;
  if (auto limit = timeLimitFor(statics().LevelNo)) Levelstime = *limit;
  lookUpSceneObjects();
  isPaused = isGameOver = isCompleted = isEscaped = false;
  setActive(*this, Radar, true);
  movePlayerToRegionStart();
}

void MasterChild::lookUpSceneObjects() {
  pause = findNamed(*this, "Pause");
  Escape = findNamed(*this, "Escape");
  Gameover = findNamed(*this, "Gameover");
  playmode = findNamed(*this, "PlayMode");
  QzPP = findNamed(*this, "Qz-FPP");
  Radar = findNamed(*this, hunt::names::kMapObject);
  Player = findTagged(*this, hunt::names::kPlayerTag);
}

void MasterChild::movePlayerToRegionStart() {
  const LevelInfo* level = levelInfo(statics().LevelNo);
  if (!level) return;
  static constexpr ObjectRef MasterChild::*kStarts[kRegionCount] = {&MC::JunglePos, &MC::DesertPos, &MC::MountainPos,
                                                                     &MC::SnowPos};
  SceneObject* start = resolve(*this, this->*kStarts[static_cast<int>(level->region)]);
  if (!start) return;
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
    switchPanels(kPausedPanels);
    return;
  }
  if (isGameOver || isCompleted || isEscaped) return;
  applyPlayRule();
  Levelstime -= static_cast<float>(world().time().deltaTime);
  switchPanels(kPlayingPanels);
}

void MasterChild::onAfterFrame() {
  listAnimals();
  RemianedStages = static_cast<int>(stages.size());
  presentEndStates();
  updateLabels();
  decideEnd();
}

// The list is brought up to date in place: from one frame to the next the same animals stand in it,
// and a handle that still names its animal is kept rather than made again. While the tree version
// stands where the last listing left it nothing has died, so a handle that names the animal listed
// is alive without a visit to its liveness cell (one cache line per animal in a large herd).
void MasterChild::listAnimals() {
  std::vector<SceneObject*>& animals = animalsScratch_;
  world().findAllWithTag(hunt::names::kEnemyTag, animals);
  const std::uint64_t tree = world().treeVersion();
  const bool nothingDied = tree == listedAtTree_;
  listedAtTree_ = tree;
  const size_t kept = std::min(stages.size(), animals.size());
  for (size_t i = 0; i < kept; ++i) {
    if (nothingDied && stages[i].givenTarget() == animals[i]) continue;
    if (stages[i].get() != animals[i]) stages[i] = animals[i];
  }
  stages.resize(kept);
  stages.insert(stages.end(), animals.begin() + static_cast<std::ptrdiff_t>(kept), animals.end());
}

// Each flag is tested on its own: more than one state can show in one pass.
void MasterChild::presentEndStates() {
  if (isGameOver) {
    applySilenceRule();
    switchPanels(kGameOverPanels);
  }
  if (isCompleted) {
    log("Complete");
    if (togle == 1) togle = 2;
    applySilenceRule();
    switchPanels(kCompletedPanels);
  }
  if (isEscaped) {
    if (togle == 1) togle = 2;
    applySilenceRule();
    switchPanels(kEscapedPanels);
  }
}

// The texts are made only when what they show changes, and a label is written only when it does not
// already hold its text (whoever changed it meanwhile).
void MasterChild::updateLabels() {
  if (hunt::Label* label = resolve(*this, timeLabel)) {
    // A countdown that stood still (an ended level) shows what it showed.
    if (!timeText_ || timeText_->seconds != Levelstime) {
      const std::pair<int, int> shown = shownTime(Levelstime);
      if (!timeText_ || timeText_->shown != shown) timeText_.emplace(TimeText{Levelstime, shown, timeText(shown)});
      timeText_->seconds = Levelstime;
    }
    if (label->text() != timeText_->text) label->setText(timeText_->text);
  }
  if (hunt::Label* label = resolve(*this, StagesLabel)) {
    if (!stagesText_ || stagesText_->first != RemianedStages)
      stagesText_.emplace(RemianedStages, std::to_string(RemianedStages));
    if (label->text() != stagesText_->second) label->setText(stagesText_->second);
  }
}

// Whether the spawner could not make some of the level's animals (it has said why).
// Asked every frame once the level is won: the spawner is looked up again only when the tree that
// lookups see has changed.
bool MasterChild::animalsMissing() {
  const std::uint64_t tree = world().treeVersion();
  if (!spawner_ || spawner_->tree != tree) spawner_ = FoundSpawner{tree, world().findComponent<Spawaner>()};
  return spawner_->spawner && spawner_->spawner->animalsNotCreated() > 0;
}

// Repeats every pass once decided: the countdown stands still, so the same outcome is found again.
void MasterChild::decideEnd() {
  if (Levelstime < 0) {
    isGameOver = true;
  } else if (Levelstime > 0 && RemianedStages <= 0 && !animalsMissing()) {
    isCompleted = true;
    int level = statics().LevelNo;
    // The last level of the catalogue has no next level to unlock.
    if (levelInfo(level) && levelInfo(level + 1)) {
      unlockNextLevel(level);
      if (level == 7) log("pak");
    }
  }
}

// Asked for in every pass once the level is won. Written again only once the store may have changed
// since this wrote it (a script, the menu or another game's save may lock the level again), as
// writing the value a key already holds changes nothing. The level number may be set from a script
// at any time: the key is made again when it moves.
void MasterChild::unlockNextLevel(int level) {
  hunt::PrefStore& prefs = world().prefs();
  if (unlocked_ && unlocked_->level == level && unlocked_->revision == prefs.revision()) return;
  if (!unlocked_ || unlocked_->level != level) unlocked_.emplace(Unlocked{level, prefkeys::levelKey(level + 1), 0});
  prefs.setString(unlocked_->key, prefkeys::kUnlocked);
  unlocked_->revision = prefs.revision();
}

// The run state keeps its entries for the world's life, so the entry is looked up once.
GameMaster::Statics& MasterChild::statics() {
  if (!statics_) statics_ = &GameMaster::statics(world());
  return *statics_;
}

void MasterChild::applyPlayRule() {
  const std::optional<bool> on = musicSwitch_.get(world().prefs());
  if (!on) return;
  if (hunt::AudioSource* source = music_.get())
    source->mute = !*on;
  else
    reportMissing("music audio source");
}

void MasterChild::applySilenceRule() {
  if (!musicSwitch_.get(world().prefs())) return;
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
  setActive(*this, pauseButton, false);
}

void MasterChild::Resume() {
  setActive(*this, Pause, false);
  isPaused = false;
  togle = 1;
}

// Both pause commands keep game time running: the countdown is held by isPaused, and a scene loaded
// from the pause panel (Restart, Next, menu) must not inherit a frozen clock.
void MasterChild::PPause() {
  showVideoAdFor(*this);
  switchPanels(kPausePanelOpen);
  world().setTimeScale(1);
  isPaused = true;
}

void MasterChild::RResume() {
  switchPanels(kPausePanelClosed);
  world().setTimeScale(1);
}

void MasterChild::Restart() {
  showInterstitialFor(*this);
  world().loadScene(world().sceneIndex());
}

void MasterChild::nextLevel() {
  MenuManager::statics(world()).IsNextbtn = true;
  showInterstitialFor(*this);
  MenuManager::statics(world()).SceneSelection = 1;
  world().loadScene(1);
}

void MasterChild::menu() {
  showVideoAdFor(*this);
  MenuManager::statics(world()).SceneSelection = 0;
  world().loadScene(0);
}

void MasterChild::Yes() { world().quit(); }

void MasterChild::No() {
  isEscaped = false;
  togle = 1;
}

void MasterChild::Rate() { openStore(*this, "/store/apps/details?id=" + world().packageId()); }

void MasterChild::MORE() { openStore(*this, kDeveloperPage); }

}  // namespace game
