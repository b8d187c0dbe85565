// Text longer than its box is drawn at the largest whole size that fits; text that fits keeps its size.
#include "engine/render/FontAtlas.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(FontAtlasTest, ATextWiderThanItsBoxGetsTheLargestSizeThatFits) {
  engine::FontAtlas font(engine::FontAtlas::defaultFontPath());
  const std::vector<std::string> shortName{"Level 3"};
  const std::vector<std::string> longName{"a_really_long_level_name"};
  const std::vector<std::string> twoLines{"Level 3", "a_really_long_level_name"};
  const float box = font.measure("Level 3", 30) + 1;

  EXPECT_EQ(font.fittingSize(shortName, 30, box), 30);
  for (const auto* lines : {&longName, &twoLines}) {
    const float size = font.fittingSize(*lines, 30, box);
    EXPECT_LT(size, 30);
    EXPECT_EQ(size, std::floor(size)) << "whole sizes only, so that few glyph sheets are made";
    EXPECT_LE(font.measure("a_really_long_level_name", size), box);
    EXPECT_GT(font.measure("a_really_long_level_name", size + 1), box) << "the largest that fits";
  }
  EXPECT_EQ(font.fittingSize(longName, 30, 0.5f), 1) << "a box too small for any text gives the smallest size";
}

}  // namespace
