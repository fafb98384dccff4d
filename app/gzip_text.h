#pragma once
// Compressed replays: an hour of play packs to a fraction of its text with gzip, and a person still
// reads it with zcat. The runner knows such a file by its first two bytes, whatever its name.
//
//   std::string packed;
//   if (!gzipText(text, packed, error)) ...
//   if (isGzip(bytes)) problem = gunzipText(bytes, kMaxDataFileBytes, text);

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace hunt::runner {

bool isGzip(std::string_view bytes);
// The text packed as a gzip file; false with the problem when this build cannot pack.
bool gzipText(std::string_view text, std::string& packed, std::string& error);
// Unpacks a gzip file into `text`; the problem (as "... is corrupt", "is larger than ...") when it
// cannot, or when the text would pass `maxBytes`.
std::optional<std::string> gunzipText(std::string_view packed, std::size_t maxBytes, std::string& text);

}  // namespace hunt::runner
