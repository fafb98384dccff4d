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

  hunt::Ref<hunt::SceneObject> Menu;
  hunt::Ref<hunt::SceneObject> ExitPanel;
  hunt::Ref<hunt::WidgetLabel> SoundsLabel;
  hunt::Ref<hunt::WidgetLabel> MusicLabel;
  hunt::Ref<hunt::SceneObject> Buttonscene;
  hunt::Ref<hunt::SceneObject> LevelSelection;
  hunt::Ref<hunt::SceneObject> HuntingStart;
  hunt::Ref<hunt::SceneObject> GunChange;
  hunt::Ref<hunt::SceneObject> Jungle;
  hunt::Ref<hunt::SceneObject> Desert;
  hunt::Ref<hunt::SceneObject> Mountain;
  hunt::Ref<hunt::SceneObject> Snow;
  hunt::Ref<hunt::SceneObject> SoundON;
  hunt::Ref<hunt::SceneObject> SoundOFF;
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
  void show(const hunt::Ref<hunt::SceneObject>& panel, bool active, const char* field);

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
