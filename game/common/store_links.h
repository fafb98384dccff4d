#pragma once
// The store pages the game links to. Every address is under the build's own store base: the engine
// opens nothing else.

#include <string>

#include "engine/core.h"

namespace game {

// The developer's page, linked from the menu and from the hunt's pause panel.
inline constexpr const char* kDeveloperPage = "/store/apps/developer?id=Orvell+Games";

inline void openStore(const hunt::Component& from, const std::string& pathAndQuery) {
  from.world().openUrl(from.world().build().storeBase + pathAndQuery);
}

}  // namespace game
