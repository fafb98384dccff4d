// Where a picture is plain: the blocks the painter leaves out or draws flat must be exactly those
// whose every sampled pixel is clear or of that one opaque colour, and the runs must tile the
// picture once, or the picture shows seams, holes or smeared edges. And the scope's picture, the one
// that needs it most, is mostly plain, its glass where the rifle's layout says.

#include <stb_image.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/rifle/scope_picture.h"
#include "paint/picture_blocks.h"

namespace hunt::paint {
namespace {

using Kind = PictureBlocks::Kind;

struct Picture {
  int width, height;
  std::vector<unsigned char> rgba;
  Picture(int w, int h, const std::function<std::uint32_t(int, int)>& pixel) : width(w), height(h), rgba(static_cast<size_t>(w * h) * 4) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c) rgba[static_cast<size_t>((y * w + x) * 4 + c)] = static_cast<unsigned char>(pixel(x, y) >> (8 * c));
  }
};

// The run that holds pixel (x, y); fails the test unless exactly one does.
const PictureBlocks::Run* runAt(const PictureBlocks& blocks, int x, int y) {
  const PictureBlocks::Run* found = nullptr;
  int holding = 0;
  for (const PictureBlocks::Run& r : blocks.runs())
    if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) found = &r, ++holding;
  EXPECT_EQ(holding, 1) << "pixel (" << x << ", " << y << ") in " << holding << " runs";
  return found;
}

constexpr std::uint32_t kBlack = 0xff000000, kClear = 0x00000000, kGrey = 0xff808080;

TEST(PictureBlocks, LeavesOutOnlyWhatIsClearAndDrawsFlatOnlyWhatIsOneOpaqueColour) {
  // 100 x 224 (blocks of 16 x 64, the last column and row short): clear above y = 70, black below,
  // one grey pixel at (63, 140), a see-through black column at x = 90.
  const Picture p(100, 224, [](int x, int y) {
    if (y < 70) return kClear;
    if (x == 63 && y == 140) return kGrey;
    return x == 90 ? 0x80000000u : kBlack;
  });
  const PictureBlocks blocks = PictureBlocks::of(p.width, p.height, p.rgba.data());
  ASSERT_TRUE(blocks.worthSplitting());
  struct Case {
    const char* what;
    int x, y;
    Kind kind;
  } cases[] = {
      {"wholly clear", 5, 5, Kind::Clear},
      {"clear above, black below", 5, 100, Kind::Detailed},
      {"wholly black", 5, 150, Kind::Solid},
      {"the grey pixel's", 63, 140, Kind::Detailed},
      {"beside the grey pixel's, within its blend", 70, 140, Kind::Detailed},
      {"beside it, out of reach of the grey", 40, 140, Kind::Solid},
      {"the see-through column's", 90, 150, Kind::Detailed},
      {"the short last row, black", 10, 220, Kind::Solid},
      {"the short corner, black", 99, 223, Kind::Solid},
  };
  for (const Case& c : cases) {
    const PictureBlocks::Run* r = runAt(blocks, c.x, c.y);
    ASSERT_NE(r, nullptr) << c.what;
    EXPECT_EQ(r->kind, c.kind) << c.what;
    if (r->kind == Kind::Solid) {
      EXPECT_EQ(r->rgba, kBlack) << c.what;
    }
  }
  EXPECT_EQ(runAt(blocks, 99, 223)->y0, 128) << "the black right edge is one run down the last two rows of blocks";
  // Every pixel in one run; runs of one row of blocks side by side and merged.
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) ASSERT_NE(runAt(blocks, x, y), nullptr);
  for (size_t i = 1; i < blocks.runs().size(); ++i) {
    const PictureBlocks::Run &a = blocks.runs()[i - 1], &b = blocks.runs()[i];
    if (a.y0 == b.y0) {
      EXPECT_FALSE(a.kind == b.kind && a.rgba == b.rgba) << "neighbours not merged";
    }
  }
}

TEST(PictureBlocks, PicturesWithNothingPlainOrTooSmallAreDrawnWhole) {
  const Picture noisy(128, 128, [](int x, int y) { return 0xff000000u | static_cast<std::uint32_t>(x * 7 + y * 13); });
  EXPECT_FALSE(PictureBlocks::of(noisy.width, noisy.height, noisy.rgba.data()).worthSplitting());
  const Picture icon(48, 64, [](int, int) { return kBlack; });
  EXPECT_FALSE(PictureBlocks::of(icon.width, icon.height, icon.rgba.data()).worthSplitting());
}

// The rifle's layout tells the scene painter to draw only round the glass it takes from these
// numbers: a glass larger than they say would show a cut-off scene at its rim.
TEST(ScopePicture, TheGlassIsWhereTheRifleSaysAndTheBodyIsPlain) {
  int w = 0, h = 0, channels = 0;
  const std::string file = std::string(HUNT_ASSETS_DIR) + "/textures/ScopeView.png";
  unsigned char* rgba = stbi_load(file.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(rgba, nullptr) << file;
  const float rx = game::kGlassAcross * static_cast<float>(w), ry = game::kGlassUp * static_cast<float>(h);
  const int top = 84 * h / 800;  // the rows left clear for the HUD's bar
  int outside = 0;
  for (int y = top; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (rgba[(y * w + x) * 4 + 3] == 255) continue;
      const float dx = (static_cast<float>(x) + 0.5f - static_cast<float>(w) / 2) / rx;
      const float dy = (static_cast<float>(y) + 0.5f - static_cast<float>(h) / 2) / ry;
      // Within a pixel of the rim; the layout's edge allows for the blending beyond.
      if (dx * dx + dy * dy > (1 + 1 / rx) * (1 + 1 / rx)) ++outside;
    }
  EXPECT_EQ(outside, 0) << "see-through pixels outside the glass the layout knows";
  const PictureBlocks blocks = PictureBlocks::of(w, h, rgba);
  long plain = 0;
  for (const PictureBlocks::Run& r : blocks.runs())
    if (r.kind != Kind::Detailed) plain += static_cast<long>(r.x1 - r.x0) * (r.y1 - r.y0);
  EXPECT_GT(plain, static_cast<long>(w) * h / 2) << "the body is no longer plain: the painter draws it all";
  stbi_image_free(rgba);
}

}  // namespace
}  // namespace hunt::paint
