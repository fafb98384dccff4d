// The clips we ship: every clip a scene or template names has its file under assets/sounds, the file
// plays, and it lasts as long as the data says (the engine ends a clip at the data's length; a file
// that is shorter falls silent early, one that is longer is cut).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "desktop/audio/clip_bank.h"
#include "engine/engine.h"
#include "game/game.h"

namespace hunt::desktop {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct NamedClip {
  double length;
  std::string where;  // file, object and field that name it
};

class ClipFinder {
 public:
  ClipFinder() {
    registerEngineComponents(registry_);
    game::registerGameComponents(registry_);
  }

  void file(const fs::path& path) {
    std::ifstream in(path);
    json data = json::parse(in, nullptr, false);
    ASSERT_FALSE(data.is_discarded()) << path << " is not JSON";
    if (data.contains("objects"))
      for (const json& o : data["objects"]) object(o, path.filename().string() + ": ");
    else
      object(data, path.filename().string() + ": ");
  }

  std::map<std::string, NamedClip> clips;

 private:
  void object(const json& o, const std::string& where) {
    std::string here = where + o.value("name", std::string("?"));
    for (const json& c : o.value("components", json::array())) component(c, here);
    for (const json& child : o.value("children", json::array())) object(child, here + "/");
  }

  void component(const json& c, const std::string& where) {
    const TypeInfo* type = registry_.find(c.value("type", std::string()));
    if (!type) return;
    const json fields = c.value("fields", json::object());
    for (const auto& [name, value] : fields.items()) {
      const FieldInfo* field = type->field(name);
      if (!field) continue;
      std::string at = where + " " + type->name + "." + name;
      if (field->kind == FieldCodec<AudioClip>::kind()) clip(value, at);
      // Every list says only "list"; a list of clips is one whose items read as clips.
      if (field->kind == FieldCodec<std::vector<AudioClip>>::kind() && value.is_array())
        for (const json& v : value)
          if (isClip(v)) clip(v, at);
    }
  }

  // A clip as the data writes it: {"name": text, "length": seconds}.
  static bool isClip(const json& v) {
    if (!v.is_object() || !v.contains("name") || !v["name"].is_string()) return false;
    for (const auto& [key, item] : v.items())
      if (key != "name" && !(key == "length" && item.is_number())) return false;
    return true;
  }

  void clip(const json& v, const std::string& where) {
    if (!v.is_object()) return;
    clips.emplace(v.value("name", std::string()), NamedClip{v.value("length", 1.0), where});
  }

  Registry registry_;
};

std::optional<ClipSamples> decodeFile(const fs::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decodeWav(bytes, error);
}

TEST(ShippedClipsTest, EveryClipTheDataNamesHasAFileAsLongAsTheDataSays) {
  const fs::path assets = HUNT_ASSETS_DIR;
  ClipFinder finder;
  for (const char* folder : {"scenes", "templates"})
    for (const auto& entry : fs::recursive_directory_iterator(assets / folder))
      if (entry.path().extension() == ".json") finder.file(entry.path());
  ASSERT_TRUE(finder.clips.count("RifleShot")) << "the search for clips found not even the rifle's shot";

  for (const auto& [name, named] : finder.clips) {
    fs::path file = assets / "sounds" / (name + ".wav");
    std::string error;
    std::optional<ClipSamples> clip = decodeFile(file, error);
    ASSERT_TRUE(clip) << named.where << " names clip \"" << name << "\", but " << file << " "
                      << (fs::exists(file) ? "cannot be played: " + error : std::string("is missing"))
                      << " (tools/make_sounds.py makes the clips)";
    EXPECT_NEAR(clip->seconds(), named.length, 0.02) << named.where << ": clip \"" << name << "\"";
  }
}

TEST(ShippedClipsTest, EverySoundFilePlays) {
  int files = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(HUNT_ASSETS_DIR) / "sounds")) {
    std::string error;
    EXPECT_TRUE(decodeFile(entry.path(), error)) << entry.path() << ": " << error;
    ++files;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace hunt::desktop
