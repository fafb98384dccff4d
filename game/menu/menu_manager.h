#pragma once
// The menu controller: switches the menu's panels (main menu, level selection, hunting start, exit
// confirmation, the four region panels), holds the selected region, plays the click, asks for ads,
// opens store pages and loads the gun showroom. Its commands are bound to the menu's buttons.
//
// Its entry flags outlive scene loads: the hunt's Next command sets IsNextbtn so the menu opens on
// level selection.

#include <array>
#include <string>

#include "engine/core.h"
#include "engine/widgets.h"
#include "game/common/scene_refs.h"

namespace game {

class SoundPlayerScript;

class MenuManager : public hunt::Component {
 public:
  // What outlives the scenes of a run (MenuManager.IsNextbtn … in scripts). Each world keeps its own.
  struct Statics {
    bool IsNextbtn = false;
    int SceneSelection = 0;
    bool Hunt = false;
  };
  static Statics& statics(hunt::World& world) { return world.runState().get<Statics>(); }

  SceneRef<hunt::SceneObject> Menu{"Menu"};
  SceneRef<hunt::SceneObject> ExitPanel{"ExitPanel"};
  hunt::Ref<hunt::WidgetLabel> SoundsLabel;
  hunt::Ref<hunt::WidgetLabel> MusicLabel;
  SceneRef<hunt::SceneObject> Buttonscene{"Buttonscene"};
  SceneRef<hunt::SceneObject> LevelSelection{"LevelSelection"};
  SceneRef<hunt::SceneObject> HuntingStart{"HuntingStart"};
  SceneRef<hunt::SceneObject> GunChange{"GunChange"};
  SceneRef<hunt::SceneObject> Jungle{"Jungle"};
  SceneRef<hunt::SceneObject> Desert{"Desert"};
  SceneRef<hunt::SceneObject> Mountain{"Mountain"};
  SceneRef<hunt::SceneObject> Snow{"Snow"};
  SceneRef<hunt::SceneObject> SoundON{"SoundON"};
  SceneRef<hunt::SceneObject> SoundOFF{"SoundOFF"};
  bool GamePlay = false;
  // The selected region: 1 Jungle, 2 Desert, 3 Mountain, 4 Snow; anything else freezes the panels.
  int SwapeLevels = 0;

  void Play();
  void BackMenu();
  void JungleLevels() { SwapeLevels = 1; }
  void DesertLevels() { SwapeLevels = 2; }
  void MountainLevels() { SwapeLevels = 3; }
  void SnowLevels() { SwapeLevels = 4; }
  void NextLevel();
  void PrevLevel();
  void GorForHunt();
  void BackFromHunt();
  void GunShow();
  void StoreApps();
  void o();
  void Sound();
  void Mennu();
  void exit();
  void NO();
  void Yes();
  void MusicOnn();
  void MusicOfff();
  void Rate();
  void MORE();

  void onStart() override;
  void onFrame() override;
  static void reflect(hunt::TypeBuilder<MenuManager>& t);

 private:
  // The objects of one region panel, found by name when the menu is entered through Next.
  struct RegionObjects {
    std::array<hunt::Ref<hunt::SceneObject>, 6> levels;  // "JLevel1" … "JLevel6"
    std::array<hunt::Ref<hunt::SceneObject>, 5> locks;   // "JLock1" … "JLock5"
  };

  void enterFromNext();
  void lookUpSceneObjects();
  void click();
  void setMusicVolume(float volume);

  hunt::Ref<SoundPlayerScript> obj;
  hunt::Ref<hunt::SceneObject> Escaped;
  hunt::Ref<hunt::SceneObject> LevelS;
  hunt::Ref<hunt::SceneObject> SceneButtons;
  hunt::Ref<hunt::SceneObject> JungleLevel;
  hunt::Ref<hunt::SceneObject> DesertLevel;
  hunt::Ref<hunt::SceneObject> MountainLevel;
  hunt::Ref<hunt::SceneObject> SnowLevel;
  hunt::Ref<hunt::SceneObject> HuntStart;
  hunt::Ref<hunt::SceneObject> _Camera;
  std::array<RegionObjects, 4> regions;  // Jungle (JL, JLock), Desert (DL, DLock), Mountain, Snow
  bool isEscaped = false;
  int togle = 0;
};

}  // namespace game
