#include "engine/core/assets.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace hunt {

namespace {
std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Template names become file names: keep them to one plain path segment.
bool isPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}
}  // namespace

std::optional<AssetText> DirectoryAssets::sceneText(const SceneEntry& scene) const {
  std::filesystem::path path = root_ / scene.file;
  auto text = readFile(path);
  if (!text) return std::nullopt;
  return AssetText{std::move(*text), path.string()};
}

std::optional<AssetText> DirectoryAssets::templateText(std::string_view name) const {
  if (!isPlainName(name)) return std::nullopt;
  std::filesystem::path path = root_ / "templates" / (std::string(name) + ".json");
  auto text = readFile(path);
  if (!text) return std::nullopt;
  return AssetText{std::move(*text), path.string()};
}

std::optional<AssetText> MemoryAssets::sceneText(const SceneEntry& scene) const {
  auto it = scenes_.find(scene.name);
  if (it == scenes_.end()) return std::nullopt;
  return AssetText{it->second, "scene " + scene.name};
}

std::optional<AssetText> MemoryAssets::templateText(std::string_view name) const {
  auto it = templates_.find(name);
  if (it == templates_.end()) return std::nullopt;
  return AssetText{it->second, "template " + std::string(name)};
}

std::optional<BuildSettings> parseBuildSettings(const AssetText& file, std::string& error) {
  nlohmann::json j = nlohmann::json::parse(file.text, nullptr, false);
  auto fail = [&](const std::string& what) {
    error = file.origin + ": " + what;
    return std::nullopt;
  };
  if (j.is_discarded()) return fail("not valid JSON");
  if (!j.is_object()) return fail("expected an object with title, package, storeBase and scenes");
  BuildSettings build;
  build.origin = file.origin;
  for (auto [key, target] : {std::pair{"title", &build.title}, std::pair{"package", &build.packageId},
                             std::pair{"storeBase", &build.storeBase}}) {
    if (!j.contains(key) || !j[key].is_string()) return fail(std::string("field ") + key + ": expected text");
    *target = j[key].get<std::string>();
  }
  if (!j.contains("scenes") || !j["scenes"].is_array() || j["scenes"].empty())
    return fail("field scenes: expected a list of {\"name\", \"file\"} in build order");
  for (size_t i = 0; i < j["scenes"].size(); ++i) {
    const auto& s = j["scenes"][i];
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
        !s["file"].is_string())
      return fail("field scenes, item " + std::to_string(i) + ": expected {\"name\": text, \"file\": text}");
    build.scenes.push_back({s["name"].get<std::string>(), s["file"].get<std::string>()});
  }
  return build;
}

std::optional<BuildSettings> readBuildFile(const std::filesystem::path& path, std::string& error) {
  auto text = readFile(path);
  if (!text) {
    error = path.string() + ": cannot be read";
    return std::nullopt;
  }
  return parseBuildSettings({std::move(*text), path.string()}, error);
}

}  // namespace hunt
