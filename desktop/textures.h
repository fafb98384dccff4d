#pragma once
// Textures by name: NAME is the file assets/textures/NAME.png, read with stb and kept on the GPU. A
// missing or broken file is said once, naming it, and drawn as a placeholder so the gap shows.

#include <filesystem>
#include <map>
#include <string>

namespace hunt::desktop {

struct Texture {
  unsigned id = 0;
  int width = 0, height = 0;
  bool placeholder = false;
};

class TextureCache {
 public:
  // `sayMissing`: whether a missing file is this cache's to report (not when the engine's texture
  // library already says so as the GUI asks for it); an unreadable file always is.
  TextureCache(std::filesystem::path folder, bool sayMissing) : folder_(std::move(folder)), sayMissing_(sayMissing) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  const Texture& get(const std::string& name);

 private:
  Texture placeholder();
  std::filesystem::path folder_;
  std::map<std::string, Texture> loaded_;
  Texture placeholder_;
  bool sayMissing_ = true;
};

}  // namespace hunt::desktop
