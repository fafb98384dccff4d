#pragma once
// Where scene and template texts come from: the assets folder of a build, or strings given by a test.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hunt {

struct SceneEntry {
  std::string name;
  std::string file;  // relative to the assets folder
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

class Assets {
 public:
  virtual ~Assets() = default;
  virtual std::optional<AssetText> sceneText(const SceneEntry& scene) const = 0;
  virtual std::optional<AssetText> templateText(std::string_view name) const = 0;
};

// Reads files below an assets folder: scenes where the build says, templates as templates/NAME.json.
class DirectoryAssets : public Assets {
 public:
  explicit DirectoryAssets(std::filesystem::path root) : root_(std::move(root)) {}
  std::optional<AssetText> sceneText(const SceneEntry& scene) const override;
  std::optional<AssetText> templateText(std::string_view name) const override;
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// Texts held in memory, keyed by scene name and template name.
class MemoryAssets : public Assets {
 public:
  void addScene(std::string name, std::string json) { scenes_[std::move(name)] = std::move(json); }
  void addTemplate(std::string name, std::string json) { templates_[std::move(name)] = std::move(json); }
  std::optional<AssetText> sceneText(const SceneEntry& scene) const override;
  std::optional<AssetText> templateText(std::string_view name) const override;

 private:
  std::map<std::string, std::string, std::less<>> scenes_;
  std::map<std::string, std::string, std::less<>> templates_;
};

// Parses a build file's text. Returns nullopt and sets `error` (naming the file and the field) when broken.
std::optional<BuildSettings> parseBuildSettings(const AssetText& file, std::string& error);
std::optional<BuildSettings> readBuildFile(const std::filesystem::path& path, std::string& error);

}  // namespace hunt
