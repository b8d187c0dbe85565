// Screen text becomes one quad per glyph it shows: a short text all of its glyphs in order, and
// a text far longer than the screen only those that land on it.
#include "engine/render/TextLayout.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

constexpr glm::vec2 kScreen{540, 960};

UiItem text(std::string words, TextAlign align, glm::vec4 rect = {40, 100, 200, 40}) {
  UiItem item;
  item.kind = UiItem::Kind::Text;
  item.rect = rect;
  item.text = std::move(words);
  item.pixelSize = 24;
  item.align = align;
  return item;
}

TEST(TextLayoutTest, AShortTextGetsEveryGlyphLeftToRight) {
  FontAtlas font(FontAtlas::defaultFontPath());
  std::vector<GlyphQuad> quads;
  layoutText(text("Guest\nLog in", TextAlign::Left), font, kScreen, quads);
  ASSERT_EQ(quads.size(), 11u);  // the space has a quad of its own
  EXPECT_NEAR(quads[0].corners.x, 40, 4);
  for (std::size_t i = 1; i < 5; ++i) EXPECT_GT(quads[i].corners.x, quads[i - 1].corners.x);
  EXPECT_GT(quads[5].corners.y, quads[4].corners.y) << "the second line below the first";
}

TEST(TextLayoutTest, ATextFarLongerThanTheScreenCostsOnlyWhatItShows) {
  FontAtlas font(FontAtlas::defaultFontPath());
  std::vector<GlyphQuad> quads;
  const std::string wide(200000, 'W');
  std::string tall;
  for (int i = 0; i < 50000; ++i) tall += "W\n";
  const struct {
    const char* name;
    UiItem item;
  } cases[] = {
      {"a long name, left", text(wide, TextAlign::Left)},
      {"a long name, centred", text(wide, TextAlign::Center)},
      {"a long name, right", text(wide, TextAlign::Right)},
      {"many lines", text(tall, TextAlign::Center, {0, 0, 540, 960})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    layoutText(c.item, font, kScreen, quads);
    EXPECT_GT(quads.size(), 10u);
    EXPECT_LT(quads.size(), 100u);  // a 24 px W is some 20 px wide; a line of them is some 46 px tall
    for (const GlyphQuad& q : quads) {
      EXPECT_GE(q.corners.z, 0);
      EXPECT_LE(q.corners.x, kScreen.x);
      EXPECT_LE(q.corners.y, kScreen.y + 24);  // a line begun on the screen
    }
  }
}

}  // namespace
