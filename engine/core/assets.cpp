/*
 * Loads the text of scenes, templates and the build file, and checks the names and paths that data
 * supplies before they are used. Files on disk pass through one bounded reader, after the
 * directory source has tested that the path stays in the build's folder; the memory source looks
 * its texts up in maps instead. The build file is read the same way and then parsed into settings,
 * whose scene entries are later handed to a source to fetch their text. Failures come back as an
 * empty optional, in most cases with a reason for the caller to show.
 */
#include "engine/core/assets.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/bounded_read.h"
#include "engine/core/json_reader.h"

namespace hunt {

namespace {

namespace fs = std::filesystem;

std::string osError(int error) { return std::error_code(error, std::system_category()).message(); }

// Whether `path`, with every link followed, is still below `root`: a link inside the folder must
// not lead a scene out of it.
bool staysBelow(const fs::path& root, const fs::path& path) {
  std::error_code error;
  fs::path base = fs::weakly_canonical(root, error);
  if (error) return false;
  fs::path resolved = fs::weakly_canonical(path, error);
  if (error) return false;
  auto [b, r] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
  return b == base.end() && r != resolved.end();
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

void say(std::string* problem, std::string text) {
  if (problem) *problem = std::move(text);
}

}  // namespace

// Reads a data file: a regular file (after links), at most kMaxDataFileBytes. `problem` says why not,
// in words that never quote the file.
std::optional<std::string> readDataFile(const std::filesystem::path& path, std::string& problem) {
  std::error_code error;
  auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) {
    // templateText compares against the exact words "does not exist" to keep quiet about absent
    // templates; change both together.
    problem = error && error.value() != ENOENT ? "cannot be read (" + error.message() + ")" : "does not exist";
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(status)) {
    problem = "is not a regular file";
    return std::nullopt;
  }
  // O_NONBLOCK keeps the open from waiting for a writer should the path have become a FIFO since
  // the status check.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    problem = "cannot be read (" + osError(errno) + ")";
    return std::nullopt;
  }
  std::string text;
  // The error is kept as a value, so the close that follows cannot overwrite it the way it could
  // errno.
  const std::optional<int> failed = readUpTo(fd, kMaxDataFileBytes, text);
  ::close(fd);
  if (failed) {
    problem = "cannot be read (" + osError(*failed) + ")";
    return std::nullopt;
  }
  // readUpTo stops once the text is longer than the limit, so a longer text means too large a
  // file, while one of exactly the limit is accepted.
  if (text.size() > kMaxDataFileBytes) {
    problem = "is larger than " + std::to_string(kMaxDataFileBytes >> 20) + " MiB";
    return std::nullopt;
  }
  return text;
}


// The name becomes a single path component in templateText, so separators, the two dot names and
// embedded NULs are refused.
bool isPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool isWebAddressBase(std::string_view address) {
  std::string_view rest;
  if (startsWithNoCase(address, "https://")) {
    rest = address.substr(8);
  } else if (startsWithNoCase(address, "http://")) {
    rest = address.substr(7);
  } else {
    return false;
  }
  if (rest.empty() || rest[0] == '/') return false;  // a host comes first
  for (char c : address)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\') return false;
  // "https://play.google.com@evil.example" is a user name and the host evil.example.
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  return authority.find('@') == std::string_view::npos;
}

// A check on the text alone, without touching the disk; links are left to staysBelow. An absolute
// path is refused because joining it to the root would replace the root. Any ".." part is refused,
// even in "a/../b.json" which would stay inside, and so is a path that names no file, such as
// "scenes/".
bool isInsideBuildFolder(std::string_view file) {
  if (file.empty() || file[0] == '/' || file.find('\0') != std::string_view::npos) return false;
  fs::path path{std::string(file)};
  for (const fs::path& part : path)
    if (part == "..") return false;
  return !path.filename().empty() && path.filename() != ".";
}

std::optional<AssetText> DirectoryAssets::sceneText(const SceneEntry& scene, std::string* problem) const {
  fs::path path = root_ / scene.file;
  if (!isInsideBuildFolder(scene.file) || !staysBelow(root_, path)) {
    say(problem, "is outside the build's folder");
    return std::nullopt;
  }
  std::string why;
  auto text = readDataFile(path, why);
  if (!text) {
    say(problem, why);
    return std::nullopt;
  }
  return AssetText{std::move(*text), path.string()};
}

