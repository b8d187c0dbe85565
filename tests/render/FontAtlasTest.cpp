// Text longer than its box is set at the largest whole size that fits, down to a third of its
// size; text that fits keeps its size. Small sizes are drawn from their own sheet of glyphs,
// larger ones from a few sizes a step apart, scaled down, so a label that grows packs few sheets.
#include "engine/render/FontAtlas.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(FontAtlasTest, ATextWiderThanItsBoxGetsTheLargestSizeThatFits) {
  engine::FontAtlas font(engine::FontAtlas::defaultFontPath());
  const std::string name = "a_really_long_level_name";
  const float box = font.measure(name, 20) + 1;

  EXPECT_EQ(font.fittingSize({"Level 3"}, 30, box), 30);
  for (const std::vector<std::string_view>& lines : {std::vector<std::string_view>{name}, {"Level 3", name}}) {
    const float size = font.fittingSize(lines, 30, box);
    EXPECT_LT(size, 30);
    EXPECT_EQ(size, std::floor(size)) << "whole sizes only, so that few glyph sheets are made";
    EXPECT_LE(font.measure(name, size), box);
    EXPECT_GT(font.measure(name, size + 1), box) << "the largest that fits";
  }
  EXPECT_EQ(font.fittingSize({name}, 30, 20), 10) << "never below a third: past that it is cut";
  EXPECT_EQ(font.fittingSize({std::string(200000, 'W')}, 30, 200), 10);
}

TEST(FontAtlasTest, SmallSizesAreExactAndLargerOnesComeFromTheNextStepUp) {
  const struct {
    float pixels;
    int sheet;
  } cases[] = {{2, 6}, {12.4f, 12}, {16, 16}, {16.4f, 16}, {16.5f, 18}, {18, 18}, {24, 24}, {24.5f, 27}, {1000, 256}};
  for (const auto& c : cases) EXPECT_EQ(engine::FontAtlas::sheetSize(c.pixels), c.sheet) << c.pixels << " px";
}

TEST(FontAtlasTest, AGrowingLabelIsNeverDrawnUpscaledOrMuchShrunkAndPacksFewSheets) {
  std::set<int> sheets;
  for (float px = engine::FontAtlas::kExactUpTo + 0.5f; px <= 256; px += 0.05f) {
    const int size = engine::FontAtlas::sheetSize(px);
    ASSERT_GE(size, px) << "drawn from a smaller sheet, it would blur";
    ASSERT_LE(size, px * 1.2f) << px << " px";
    if (px >= 20 && px <= 60) sheets.insert(size);
  }
  EXPECT_LE(sheets.size(), 10u) << "a label from 20 to 60 pixels high";
}

}  // namespace
