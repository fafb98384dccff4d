/*
 * Reads a descriptor in blocks of up to 64 KiB until end of file, a failed read or a text longer
 * than the limit.
 */
#include "engine/bounded_read.h"

#include <unistd.h>

#include <cerrno>

namespace hunt {

std::optional<int> readUpTo(int fd, std::size_t limit, std::string& text) {
  char buffer[1 << 16];
  while (text.size() <= limit) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return std::nullopt;
}

}  // namespace hunt
