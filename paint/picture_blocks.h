#pragma once
// Where a picture is plain: square blocks of it that are wholly transparent (nothing to draw) or of one
// opaque colour (drawn flat: no sampling of the picture, no reading of what lies beneath). A large
// picture that is mostly one or the other, such as a scope's black body round its glass, then costs a
// software rasteriser only its detailed part. Worked out once, when the picture is loaded.
//
//   PictureBlocks blocks = PictureBlocks::of(width, height, rgba);
//   for (const PictureBlocks::Run& run : blocks.runs()) ...   // rectangles that tile the picture

#include <cstdint>
#include <vector>

namespace hunt::paint {

class PictureBlocks {
 public:
  enum class Kind : std::uint8_t { Detailed, Clear, Solid };
  // Blocks of one kind (and, solid, one colour): picture pixels [x0, x1) x [y0, y1).
  struct Run {
    int x0, y0, x1, y1;
    Kind kind;
    std::uint32_t rgba;  // Solid: the colour, red in the low byte
  };

  // Picture pixels across and up a block. A software rasteriser works the screen in tiles of 64
  // pixels and is quickest on the ones a draw covers whole, so the blocks are as tall as a tile and
  // runs that match the ones above join them.
  static constexpr int kBlockWidth = 16, kBlockHeight = 64;

  // `rgba`: `width` x `height` pixels, four bytes each, rows top down. Pictures smaller than a few
  // blocks are left whole (one detailed run): splitting them gains nothing.
  static PictureBlocks of(int width, int height, const unsigned char* rgba);

  // Every pixel of the picture in exactly one run; none when the picture is left whole.
  const std::vector<Run>& runs() const { return runs_; }
  // Whether drawing by runs leaves anything out or flat: else the picture is drawn whole.
  bool worthSplitting() const { return !runs_.empty(); }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<Run> runs_;
};

}  // namespace hunt::paint
