// The text layout both painters share, on the font they ship with: text is set as written, its
// spaces, indents and tabs included, and wrapping breaks lines only at spaces.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "paint/font.h"

namespace hunt::paint {
namespace {

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(kFontFile, std::ios::binary);
    if (!in) GTEST_SKIP() << "no font at " << kFontFile;
    std::string error;
    ASSERT_TRUE(font.load({std::istreambuf_iterator<char>(in), {}}, error)) << error;
  }
  // The left edge of the last glyph drawn (spaces have glyphs too, blank ones).
  float lastLeft(const std::string& text) {
    float left = -1e9f;
    font.layout(text, {0, 0}, kSize, [&](const Font::Quad& q) { left = q.screen.x; });
    return left;
  }
  float width(const std::string& text) { return font.measure(text, kSize).x; }

  static constexpr float kSize = 20;
  Font font;
};

TEST_F(FontTest, WrappingKeepsTheTextAsWrittenWhereItFits) {
  for (const char* text : {"  How to play", "\n   - Shoot :Left Mouse\n     Random Presets", "a  b   c", "\tTabbed",
                           "trailing  ", "   ", "", "\n\n"})
    EXPECT_EQ(font.wrap(text, kSize, 1000), text) << "[" << text << "]";
}

TEST_F(FontTest, WrappingBreaksAtSpacesAndKeepsTheIndent) {
  struct Case {
    const char* text;
    const char* widest;  // the box is just as wide as this
    const char* wrapped;
  };
  const Case cases[] = {
      {"one two three", "one two", "one two\nthree"},
      {"one two three", "o", "one\ntwo\nthree"},
      {"   - Zoom Scale:Scroll Mouse", "   - Zoom Scale:Scroll", "   - Zoom Scale:Scroll\n   Mouse"},
      {"  first line\n    second line", "  first line", "  first line\n    second\n    line"},
      {"a  b", "a ", "a \nb"},
      {"unbreakable", "u", "unbreakable"},
  };
  for (const Case& c : cases) EXPECT_EQ(font.wrap(c.text, kSize, width(c.widest) + 0.5f), c.wrapped) << c.text;
}

TEST_F(FontTest, LeadingSpacesAndTabsMoveTheFirstGlyphOn) {
  const float space = width(" "), x = lastLeft("x");
  struct Case {
    const char* text;
    float spacesBefore;  // how far the x is set in, in spaces
  };
  for (const Case& c : {Case{"x", 0}, Case{"   x", 3}, Case{"\tx", 4}, Case{"ab\tx", 4}, Case{"  \tx", 4}}) {
    const std::string text = c.text;
    const float before = width(text.substr(0, text.size() - 1));
    EXPECT_FLOAT_EQ(before, c.spacesBefore * space) << "[" << text << "]";
    EXPECT_NEAR(lastLeft(text), x + before, 0.01f) << "[" << text << "]";
  }
  // The same on a later line, through wrap as the text boxes use it.
  EXPECT_NEAR(lastLeft(font.wrap("- Shoot\n     R", kSize, 400)) - lastLeft("R"), 5 * space, 0.01f)
      << "the indent of the second line is lost";
}

TEST_F(FontTest, MeasureCountsEveryLineAndTheWidestOne) {
  const float line = font.lineHeight(kSize);
  EXPECT_FLOAT_EQ(font.measure("ab\nabcd\n", kSize).y, 3 * line);
  EXPECT_FLOAT_EQ(font.measure("ab\nabcd\n", kSize).x, width("abcd"));
  EXPECT_FLOAT_EQ(font.measure("", kSize).y, line);
  EXPECT_FLOAT_EQ(width("a\t"), 4 * width(" "));
}

}  // namespace
}  // namespace hunt::paint
