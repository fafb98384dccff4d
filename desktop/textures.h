#pragma once
// Textures by name: NAME is the file assets/textures/NAME.png, read with stb and kept on the GPU. A
// missing or broken file is said once, naming it, and drawn as a placeholder so the gap shows.

#include <filesystem>
#include <map>
#include <string>

#include "paint/picture_blocks.h"

namespace hunt::desktop {

struct Texture {
  unsigned id = 0;
  int width = 0, height = 0;
  bool placeholder = false;
  paint::PictureBlocks blocks;  // where it is plain, so large plain parts cost little to draw
};

class TextureCache {
 public:
  // A missing file is the engine's texture library's to report (it says so as the GUI asks for the
  // picture); an unreadable one is this cache's.
  explicit TextureCache(std::filesystem::path folder) : folder_(std::move(folder)) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  const Texture& get(const std::string& name);

 private:
  Texture placeholder();
  std::filesystem::path folder_;
  std::map<std::string, Texture> loaded_;
  Texture placeholder_;
};

}  // namespace hunt::desktop
