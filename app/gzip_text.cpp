/*
 * Packs text into gzip bytes and unpacks them again, both in memory through zlib. Without zlib the
 * same two functions exist but only report a problem, so callers need no conditional code. Each
 * call opens its own stream and closes it on every path after a successful init.
 */
#include "app/gzip_text.h"

#if HUNT_HAS_ZLIB
#include <zlib.h>
#endif

namespace hunt::runner {

bool isGzip(std::string_view bytes) { return bytes.size() >= 2 && bytes[0] == '\x1f' && bytes[1] == '\x8b'; }

#if HUNT_HAS_ZLIB

namespace {

// 15 bits of window; +16 writes a gzip header and trailer instead of zlib's.
constexpr int kGzipWindow = 15 + 16;

}  // namespace

bool gzipText(std::string_view text, std::string& packed, std::string& error) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindow, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    error = "cannot start the compression";
    return false;
  }
  // The bound is the worst case for this stream's settings, so it is asked for after the init.
  // With that much room a single deflate call can finish, and no loop is needed.
  packed.resize(deflateBound(&z, static_cast<uLong>(text.size())));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(packed.data());
  z.avail_out = static_cast<uInt>(packed.size());
  int result = deflate(&z, Z_FINISH);
  // Cuts the buffer from the bound down to the bytes really written.
  packed.resize(z.total_out);
  deflateEnd(&z);
  if (result != Z_STREAM_END) {
    error = "cannot compress the replay";
    return false;
  }
  return true;
}

std::optional<std::string> gunzipText(std::string_view packed, std::size_t maxBytes, std::string& text) {
  z_stream z{};
  if (inflateInit2(&z, kGzipWindow) != Z_OK) return "cannot be unpacked";
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  text.clear();
  char buffer[1 << 16];
  int result = Z_OK;
  while (result == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    result = inflate(&z, Z_NO_FLUSH);
    text.append(buffer, sizeof buffer - z.avail_out);
    // Checked after each 65536-byte piece, so text passes the limit by at most one piece before
    // unpacking stops. The shift turns bytes into MiB: 67108864 reads as 64.
    if (text.size() > maxBytes) {
      inflateEnd(&z);
      return "unpacks to more than " + std::to_string(maxBytes >> 20) + " MiB";
    }
    if (result == Z_BUF_ERROR && z.avail_in == 0) break;  // the input ended before the stream did
  }
  inflateEnd(&z);
  // Stream end is reported only once the trailer's checksum and length have matched, so cut or
  // damaged input lands here.
  if (result != Z_STREAM_END) return "is a broken gzip file";
  return std::nullopt;
}

#else

bool gzipText(std::string_view, std::string&, std::string& error) {
  error = "this build cannot compress replays (write one without .gz)";
  return false;
}

std::optional<std::string> gunzipText(std::string_view, std::size_t, std::string&) {
  return "is compressed, and this build cannot unpack it";
}

#endif

}  // namespace hunt::runner