std::optional<AssetText> DirectoryAssets::templateText(std::string_view name, std::string* problem) const {
  if (!isPlainName(name)) return std::nullopt;
  fs::path path = root_ / "templates" / (std::string(name) + ".json");
  // symlink_status looks at the link itself, so a dangling link counts as present and is still
  // tested. A name with nothing there skips the test and is reported as missing by the read below.
  if (fs::exists(fs::symlink_status(path)) && !staysBelow(root_, path)) {
    say(problem, path.string() + " is outside the build's folder");
    return std::nullopt;
  }
  std::string why;
  auto text = readDataFile(path, why);
  if (!text) {
    // A template that is not there is the common case and has its own message; say only odd ones.
    if (why != "does not exist") say(problem, path.string() + " " + why);
    return std::nullopt;
  }
  return AssetText{std::move(*text), path.string()};
}

// A scene is found by its name here, not by its file, and an unknown one gives nothing without
// setting a problem.
std::optional<AssetText> MemoryAssets::sceneText(const SceneEntry& scene, std::string*) const {
  auto it = scenes_.find(scene.name);
  if (it == scenes_.end()) return std::nullopt;
  return AssetText{it->second, "scene " + scene.name};
}

std::optional<AssetText> MemoryAssets::templateText(std::string_view name, std::string*) const {
  auto it = templates_.find(name);
  if (it == templates_.end()) return std::nullopt;
  return AssetText{it->second, "template " + std::string(name)};
}

// The try covers the whole body, so an exception thrown by the JSON library or by an allocation
// becomes an error message instead of reaching the caller.
std::optional<BuildSettings> parseBuildSettings(const AssetText& file, std::string& error) try {
  auto fail = [&](const std::string& what) {
    error = file.origin + ": " + what;
    return std::nullopt;
  };
  // Repeated here because the text may be passed in directly rather than through readDataFile. The
  // shift by 20 turns bytes into MiB.
  if (file.text.size() > kMaxDataFileBytes) return fail("larger than " + std::to_string(kMaxDataFileBytes >> 20) + " MiB");
  nlohmann::json j;
  JsonFailure failure;
  if (!readJson(file.text, kMaxDataDepth, j, failure))
    return fail("not valid JSON (" + failure.where() + failure.reason + ")");
  if (!j.is_object()) return fail("expected an object with title, package, storeBase and scenes");
  BuildSettings build;
  build.origin = file.origin;
  for (auto [key, target] : {std::pair{"title", &build.title}, std::pair{"package", &build.packageId},
                             std::pair{"storeBase", &build.storeBase}}) {
    // All three texts are required, but an empty title or package passes; storeBase gets its own
    // check below.
    if (!j.contains(key) || !j[key].is_string()) return fail(std::string("field ") + key + ": expected text");
    *target = j[key].get<std::string>();
  }
  // Store links open in a browser: only web addresses, never javascript: or file:.
  if (!isWebAddressBase(build.storeBase))
    return fail("field storeBase: expected a web address starting with https:// or http://, a host without user "
                "information (no @) and no spaces or backslashes");
  if (!j.contains("scenes") || !j["scenes"].is_array() || j["scenes"].empty())
    return fail("field scenes: expected a list of {\"name\", \"file\"} in build order");
  for (size_t i = 0; i < j["scenes"].size(); ++i) {
    const auto& s = j["scenes"][i];
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
        !s["file"].is_string())
      return fail("field scenes, item " + std::to_string(i) + ": expected {\"name\": text, \"file\": text}");
    std::string sceneFile = s["file"].get<std::string>();
    // Refused already at parsing, so a bad path is reported with its item number before a scene is
    // loaded; sceneText tests it again and follows links too.
    if (!isInsideBuildFolder(sceneFile))
      return fail("field scenes, item " + std::to_string(i) +
                  ": file must be a relative path inside the build file's folder");
    build.scenes.push_back({s["name"].get<std::string>(), std::move(sceneFile)});
  }
  return build;
} catch (const std::exception& e) {
  error = file.origin + ": cannot be read (" + e.what() + ")";
  return std::nullopt;
}

std::optional<BuildSettings> readBuildFile(const std::filesystem::path& path, std::string& error) {
  std::string why;
  auto text = readDataFile(path, why);
  if (!text) {
    error = path.string() + ": " + why;
    return std::nullopt;
  }
  return parseBuildSettings({std::move(*text), path.string()}, error);
}

}  // namespace hunt
