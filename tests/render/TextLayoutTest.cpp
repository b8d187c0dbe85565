// Screen text becomes one quad per glyph it shows: a short text all of its glyphs in order, and
// a text far longer than the screen only those that land on it. A text box that shortens its
// lines ends one too wide in an ellipsis inside the box, cut between letters.
#include "engine/render/TextLayout.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

constexpr glm::vec2 kScreen{540, 960};

constexpr float kPixels = 24;

// Whether `cut` is a start of `whole` ending between two UTF-8 letters.
bool startsBetweenLetters(const std::string& whole, const std::string& cut) {
  if (whole.compare(0, cut.size(), cut) != 0) return false;
  return cut.size() == whole.size() || (static_cast<unsigned char>(whole[cut.size()]) & 0xC0) != 0x80;
}

UiItem text(std::string words, TextAlign align, glm::vec4 rect = {40, 100, 200, 40}) {
  UiItem item;
  item.kind = UiItem::Kind::Text;
  item.rect = rect;
  item.text = std::move(words);
  item.pixelSize = kPixels;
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

TEST(TextLayoutTest, CyrillicAndAccentedLettersAreDrawnOneQuadEach) {
  FontAtlas font(FontAtlas::defaultFontPath());
  std::vector<GlyphQuad> quads;
  layoutText(text("\u0416\u0435\u043D\u044F Zo\u00EB", TextAlign::Left), font, kScreen, quads);  // Женя Zoë
  EXPECT_EQ(quads.size(), 8u);
  EXPECT_NEAR(font.measure("\u0416", kPixels), font.measure("\u0416\U0001F600", kPixels), 0.01f) << "an emoji the font lacks takes no room";
}

TEST(TextLayoutTest, ALineFitsItsWidthWithAnEllipsis) {
  FontAtlas font(FontAtlas::defaultFontPath());
  const std::string& dots = font.ellipsis();
  ASSERT_EQ(dots, "\u2026") << "the game's font has the ellipsis glyph";
  const float dotsWidth = font.measure(dots, kPixels);
  const std::string cyrillic = "\u0410\u043B\u0435\u043A\u0441\u0430\u043D\u0434\u0440\u0430";  // Александра
  std::string long60;
  while (long60.size() < 60) long60 += "Maximilian ";
  long60.resize(60);
  const std::string huge(200000, 'm');
  const struct {
    const char* name;
    std::string line;
    float width;
    bool shortened;
  } cases[] = {
      {"fits", "Ada", 140, false},
      {"exactly as wide as the box", "Ada", font.measure("Ada", kPixels), false},
      {"empty", "", 140, false},
      {"60 letters", long60, 140, true},
      {"200,000 letters", huge, 140, true},
      {"multi-byte letters at the cut", cyrillic, font.measure(cyrillic.substr(0, 8), kPixels) + dotsWidth + 0.5f, true},
      {"a cut just after a space", "Ada Lovelace", font.measure("Ada L", kPixels) + dotsWidth - 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string fitted = fitLine(c.line, c.width, font, kPixels);
    if (!c.shortened) {
      EXPECT_EQ(fitted, c.line);
      continue;
    }
    ASSERT_GE(fitted.size(), dots.size());
    ASSERT_EQ(fitted.substr(fitted.size() - dots.size()), dots);
    const std::string kept = fitted.substr(0, fitted.size() - dots.size());
    EXPECT_LE(font.measure(fitted, kPixels), c.width);
    EXPECT_TRUE(startsBetweenLetters(c.line, kept)) << kept;
    EXPECT_NE(kept.back(), ' ');
    // The longest start that fits: one more letter (and any spaces before it) would not.
    std::size_t next = kept.size();
    while (c.line[next] == ' ') ++next;
    do ++next;
    while (next < c.line.size() && (static_cast<unsigned char>(c.line[next]) & 0xC0) == 0x80);
    EXPECT_GT(font.measure(c.line.substr(0, next), kPixels) + dotsWidth, c.width);
  }
  EXPECT_EQ(fitLine(cyrillic, font.measure(cyrillic.substr(0, 8), kPixels) + dotsWidth + 0.5f, font, kPixels),
            cyrillic.substr(0, 8) + dots) << "four letters of two bytes each, the fifth cut off whole";
  EXPECT_EQ(fitLine("Ada Lovelace", font.measure("Ada L", kPixels) + dotsWidth - 1, font, kPixels), "Ada" + dots);
}

TEST(TextLayoutTest, ALetterWiderThanTheBoxLeavesTheEllipsisOrNothing) {
  FontAtlas font(FontAtlas::defaultFontPath());
  const float dotsWidth = font.measure(font.ellipsis(), kPixels), letter = font.measure("W", kPixels);
  ASSERT_GT(letter, dotsWidth + 1);
  EXPECT_EQ(fitLine("W", dotsWidth + 0.5f, font, kPixels), font.ellipsis());
  EXPECT_EQ(fitLine("W", dotsWidth - 0.5f, font, kPixels), "");
  EXPECT_EQ(fitLine("W", letter, font, kPixels), "W");
}

TEST(TextLayoutTest, AShortenedLineStaysInsideItsBox) {
  FontAtlas font(FontAtlas::defaultFontPath());
  std::vector<GlyphQuad> quads;
  const glm::vec4 box{72, 100, 140, 56};
  for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
    SCOPED_TRACE(static_cast<int>(align));
    UiItem item = text(std::string(200000, 'W'), align, box);
    item.ellipsis = true;
    layoutText(item, font, kScreen, quads);
    ASSERT_GT(quads.size(), 2u);
    EXPECT_GE(quads.front().corners.x, box.x - 1);
    EXPECT_LE(quads.back().corners.z, box.x + box.z + 1);
    item.ellipsis = false;
    std::vector<GlyphQuad> overflowing;
    layoutText(item, font, kScreen, overflowing);
    EXPECT_GT(overflowing.size(), quads.size()) << "without the option the line runs on";
  }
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
