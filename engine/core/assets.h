#pragma once
// Where scene and template texts come from: the assets folder of a build, or strings given by a test.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hunt {

// Data files (builds, scenes, templates) and scripts larger than this are not ours; reading stops there.
inline constexpr std::size_t kMaxDataFileBytes = 16u << 20;

// Names that become file names (templates, textures) must be one plain path segment: not empty, not
// "." or "..", no slash, backslash or NUL, so no name climbs out of its folder.
bool isPlainName(std::string_view name);

struct SceneEntry {
  std::string name;
  std::string file;  // relative to the build file's folder, and inside it
};

// What a build file says.
struct BuildSettings {
  std::string title;
  std::string packageId;
  std::string storeBase;  // store address that store links append their path and query to
  std::vector<SceneEntry> scenes;  // in build order: index 0 is where the game starts
  std::string origin;              // the file it came from, for messages
};

struct AssetText {
  std::string text;
  std::string origin;  // a file path or a test's name, for messages
};

// Both lookups give nothing when the text cannot be had; `problem`, when given, then says why
// ("does not exist", "is larger than 16 MiB", ...), naming the file but never quoting it.
class Assets {
 public:
  virtual ~Assets() = default;
  virtual std::optional<AssetText> sceneText(const SceneEntry& scene, std::string* problem = nullptr) const = 0;
  virtual std::optional<AssetText> templateText(std::string_view name, std::string* problem = nullptr) const = 0;
};

// Reads files below an assets folder: scenes where the build says, templates as templates/NAME.json.
// Only regular files inside the folder (symbolic links followed must stay inside too), at most
// kMaxDataFileBytes each.
class DirectoryAssets : public Assets {
 public:
  explicit DirectoryAssets(std::filesystem::path root) : root_(std::move(root)) {}
  std::optional<AssetText> sceneText(const SceneEntry& scene, std::string* problem = nullptr) const override;
  std::optional<AssetText> templateText(std::string_view name, std::string* problem = nullptr) const override;
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// Texts held in memory, keyed by scene name and template name.
class MemoryAssets : public Assets {
 public:
  void addScene(std::string name, std::string json) { scenes_[std::move(name)] = std::move(json); }
  void addTemplate(std::string name, std::string json) { templates_[std::move(name)] = std::move(json); }
  std::optional<AssetText> sceneText(const SceneEntry& scene, std::string* problem = nullptr) const override;
  std::optional<AssetText> templateText(std::string_view name, std::string* problem = nullptr) const override;

 private:
  std::map<std::string, std::string, std::less<>> scenes_;
  std::map<std::string, std::string, std::less<>> templates_;
};

// Whether a build's store base is a web address: "https://" or "http://", a host, and no spaces or
// control characters. Store links are this base with a path and query after it.
bool isWebAddressBase(std::string_view address);

// Reads a data file: a regular file (after links; never a pipe or a device), at most
// kMaxDataFileBytes. `problem` says why not, in words that never quote the file.
std::optional<std::string> readDataFile(const std::filesystem::path& path, std::string& problem);

// Whether a build file may name this scene file: a relative path that stays inside the build
// file's folder (no "..", not absolute, no empty name).
bool isInsideBuildFolder(std::string_view file);

// Parses a build file's text. Returns nullopt and sets `error` (naming the file and the field) when broken.
std::optional<BuildSettings> parseBuildSettings(const AssetText& file, std::string& error);
std::optional<BuildSettings> readBuildFile(const std::filesystem::path& path, std::string& error);

}  // namespace hunt
