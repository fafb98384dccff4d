#include "desktop/textures.h"

#include <stb_image.h>

#include <vector>

#include "desktop/gl.h"
#include "engine/core/assets.h"
#include "engine/diagnostics.h"

namespace hunt::desktop {

TextureCache::~TextureCache() {
  for (auto& [name, t] : loaded_)
    if (!t.placeholder) glDeleteTextures(1, &t.id);
  if (placeholder_.id) glDeleteTextures(1, &placeholder_.id);
}

// A magenta frame with a cross over a faint fill: plainly missing art, yet what lies behind stays visible.
Texture TextureCache::placeholder() {
  if (placeholder_.id) return placeholder_;
  const int n = 256;
  std::vector<unsigned char> px(n * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      bool edge = x < 4 || y < 4 || x >= n - 4 || y >= n - 4;
      bool cross = std::abs(x - y) < 1 || std::abs(x + y - (n - 1)) < 1;
      unsigned char* p = &px[(y * n + x) * 4];
      p[0] = 255, p[1] = 0, p[2] = 255, p[3] = edge || cross ? 255 : 24;
    }
  placeholder_ = {paint::uploadTexture(n, n, px.data()), n, n, true, {}};
  return placeholder_;
}

const Texture& TextureCache::get(const std::string& name) {
  if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
  std::filesystem::path file = folder_ / (name + ".png");
  int w = 0, h = 0, channels = 0;
  // Read as the data files are (a regular file of at most 16 MiB): a pipe or a device here would hang
  // the window or fill its memory.
  std::string problem;
  std::optional<std::string> bytes = name.empty() ? std::nullopt : readDataFile(file, problem);
  unsigned char* rgba = bytes ? stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes->data()),
                                                      static_cast<int>(bytes->size()), &w, &h, &channels, 4)
                              : nullptr;
  Texture t;
  if (rgba) {
    t = {paint::uploadTexture(w, h, rgba), w, h, false, paint::PictureBlocks::of(w, h, rgba)};
    stbi_image_free(rgba);
  } else {
    if (bytes)
      writeDiagnosticToStderr("texture \"" + shownValue(name) + "\" (" + file.string() + "): not a readable PNG: " +
                              stbi_failure_reason() + "; drawn as a placeholder");
    else if (!name.empty() && problem != "does not exist")
      writeDiagnosticToStderr("texture \"" + shownValue(name) + "\" (" + file.string() + ") " + problem +
                              "; drawn as a placeholder");
    t = placeholder();
  }
  return loaded_.emplace(name, t).first->second;
}

}  // namespace hunt::desktop
