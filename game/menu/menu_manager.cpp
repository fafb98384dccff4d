/*
 * Carries out the menu's button commands by switching panels, changing the selected region and
 * updating flags kept in the run's state. Region commands just write SwapeLevels; onFrame then
 * turns that number into the visible region panel. onStart finds the click sound and, when
 * IsNextbtn is set, takes a separate route that opens level selection and looks up the scene's
 * objects by name. On the ordinary route those looked-up references are not filled here, so code
 * using them has to cope with empty ones.
 */
#include "game/menu/menu_manager.h"

#include <algorithm>

#include "engine/audio.h"
#include "game/ads/ad_controller.h"
#include "game/common/scene_refs.h"
#include "game/common/store_links.h"
#include "game/menu/sound_player_script.h"
#include "game/progress/pref_keys.h"

namespace game {

namespace prefs = prefkeys;

void MenuManager::reflect(hunt::TypeBuilder<MenuManager>& t) {
  t.staticField("IsNextbtn", &Statics::IsNextbtn)
      .staticField("SceneSelection", &Statics::SceneSelection)
      .staticField("Hunt", &Statics::Hunt);
  t.field("Menu", &MenuManager::Menu)
      .field("ExitPanel", &MenuManager::ExitPanel)
      .field("SoundsLabel", &MenuManager::SoundsLabel)
      .field("MusicLabel", &MenuManager::MusicLabel)
      .field("Buttonscene", &MenuManager::Buttonscene)
      .field("LevelSelection", &MenuManager::LevelSelection)
      .field("HuntingStart", &MenuManager::HuntingStart)
      .field("GunChange", &MenuManager::GunChange)
      .field("Jungle", &MenuManager::Jungle)
      .field("Desert", &MenuManager::Desert)
      .field("Mountain", &MenuManager::Mountain)
      .field("Snow", &MenuManager::Snow)
      .field("SoundON", &MenuManager::SoundON)
      .field("SoundOFF", &MenuManager::SoundOFF)
      .field("GamePlay", &MenuManager::GamePlay)
      .field("SwapeLevels", &MenuManager::SwapeLevels)
      .field("HuntStart", &MenuManager::HuntStart)
      .field("isEscaped", &MenuManager::isEscaped)
      .field("togle", &MenuManager::togle);
  using Command = void (MenuManager::*)();
  // Pairs each command's public name with its method, so one loop can register them. The strings
  // are the names commands are bound by, so renaming a method must leave its string as it is.
  static constexpr std::pair<const char*, Command> kCommands[] = {
      {"Play", &MenuManager::Play},
      {"BackMenu", &MenuManager::BackMenu},
      {"JungleLevels", &MenuManager::JungleLevels},
      {"DesertLevels", &MenuManager::DesertLevels},
      {"MountainLevels", &MenuManager::MountainLevels},
      {"SnowLevels", &MenuManager::SnowLevels},
      {"NextLevel", &MenuManager::NextLevel},
      {"PrevLevel", &MenuManager::PrevLevel},
      {"GorForHunt", &MenuManager::GorForHunt},
      {"BackFromHunt", &MenuManager::BackFromHunt},
      {"GunShow", &MenuManager::GunShow},
      {"StoreApps", &MenuManager::StoreApps},
      {"o", &MenuManager::o},
      {"Sound", &MenuManager::Sound},
      {"Mennu", &MenuManager::Mennu},
      {"exit", &MenuManager::exit},
      {"NO", &MenuManager::NO},
      {"Yes", &MenuManager::Yes},
      {"MusicOnn", &MenuManager::MusicOnn},
      {"MusicOfff", &MenuManager::MusicOfff},
      {"Rate", &MenuManager::Rate},
      {"MORE", &MenuManager::MORE},
  };
  for (auto [name, command] : kCommands) t.command(name, command);
}

// ------------------------------------------------------------------------------------------------
// Start and frame
// ------------------------------------------------------------------------------------------------

void MenuManager::onStart() {
  // Fetched before the Next branch and kept for click, which the commands use; a missing component
  // is reported there, at the first click, not here.
  obj = getComponent<SoundPlayerScript>();
  // The flag is read but not cleared, so later loads of this scene take the same route until Mennu
  // resets it.
  if (statics(world()).IsNextbtn) enterFromNext();
}

// Back from a won hunt: straight to the level selection with the hunting start open.
void MenuManager::enterFromNext() {
  setActive(*this, Menu, false);
  setActive(*this, LevelSelection, true);
  setActive(*this, Buttonscene, false);
  setActive(*this, HuntingStart, true);
  prefs::normaliseSwitches(world().prefs());
  isEscaped = false;
  togle = 1;
  lookUpSceneObjects();
}

void MenuManager::lookUpSceneObjects() {
  // Panels start hidden, so the look-ups see inactive objects too. The main menu keeps the scene's
  // reference when no object of its name is found: later commands rely on Menu being the main menu.
  Escaped = findNamed(*this, "Escape");
  if (hunt::Ref<hunt::SceneObject> menu = findNamed(*this, "MainMenu")) Menu = menu;
  LevelS = findNamed(*this, "LevelSelection");
  SceneButtons = findNamed(*this, "Buttons-scene");
  JungleLevel = findNamed(*this, "Jungle-Levels");
  DesertLevel = findNamed(*this, "Desert-Levels");
  MountainLevel = findNamed(*this, "Mountain-Levels");
  SnowLevel = findNamed(*this, "Snow-Levels");
  HuntStart = findNamed(*this, "HuntingStart");
  _Camera = findTagged(*this, "menuCam");
  // The letters follow the order of regions: index 0 Jungle, 1 Desert, 2 Mountain, 3 Snow.
  // Changing one order without the other would file objects under the wrong region.
  static constexpr const char* kRegionLetters[] = {"J", "D", "M", "S"};
  for (size_t r = 0; r < regions.size(); ++r) {
    const std::string letter = kRegionLetters[r];
    // Object names count from 1: r = 1 and i = 0 look up "DLevel1". Each region has six levels but
    // five locks, so the two arrays need their own loops; the last Snow lock is "SLock5".
    for (size_t i = 0; i < regions[r].levels.size(); ++i)
      regions[r].levels[i] = findNamed(*this, letter + "Level" + std::to_string(i + 1));
    for (size_t i = 0; i < regions[r].locks.size(); ++i)
      regions[r].locks[i] = findNamed(*this, letter + "Lock" + std::to_string(i + 1));
  }
}

void MenuManager::onFrame() {
  // The initial 0 and the 5 set by BackFromHunt both end here, leaving the region panels as they
  // last were. From 1 to 4, exactly one of the four conditions below is true.
  if (SwapeLevels < 1 || SwapeLevels > 4) return;
  setActive(*this, Jungle, SwapeLevels == 1);
  setActive(*this, Mountain, SwapeLevels == 3);
  setActive(*this, Snow, SwapeLevels == 4);
  setActive(*this, Desert, SwapeLevels == 2);
}

// ------------------------------------------------------------------------------------------------
// Commands
// ------------------------------------------------------------------------------------------------

void MenuManager::Play() {
  click();
  showInterstitialFor(*this);
  // SceneSelection is 1 after Play and goes back to 0 in BackMenu and o. It lives in the run's
  // statics, so the value outlasts this component when a scene is loaded.
  statics(world()).SceneSelection = 1;
  setActive(*this, Menu, false);
  setActive(*this, LevelSelection, true);
  setActive(*this, HuntingStart, false);
}

void MenuManager::BackMenu() {
  click();
  showVideoAdFor(*this);
  statics(world()).SceneSelection = 0;
  statics(world()).Hunt = false;
}

void MenuManager::NextLevel() {
  click();
  // Stops at Snow instead of wrapping. The bound also brings outside values back into range: 5,
  // left by BackFromHunt, becomes min(6, 4) = 4, and the initial 0 becomes 1.
  SwapeLevels = std::min(SwapeLevels + 1, 4);
}

void MenuManager::PrevLevel() {
  click();
  // Stops at Jungle: 1 stays 1, and the initial 0 gives max(-1, 1) = 1. From 5 it steps to 4, so
  // Snow is what shows first after BackFromHunt.
  SwapeLevels = std::max(SwapeLevels - 1, 1);
}

void MenuManager::GorForHunt() {
  click();
  setActive(*this, HuntingStart, true);
  setActive(*this, Buttonscene, false);
  showInterstitialFor(*this);
  statics(world()).Hunt = true;
  // Starts the hunt's level choice at Jungle; the panel itself appears when onFrame next runs.
  SwapeLevels = 1;
}

// HuntStart is only looked up on the way in from Next; otherwise nothing is hidden here.
void MenuManager::BackFromHunt() {
  click();
  showVideoAdFor(*this);
  statics(world()).Hunt = false;
  SwapeLevels = 5;
  if (hunt::SceneObject* huntStart = HuntStart.get()) huntStart->setActive(false);
}

void MenuManager::GunShow() {
  showVideoAdFor(*this);
  world().loadScene("GunStore");
  setActive(*this, GunChange, true);
}

void MenuManager::StoreApps() { openStore(*this, kDeveloperPage); }

void MenuManager::o() {
  togle = 1;
  statics(world()).SceneSelection = 0;
}

void MenuManager::Sound() {
  hunt::PrefStore& store = world().prefs();
  const std::string now = store.getString(prefs::kSoundOn);
  // The switch is stored as text. Anything but the two known values, an empty string included, is
  // left untouched, so the command then does nothing.
  if (now != prefs::kTrue && now != prefs::kFalse) return;
  store.setString(prefs::kSoundOn, now == prefs::kTrue ? prefs::kFalse : prefs::kTrue);
  store.save();
}

void MenuManager::Mennu() {
  click();
  // Has to be cleared before the scene is loaded again: the new controller's onStart reads it, and
  // would otherwise open level selection instead of the main menu.
  statics(world()).IsNextbtn = false;
  showVideoAdFor(*this);
  world().loadScene("menu");
  setActive(*this, Menu, true);
}

void MenuManager::exit() {
  click();
  showVideoAdFor(*this);
  // The exit panel takes the main menu's place until NO swaps them back or Yes quits.
  setActive(*this, ExitPanel, true);
  setActive(*this, Menu, false);
}

void MenuManager::NO() {
  click();
  setActive(*this, Menu, true);
  setActive(*this, ExitPanel, false);
}

void MenuManager::Yes() {
  click();
  world().quit();
}

// Mutes the music and shows SoundOFF in place of SoundON; MusicOfff does the reverse. The volume
// goes back to 1, not to an earlier level, and neither command writes the choice to the
// preferences.
void MenuManager::MusicOnn() {
  click();
  setActive(*this, SoundOFF, true);
  setActive(*this, SoundON, false);
  setMusicVolume(0);
}

void MenuManager::MusicOfff() {
  click();
  setActive(*this, SoundOFF, false);
  setActive(*this, SoundON, true);
  setMusicVolume(1);
}

void MenuManager::Rate() {
  click();
  openStore(*this, "/store/apps/details?id=" + world().packageId());
}

void MenuManager::MORE() {
  click();
  openStore(*this, kDeveloperPage);
}

// ------------------------------------------------------------------------------------------------
// Helpers
// ------------------------------------------------------------------------------------------------

void MenuManager::click() {
  // A missing sound player is reported and the calling command carries on, so a silent button
  // still works.
  if (SoundPlayerScript* sound = obj.get())
    sound->PlayButtonClickSound();
  else
    reportMissing("SoundPlayerScript on its own object");
}

void MenuManager::setMusicVolume(float volume) {
  if (hunt::AudioSource* music = getComponent<hunt::AudioSource>())
    music->volume = volume;
  else
    reportMissing("AudioSource (the music) on its own object");
}

}  // namespace game
