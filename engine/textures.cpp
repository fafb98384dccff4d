/*
 * Tells whether a named texture has a PNG in the folder, remembering each answer, found or not, so
 * a missing one is reported once and the disk isn't asked again. file() only builds the path and
 * checks nothing.
 */
#include "engine/textures.h"

#include <system_error>

namespace hunt {

std::unique_ptr<TextureLibrary> TextureLibrary::inFolder(std::filesystem::path folder) {
  // Keeps its own copy of the folder, as the original is moved into folder_ below.
  auto exists = [folder](std::string_view name) {
    // A name that climbs out of the folder or names a path is no texture of ours.
    if (!isPlainName(name)) return false;
    std::error_code ignored;
    return std::filesystem::is_regular_file(folder / (std::string(name) + ".png"), ignored);
  };
  auto library = std::make_unique<TextureLibrary>(exists, folder.string());
  library->folder_ = std::move(folder);
  return library;
}

bool TextureLibrary::resolve(World& world, std::string_view name) {
  if (auto it = known_.find(name); it != known_.end()) return it->second;
  bool found = exists_(name);
  known_.emplace(std::string(name), found);
  if (!found)
    world.diagnose("texture \"" + std::string(name) + "\" not found (" + where_ + "/" + std::string(name) +
                   ".png); a placeholder is drawn");
  return found;
}

std::filesystem::path TextureLibrary::file(std::string_view name) const {
  return folder_ / (std::string(name) + ".png");
}

}  // namespace hunt
