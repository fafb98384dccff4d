#include "paint/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

namespace hunt::paint {

bool Font::load(std::vector<unsigned char> bytes, std::string& error) {
  file_ = std::move(bytes);
  stbtt_fontinfo info;
  if (file_.empty() || !stbtt_InitFont(&info, file_.data(), stbtt_GetFontOffsetForIndex(file_.data(), 0))) {
    error = "is no TrueType font";
    return false;
  }
  std::vector<unsigned char> atlas(static_cast<size_t>(kAtlasWidth) * kAtlasHeight);
  std::vector<stbtt_packedchar> packed(256);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, atlas.data(), kAtlasWidth, kAtlasHeight, 0, 2, nullptr)) {
    error = "cannot be baked";
    return false;
  }
  // Oversampling across keeps the text sharp where it is drawn smaller than baked.
  stbtt_PackSetOversampling(&pack, 2, 1);
  bool ok = stbtt_PackFontRange(&pack, file_.data(), 0, kBakedPixels, 0, 256, packed.data());
  stbtt_PackEnd(&pack);
  if (!ok) {
    error = "does not fit its atlas";
    return false;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakedPixels);
  ascent_ = static_cast<float>(ascent) * scale;
  descent_ = static_cast<float>(descent) * scale;
  lineGap_ = static_cast<float>(gap) * scale;
  glyphs_.clear();
  for (const stbtt_packedchar& c : packed)
    glyphs_.push_back({static_cast<float>(c.x0), static_cast<float>(c.y0), static_cast<float>(c.x1),
                       static_cast<float>(c.y1), c.xoff, c.yoff, c.xoff2, c.yoff2, c.xadvance});
  atlas_ = std::move(atlas);
  return true;
}

// UTF-8 to code points; a broken sequence reads as '?'.
std::vector<unsigned> Font::codepoints(std::string_view text) {
  std::vector<unsigned> out;
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
      out.push_back('?');
      ++i;
      continue;
    }
    unsigned cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

const Font::Glyph& Font::glyph(unsigned codepoint) const {
  return glyphs_[codepoint < glyphs_.size() && codepoint >= 32 ? codepoint : '?'];
}

// Sets the text from the left end of the first line's baseline at `size`, giving `at` (when set)
// each glyph with its pen position and line. A tab moves the pen on to the next multiple of four
// spaces from the line's start; '\n' starts the next line.
Font::Extent Font::walk(std::string_view text, float size, const GlyphAt& at) const {
  const float k = size / kBakedPixels, tabStop = 4 * glyph(' ').advance * k;
  Extent extent{0, 1};
  float x = 0;
  for (unsigned cp : codepoints(text)) {
    if (cp == '\n') {
      x = 0;
      ++extent.lines;
      continue;
    }
    if (cp == '\t') {
      x = (std::floor(x / tabStop + 1e-3f) + 1) * tabStop;
    } else {
      const Glyph& g = glyph(cp);
      if (at) at(g, x, extent.lines - 1);
      x += g.advance * k;
    }
    extent.widest = std::max(extent.widest, x);
  }
  return extent;
}

Vec2 Font::measure(std::string_view text, float size) const {
  if (!loaded()) return {};
  const Extent e = walk(text, size, nullptr);
  return {e.widest, static_cast<float>(e.lines) * lineHeight(size)};
}

void Font::layout(std::string_view text, Vec2 topLeft, float size, const std::function<void(const Quad&)>& quad) const {
  if (!loaded()) return;
  const float k = size / kBakedPixels, iw = 1.0f / kAtlasWidth, ih = 1.0f / kAtlasHeight;
  const float firstBaseline = topLeft.y + ascent_ * k;
  walk(text, size, [&](const Glyph& g, float x, int line) {
    if (g.x1 <= g.x0) return;
    const float left = topLeft.x + x, baseline = firstBaseline + static_cast<float>(line) * lineHeight(size);
    quad({{left + g.xoff * k, baseline + g.yoff * k, (g.xoff2 - g.xoff) * k, (g.yoff2 - g.yoff) * k},
          {g.x0 * iw, g.y0 * ih},
          {g.x1 * iw, g.y1 * ih}});
  });
}

// Each line as written, broken at spaces where it is wider than `width`; a line's leading spaces and
// tabs are its indent, which its broken-off parts keep too.
std::string Font::wrap(std::string_view text, float size, float width) const {
  std::string out;
  for (std::string_view rest = text;;) {
    const size_t end = rest.find('\n');
    wrapLine(rest.substr(0, end), size, width, out);
    if (end == std::string_view::npos) break;
    out += '\n';
    rest.remove_prefix(end + 1);
  }
  return out;
}

void Font::wrapLine(std::string_view text, float size, float width, std::string& out) const {
  const size_t wordsAt = std::min(text.find_first_not_of(" \t"), text.size());
  const std::string indent(text.substr(0, wordsAt));
  std::string line = indent;
  bool first = true;
  for (size_t i = wordsAt;;) {
    const size_t end = std::min(text.find(' ', i), text.size());
    const std::string_view word = text.substr(i, end - i);
    std::string candidate = first ? line + std::string(word) : line + " " + std::string(word);
    // Runs of spaces stay as written; a line breaks only before a word.
    if (!first && !word.empty() && measure(candidate, size).x > width) {
      out += line;
      out += '\n';
      line = indent + std::string(word);
    } else {
      line = std::move(candidate);
    }
    first = false;
    if (end == text.size()) break;
    i = end + 1;
  }
  out += line;
}

}  // namespace hunt::paint
