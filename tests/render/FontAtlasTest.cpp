// Which sheet of glyphs a text size is drawn from: small sizes exactly, larger ones from a few
// sizes a step apart, scaled down, so a label that grows on screen packs few sheets.
#include "engine/render/FontAtlas.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

using engine::FontAtlas;

TEST(FontAtlasTest, SmallSizesAreExactAndLargerOnesComeFromTheNextStepUp) {
  const struct {
    float pixels;
    int sheet;
  } cases[] = {{2, 6}, {12.4f, 12}, {16, 16}, {16.4f, 16}, {16.5f, 18}, {18, 18}, {24, 24}, {24.5f, 27}, {1000, 256}};
  for (const auto& c : cases) EXPECT_EQ(FontAtlas::sheetSize(c.pixels), c.sheet) << c.pixels << " px";
}

TEST(FontAtlasTest, AGrowingLabelIsNeverDrawnUpscaledOrMuchShrunkAndPacksFewSheets) {
  std::set<int> sheets;
  for (float px = FontAtlas::kExactUpTo + 0.5f; px <= 256; px += 0.05f) {
    const int size = FontAtlas::sheetSize(px);
    ASSERT_GE(size, px) << "drawn from a smaller sheet, it would blur";
    ASSERT_LE(size, px * 1.2f) << px << " px";
    if (px >= 20 && px <= 60) sheets.insert(size);
  }
  EXPECT_LE(sheets.size(), 10u) << "a label from 20 to 60 pixels high";
}

}  // namespace
