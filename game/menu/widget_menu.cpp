/*
 * Runs the widget menu's buttons: each command changes a stored switch, moves panels, or leaves
 * the menu. The start step repairs the switches and then fades their buttons to match. The music
 * and sound commands swap their pair of buttons first and then update the store, and the music
 * ones finish by calling music(), which sets the mute from what was just stored. Panel changes all
 * go through slide and button changes through fade, and both look their object up by name on every
 * call.
 */
#include "game/menu/widget_menu.h"

#include <string>

#include "engine/audio.h"
#include "engine/widgets.h"
#include "game/common/scene_refs.h"
#include "game/common/store_links.h"
#include "game/progress/pref_keys.h"

namespace game {

namespace prefs = prefkeys;

void WidgetMenu::reflect(hunt::TypeBuilder<WidgetMenu>& t) {
  t.field("isEscapeClicked", &WidgetMenu::isEscapeClicked)
      .field("togAdd", &WidgetMenu::togAdd)
      .field("timer", &WidgetMenu::timer)
      .field("timeToggle", &WidgetMenu::timeToggle)
      .command("PlayGame", &WidgetMenu::PlayGame)
      .command("MusicOn", &WidgetMenu::MusicOn)
      .command("MusicOff", &WidgetMenu::MusicOff)
      .command("SoundOn", &WidgetMenu::SoundOn)
      .command("SoundOff", &WidgetMenu::SoundOff)
      .command("MoreGames", &WidgetMenu::MoreGames)
      .command("HelpGame", &WidgetMenu::HelpGame)
      .command("Back", &WidgetMenu::Back)
      .command("QuitTheGame", &WidgetMenu::QuitTheGame)
      .command("noQuit", &WidgetMenu::noQuit)
      .command("music", &WidgetMenu::music);
}

// The switches open showing the state they are in, not always "on".
void WidgetMenu::onStart() {
  hunt::PrefStore& store = world().prefs();
  // Must run before the reads below: it leaves True or False under both keys, so a missing switch
  // becomes True and its button opens as on.
  prefs::normaliseSwitches(store);
  const bool musicOn = store.getString(prefs::kMusicOn) != prefs::kFalse;
  const bool soundOn = store.getString(prefs::kSoundOn) != prefs::kFalse;
  fade("Button-music-on", musicOn);
  fade("Button-music-off", !musicOn);
  fade("Button-sound-on", soundOn);
  fade("Button-sound-off", !soundOn);
}

void WidgetMenu::PlayGame() {
  log("Aplicsation load nrxt");
  world().loadScene(1);
}

// Named after the button pressed: MusicOn is the button shown while music is on, and turns it off.
void WidgetMenu::MusicOn() {
  fade("Button-music-on", false);
  fade("Button-music-off", true);
  hunt::PrefStore& store = world().prefs();
  // The fades above happen whatever the store holds. The write, the save and the mute happen only
  // if the music was on, so a repeated press stores nothing new.
  if (store.getString(prefs::kMusicOn) != prefs::kTrue) return;
  log("Music is on");
  store.setString(prefs::kMusicOn, prefs::kFalse);
  store.save();
  // Reads the switch back from the store, so it has to come after setString; here it mutes the
  // source.
  music();
}

void WidgetMenu::MusicOff() {
  fade("Button-music-off", false);
  fade("Button-music-on", true);
  hunt::PrefStore& store = world().prefs();
  // The mirror of MusicOn: only a stored False is turned into True, and music() then unmutes the
  // source.
  if (store.getString(prefs::kMusicOn) != prefs::kFalse) return;
  log("Music off he");
  store.setString(prefs::kMusicOn, prefs::kTrue);
  store.save();
  music();
}

void WidgetMenu::SoundOn() {
  fade("Button-sound-on", false);
  fade("Button-sound-off", true);
  hunt::PrefStore& store = world().prefs();
  // Only the stored value changes here. No source is muted; code that plays sounds asks the switch
  // itself, as GunBehaviour::Shoot does through soundOn.
  if (store.getString(prefs::kSoundOn) != prefs::kTrue) return;
  log("SoundOn");
  store.setString(prefs::kSoundOn, prefs::kFalse);
  store.save();
}

void WidgetMenu::SoundOff() {
  fade("Button-sound-off", false);
  fade("Button-sound-on", true);
  log("SoundOff");
  hunt::PrefStore& store = world().prefs();
  store.setString(prefs::kSoundOn, prefs::kTrue);
  store.save();
}

void WidgetMenu::MoreGames() {
  openStore(*this, "/store/search?q=Tandrel+games&c=apps");
}

// Sends the other two panels out before the help panel comes in, so one panel is left showing;
// Back does the same for the main menu.
void WidgetMenu::HelpGame() {
  slide("Panel-quit", false);
  slide("Main-Menu", false);
  slide("Panel-Help", true);
}

void WidgetMenu::Back() {
  slide("Panel-quit", false);
  slide("Panel-Help", false);
  slide("Main-Menu", true);
}

void WidgetMenu::QuitTheGame() {
  world().quit();
  log("Quit");
}

void WidgetMenu::noQuit() {
  // Applies the stored music switch to the source again before the main menu returns.
  music();
  Back();
}

void WidgetMenu::music() {
  const std::optional<bool> on = prefs::musicSwitch(world().prefs());
  // With neither True nor False stored, the source keeps the mute state it has.
  if (!on) return;
  if (hunt::AudioSource* source = getComponent<hunt::AudioSource>())
    source->mute = !*on;
  else
    reportMissing("AudioSource (the music) on its own object");
}

void WidgetMenu::fade(std::string_view name, bool shown) {
  hunt::SceneObject* o = findNamed(*this, name).get();
  // findNamed reports a missing object itself, so only a missing widget needs a message here.
  if (!o) return;
  if (hunt::Widget* widget = o->getComponent<hunt::Widget>())
    widget->alpha = shown ? 1.0f : 0.0f;
  else
    reportMissing("Widget on " + std::string(name));
}

void WidgetMenu::slide(std::string_view name, bool in) {
  hunt::SceneObject* o = findNamed(*this, name).get();
  if (!o) return;
  if (hunt::TweenScale* tween = o->getComponent<hunt::TweenScale>())
    tween->play(in);
  else
    reportMissing("TweenScale on " + std::string(name));
}

}  // namespace game
