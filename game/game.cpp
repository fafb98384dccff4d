/*
 * Ties the names of the game's components to their C++ classes and sets up what every world of the
 * game needs. The registry passed in receives one entry per component class, then a setup step
 * that is handed a world and installs the sound gate there. No component is created here; the
 * calls only tell the registry which types exist. A new component needs its header among the
 * includes and its own entry in the list.
 */
#include "game/game.h"

#include "engine/bullet_hit.h"
#include "game/ads/ad_controller.h"
#include "game/ads/interstitial_ad_scene.h"
#include "game/ads/load_ads.h"
#include "game/gui_screens/game_master1.h"
#include "game/gui_screens/how_to.h"
#include "game/gui_screens/level_compeleted_or_game_over.h"
#include "game/gui_screens/level_selection_d.h"
#include "game/gui_screens/main_manu.h"
#include "game/gui_screens/player_health_bar.h"
#include "game/gui_screens/wolf.h"
#include "game/hunt/animal_sounds.h"
#include "game/hunt/death_stag.h"
#include "game/hunt/hit_reaction.h"
#include "game/hunt/hud_feedback.h"
#include "game/hunt/desert_stag.h"
#include "game/hunt/hit_body.h"
#include "game/hunt/hit_head.h"
#include "game/hunt/jungle_stag.h"
#include "game/hunt/master_child.h"
#include "game/hunt/minimap.h"
#include "game/hunt/mount_stag.h"
#include "game/hunt/snow_stag.h"
#include "game/hunt/spawaner.h"
#include "game/menu/menu_manager.h"
#include "game/menu/sound_player_script.h"
#include "game/progress/game_master.h"
#include "game/progress/pref_keys.h"
#include "game/rifle/bulletdestry.h"
#include "game/rifle/camera_follow.h"
#include "game/rifle/camera_movements.h"
#include "game/rifle/draw_gizmozz.h"
#include "game/rifle/enemy.h"
#include "game/rifle/gun_behaviour.h"
#include "game/rifle/scope_hint.h"
#include "game/rifle/movement.h"
#include "game/rifle/slider.h"
#include "game/menu/cam_rotate.h"
#include "game/menu/gun_store_manager.h"
#include "game/menu/loading.h"
#include "game/menu/options_screen.h"
#include "game/menu/region_tab.h"
#include "game/menu/scene_link.h"
#include "game/menu/switch_label.h"
#include "game/menu/ui_manager.h"
#include "game/menu/widget_menu.h"
#include "game/shooter_kit/generic_shooter.h"
#include "game/shooter_kit/playercontroller.h"
#include "game/shooter_kit/raycastfire.h"
#include "game/shooter_kit/weapon_sway.h"
#include "game/shooter_kit/kit_hud.h"
#include "game/shooter_kit/scope_aim.h"
#include "game/shooter_kit/weapon_switch.h"

namespace game {

// The template argument picks the class and the string gives its name. The compiler cannot compare
// the two, so a misspelt string still builds. In this list each string equals its class name,
// which makes a slip easy to spot.
void registerGameComponents(hunt::Registry& registry) {
  registry.add<GameMaster>("GameMaster");
  registry.add<MenuManager>("MenuManager");
  registry.add<SoundPlayerScript>("SoundPlayerScript");
  // This type and the next work as a pair: the controller holds a reference to the fallback scene
  // component, which in turn looks the controller up through the world.
  registry.add<ADController>("ADController");
  registry.add<InterstitialAdScene>("InterstitialAdScene");
  registry.add<LoadAds>("LoadAds");
  // AdsScript and Adtest have only empty operations, but scene controls may bind to them, so their
  // names stay registered.
  registry.add<AdsScript>("AdsScript");
  registry.add<Adtest>("Adtest");
  registry.add<MasterChild>("MasterChild");
  registry.add<Minimap>("Minimap");
  registry.add<Spawaner>("Spawaner");
  registry.add<DeathStag>("DeathStag");
  registry.add<Hit_Body>("Hit_Body");
  registry.add<Hit_Head>("Hit_Head");
  // The spelling varies between STAG and Stag across these four classes, and the strings follow
  // each class to the letter.
  registry.add<JungleSTAG>("JungleSTAG");
  registry.add<DesertStag>("DesertStag");
  registry.add<MountSTAG>("MountSTAG");
  registry.add<SnowStag>("SnowStag");
  registry.add<AnimalSounds>("AnimalSounds");
  registry.add<HitReaction>("HitReaction");
  registry.add<HitMarker>("HitMarker");
  registry.add<CountdownAlarm>("CountdownAlarm");
  registry.add<Movement>("Movement");
  registry.add<GunBehaviour>("GunBehaviour");
  registry.add<ScopeHint>("ScopeHint");
  registry.add<CameraFollow>("CameraFollow");
  registry.add<CameraMovements>("CameraMovements");
  registry.add<Slider>("Slider");
  registry.add<bulletdestry>("bulletdestry");
  registry.add<DrawGizmozz>("DrawGizmozz");
  registry.add<DrawGizmozz1>("DrawGizmozz1");
  registry.add<Enemy>("Enemy");
  registry.add<CamRotate>("CamRotate");
  registry.add<UIManager>("UIManager");
  registry.add<LevelSelection>("LevelSelection");
  registry.add<GunStoreManager>("GunStoreManager");
  registry.add<GunRotate>("GunRotate");
  registry.add<WidgetMenu>("WidgetMenu");
  registry.add<Loading>("Loading");
  registry.add<LoadMenu>("LoadMenu");
  registry.add<SceneLink>("SceneLink");
  registry.add<SwitchLabel>("SwitchLabel");
  registry.add<RegionTab>("RegionTab");
  registry.add<OptionsScreen>("OptionsScreen");
  registry.add<OptionsButton>("OptionsButton");
  registry.add<MainManu>("MainManu");
  registry.add<LevelSelection_D>("LevelSelection_D");
  // A different class from GameMaster at the top of the list. Dropping the final digit would name
  // that other component, not an unknown one.
  registry.add<GameMaster1>("GameMaster1");
  registry.add<LevelCompeletedOrGameOver>("LevelCompeletedOrGameOver");
  registry.add<HowTo>("HowTo");
  registry.add<GameOver>("GameOver");
  registry.add<M>("M");
  registry.add<PlayerHealthBar>("PlayerHealthBar");
  registry.add<Wolf>("Wolf");
  registry.add<genericShooter>("genericShooter");
  registry.add<raycastfire>("raycastfire");
  registry.add<shell>("shell");
  registry.add<playercontroller>("playercontroller");
  registry.add<playerrotate>("playerrotate");
  registry.add<camerarotate>("camerarotate");
  registry.add<weaponSway>("weaponSway");
  registry.add<weaponSwitch>("weaponSwitch");
  registry.add<scopeZoom>("scopeZoom");
  registry.add<breathHold>("breathHold");
  registry.add<kitHud>("kitHud");
  // Every world of the game: the bullet-and-hit package's sounds follow the game's sound switch.
  registry.addWorldSetup([](hunt::World& world) {
    // The setup lambda builds a new KeptSoundSwitch each time it runs, so what is kept for one
    // world is not shared with another. The gate owns that object and is mutable because get is
    // called on it through a non-const path. It reads preferences from the world passed at each
    // call and captures no reference to the setup parameter.
    hunt::setBulletSoundGate(world, [kept = prefkeys::KeptSoundSwitch{}](hunt::World& w) mutable {
      return kept.get(w.prefs());
    });
  });
}

}  // namespace game
