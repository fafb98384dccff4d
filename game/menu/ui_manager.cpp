/*
 * At start, stores level 1 as unlocked, then walks levels 1 to 24 and, where a level's preference
 * holds the unlocked value, enables its button and hides its lock marker. Short arrays and empty
 * entries are reported and skipped, so one gap does not stop the other levels.
 */
#include "game/menu/ui_manager.h"

#include <string>

#include "game/progress/pref_keys.h"

namespace game {

void UIManager::reflect(hunt::TypeBuilder<UIManager>& t) {
  t.field("levelButtons", &UIManager::levelButtons).field("lckedImage", &UIManager::lckedImage);
}

void UIManager::onStart() {
  hunt::PrefStore& prefs = world().prefs();
  // Written before the loop reads the keys, so level 1 opens even on an empty store.
  prefs.setString(prefkeys::levelKey(1), prefkeys::kUnlocked);
  sayIfShort(levelButtons.size(), "levelButtons");
  sayIfShort(lckedImage.size(), "lckedImage");
  for (int level = 1; level <= kLevels; ++level)
    if (prefs.getString(prefkeys::levelKey(level)) == prefkeys::kUnlocked) unlock(level);
}

// A short array leaves the levels it lacks as the scene drew them (locked); the rest still work.
void UIManager::unlock(int level) {
  // Level 7 uses entry 6 of both arrays.
  const auto i = static_cast<size_t>(level - 1);
  const std::string entry = "[" + std::to_string(i) + "]";
  if (i < levelButtons.size()) {
    if (hunt::Button* button = levelButtons[i].get())
      button->interactable = true;
    else
      reportMissing("levelButtons" + entry);
  }
  if (i < lckedImage.size()) {
    if (hunt::SceneObject* lock = lckedImage[i].get())
      lock->setActive(false);
    else
      reportMissing("lckedImage" + entry);
  }
}

void UIManager::sayIfShort(size_t held, const char* field) {
  if (held >= static_cast<size_t>(kLevels)) return;
  // The first argument carries the field and the object's path, which keeps the two arrays'
  // reports apart.
  world().diagnoseOnce(
      std::string("UIManager|short|") + field + "|" + object().path(),
      "UIManager on " + object().path() + ": " + field + " holds " + std::to_string(held) +
          " entries, wants 24; levels " + std::to_string(held + 1) + "-24 keep their locked look");
}

}  // namespace game
