// Text longer than its box is set at the largest whole size that fits, down to a third of its
// size; text that fits keeps its size.
#include "engine/render/FontAtlas.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(FontAtlasTest, ATextWiderThanItsBoxGetsTheLargestSizeThatFits) {
  engine::FontAtlas font(engine::FontAtlas::defaultFontPath());
  const std::string name = "a_really_long_level_name";
  const float box = font.measure(name, 20) + 1;

  EXPECT_EQ(font.fittingSize({"Level 3"}, 30, box), 30);
  for (const std::vector<std::string>& lines : {std::vector<std::string>{name}, {"Level 3", name}}) {
    const float size = font.fittingSize(lines, 30, box);
    EXPECT_LT(size, 30);
    EXPECT_EQ(size, std::floor(size)) << "whole sizes only, so that few glyph sheets are made";
    EXPECT_LE(font.measure(name, size), box);
    EXPECT_GT(font.measure(name, size + 1), box) << "the largest that fits";
  }
  EXPECT_EQ(font.fittingSize({name}, 30, 20), 10) << "never below a third: past that it is cut";
  EXPECT_EQ(font.fittingSize({std::string(200000, 'W')}, 30, 200), 10);
}

}  // namespace
