#pragma once
// Textures by name. A texture NAME is the file textures/NAME.png below the build's assets folder; the
// window front end loads it from there. The library answers whether a name can be drawn: a missing
// texture is drawn as a visible placeholder and reported once, on the diagnostic channel.
//
//   world.addSystem(TextureLibrary::inFolder(assetsRoot / "textures"));
//
// Without a library (most tests) every name is taken to exist.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/world.h"

namespace hunt {

class TextureLibrary : public EngineSystem {
 public:
  using Lookup = std::function<bool(std::string_view name)>;
  explicit TextureLibrary(Lookup exists, std::string where = "textures")
      : exists_(std::move(exists)), where_(std::move(where)) {}
  // The PNG files of a folder.
  static std::unique_ptr<TextureLibrary> inFolder(std::filesystem::path folder);

  // Whether the texture can be drawn; the first miss of a name is said once.
  bool resolve(World& world, std::string_view name);
  // The file a name stands for, for the front end.
  std::filesystem::path file(std::string_view name) const;

 private:
  Lookup exists_;
  std::string where_;
  std::filesystem::path folder_;
  // Asked for each picture drawn, every frame: found by hash, and by a std::string_view.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, bool, NameHash, std::equal_to<>> known_;
};

}  // namespace hunt
