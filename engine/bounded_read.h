#pragma once
// Reading a whole file that may be hostile: at most `limit` + 1 bytes are read, so a file too large
// to be ours is seen without reading all of it. Shared by the preference store and the data files.

#include <cstddef>
#include <optional>
#include <string>

namespace hunt {

// Appends what `fd` holds to `text`, stopping once it is longer than `limit`; retries on EINTR.
// Returns the errno of a failed read, or nothing.
std::optional<int> readUpTo(int fd, std::size_t limit, std::string& text);

}  // namespace hunt
