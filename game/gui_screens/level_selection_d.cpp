/*
 * Draws the level list and starts the chosen level. Everything is driven by the table from rows():
 * onGui walks it in each pass, compares the row's key with the stored preferences and draws either
 * a lock or a button. The keys are written elsewhere, by LevelCompeletedOrGameOver when a level is
 * won, so this screen only reads them.
 */
#include "game/gui_screens/level_selection_d.h"

#include "game/gui_screens/gui_screen.h"

namespace game {

void LevelSelection_D::reflect(hunt::TypeBuilder<LevelSelection_D>& t) {
  t.field("native_width", &LevelSelection_D::native_width)
      .field("native_height", &LevelSelection_D::native_height)
      .field("mainBg1Tex", &LevelSelection_D::mainBg1Tex)
      .field("mainBg1R", &LevelSelection_D::mainBg1R)
      .field("LevelBg1Tex", &LevelSelection_D::LevelBg1Tex)
      .field("LevelBg1R", &LevelSelection_D::LevelBg1R)
      .field("menuTex", &LevelSelection_D::menuTex)
      .field("menuR", &LevelSelection_D::menuR)
      .field("nextText", &LevelSelection_D::nextText)
      .field("nextR", &LevelSelection_D::nextR)
      .field("GL1Tex", &LevelSelection_D::GL1Tex)
      .field("GL2Tex", &LevelSelection_D::GL2Tex)
      .field("GL3Tex", &LevelSelection_D::GL3Tex)
      .field("GL4Tex", &LevelSelection_D::GL4Tex)
      .field("GL5Tex", &LevelSelection_D::GL5Tex)
      .field("GL1R", &LevelSelection_D::GL1R)
      .field("GL2R", &LevelSelection_D::GL2R)
      .field("GL3R", &LevelSelection_D::GL3R)
      .field("GL4R", &LevelSelection_D::GL4R)
      .field("GL5R", &LevelSelection_D::GL5R)
      .field("lockTex2", &LevelSelection_D::lockTex2)
      .field("lockTex3", &LevelSelection_D::lockTex3)
      .field("lockTex4", &LevelSelection_D::lockTex4)
      .field("lockTex5", &LevelSelection_D::lockTex5)
      .field("lockR2", &LevelSelection_D::lockR2)
      .field("lockR3", &LevelSelection_D::lockR3)
      .field("lockR4", &LevelSelection_D::lockR4)
      .field("lockR5", &LevelSelection_D::lockR5);
}

// The level table: which key opens a row, what it shows, which scene it starts.
std::array<LevelSelection_D::Row, 5> LevelSelection_D::rows() const {
  // Key "Lk" opens build index k + 1, the scene after the one whose completion sets it: winning
  // build index 2 sets "L2", which opens 3. The pointers refer to this component's own fields, so
  // a row must not outlive it. The first row has no lock fields, which is valid only because its
  // key is null.
  return {{{nullptr, &GL1Tex, &GL1R, nullptr, nullptr, 2},
           {"L2", &GL2Tex, &GL2R, &lockTex2, &lockR2, 3},
           {"L3", &GL3Tex, &GL3R, &lockTex3, &lockR3, 4},
           {"L4", &GL4Tex, &GL4R, &lockTex4, &lockR4, 5},
           {"L5", &GL5Tex, &GL5R, &lockTex5, &lockR5, 6}}};
}

void LevelSelection_D::onStart() { gui_screen::applyMusicSwitch(*this); }

void LevelSelection_D::onGui() {
  hunt::gui::Gui& g = gui_screen::beginDesignSpace(*this, native_width, native_height);
  hunt::PrefStore& prefs = world().prefs();
  g.drawTexture(mainBg1R, mainBg1Tex);
  g.drawTexture(LevelBg1R, LevelBg1Tex);
  if (g.button(menuR, "", menuTex)) world().loadScene(0);
  // Goes to the first level whichever rows are open.
  if (g.button(nextR, "", nextText)) world().loadScene(2);
  for (const Row& row : rows()) {
    // The null test comes first, so the open row neither asks the store for a null key nor reaches
    // its null lock pointers. Any stored value other than 1 counts as locked.
    if (row.key && prefs.getInt(row.key) != 1) {
      g.drawTexture(*row.lockR, *row.lockTex);
      continue;
    }
    if (g.button(*row.rect, "", *row.style)) world().loadScene(row.buildIndex);
  }
  // The whole game is done: the list has nothing left to offer.
  if (prefs.getInt("L6") == 1) world().loadScene(0);
}

}  // namespace game
