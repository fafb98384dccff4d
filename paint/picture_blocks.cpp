#include "paint/picture_blocks.h"

#include <algorithm>
#include <cstring>

namespace hunt::paint {

namespace {

// Pixels round a block that its drawing samples too: the picture is filtered between pixels, so the
// edge of a block blends in its neighbours' first pixels (and a little more for rounding).
constexpr int kBorder = 2;

std::uint32_t pixelAt(const unsigned char* rgba, int width, int x, int y) {
  std::uint32_t p;
  std::memcpy(&p, rgba + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4, 4);
  return p;
}

// What the block [x0, x1) x [y0, y1) and its border are; pixels past the picture's edge repeat it,
// as its sampling does.
PictureBlocks::Run classify(const unsigned char* rgba, int width, int height, int x0, int y0, int x1, int y1) {
  const int bx0 = std::max(0, x0 - kBorder), by0 = std::max(0, y0 - kBorder);
  const int bx1 = std::min(width, x1 + kBorder), by1 = std::min(height, y1 + kBorder);
  const std::uint32_t first = pixelAt(rgba, width, bx0, by0);
  const bool opaque = (first >> 24) == 0xff;
  bool clear = (first >> 24) == 0, solid = opaque;
  for (int y = by0; y < by1 && (clear || solid); ++y)
    for (int x = bx0; x < bx1; ++x) {
      const std::uint32_t p = pixelAt(rgba, width, x, y);
      clear = clear && (p >> 24) == 0;
      solid = solid && p == first;
      if (!clear && !solid) break;
    }
  const PictureBlocks::Kind kind =
      clear ? PictureBlocks::Kind::Clear : solid ? PictureBlocks::Kind::Solid : PictureBlocks::Kind::Detailed;
  return {x0, y0, x1, y1, kind, kind == PictureBlocks::Kind::Solid ? first : 0};
}

}  // namespace

// The pixels' bytes are red, green, blue, alpha; read as one little-endian word, alpha is the top byte.
PictureBlocks PictureBlocks::of(int width, int height, const unsigned char* rgba) {
  PictureBlocks out;
  out.width_ = width;
  out.height_ = height;
  if (!rgba || width < 4 * kBlockWidth || height < kBlockHeight) return out;
  bool plain = false;
  for (int y0 = 0; y0 < height; y0 += kBlockHeight) {
    const int y1 = std::min(height, y0 + kBlockHeight);
    const size_t band = out.runs_.size();  // where this row of blocks' runs begin
    for (int x0 = 0; x0 < width; x0 += kBlockWidth) {
      const Run block = classify(rgba, width, height, x0, y0, std::min(width, x0 + kBlockWidth), y1);
      plain = plain || block.kind != Kind::Detailed;
      if (out.runs_.size() > band && out.runs_.back().kind == block.kind && out.runs_.back().rgba == block.rgba)
        out.runs_.back().x1 = block.x1;
      else
        out.runs_.push_back(block);
    }
    // A run just like one ending where it begins joins that one.
    for (size_t i = band; i < out.runs_.size();) {
      Run& r = out.runs_[i];
      auto same = [&](const Run& a) { return a.y1 == r.y0 && a.x0 == r.x0 && a.x1 == r.x1 && a.kind == r.kind && a.rgba == r.rgba; };
      auto match = std::find_if(out.runs_.begin(), out.runs_.begin() + static_cast<std::ptrdiff_t>(band), same);
      if (match == out.runs_.begin() + static_cast<std::ptrdiff_t>(band)) {
        ++i;
        continue;
      }
      match->y1 = r.y1;
      out.runs_.erase(out.runs_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (!plain) out.runs_.clear();
  return out;
}

}  // namespace hunt::paint
