/*
 * Runs generated images through PNG encoding and decoding, then loads such bytes into a Texture
 * and cuts a Sprite from one. Bad input gives an empty or false result and a reason in the error
 * string; several tests look for a word of that reason, so that a refusal for another cause does
 * not pass.
 */
#include "platform/files/Png.hpp"
#include "platform/files/Sprite.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace platform::files;

// Neighbouring channels and pixels differ, so swapped or shifted data shows: the first pixel is 0,
// 37, 74, 111 and the second starts at 4 * 37 + 1 = 149.
Image gradient(int width, int height) {
  Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<std::uint8_t>(i * 37 + i / 4);
  return image;
}

std::vector<std::uint8_t> encoded(const Image& image) {
  std::string error;
  auto png = encodePng(image, error);
  EXPECT_FALSE(png.empty()) << error;
  return png;
}

TEST(Png, RoundTripKeepsEveryPixel) {
  Image original = gradient(5, 3);
  std::string error;
  auto decoded = decodePng(encoded(original), error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->width, 5);
  EXPECT_EQ(decoded->height, 3);
  EXPECT_EQ(decoded->rgba, original.rgba);
}

TEST(Png, RefusesTruncatedFilesWhereverTheyEnd) {
  auto png = encoded(gradient(16, 16));
  // 0 and 7 end inside the 8-byte signature, 20 inside the header chunk, which runs to byte 33,
  // and the last drops a single byte of the closing chunk.
  for (std::size_t keep : {std::size_t(0), std::size_t(7), std::size_t(20), png.size() / 2, png.size() - 1}) {
    SCOPED_TRACE(keep);
    std::string error;
    EXPECT_FALSE(decodePng(std::span(png).first(keep), error));
    EXPECT_TRUE(error.find("truncated") != std::string::npos || error.find("signature") != std::string::npos)
        << error;
  }
}

TEST(Png, RefusesDamagedAndForeignData) {
  auto png = encoded(gradient(8, 8));
  auto flipped = png;
  flipped[flipped.size() / 2] ^= 0x40;
  const std::vector<std::uint8_t> bmp = {'B', 'M', 0x46, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0};
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {{"bit flip", flipped, "checksum"}, {"bitmap", bmp, "signature"}, {"empty", {}, "signature"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(decodePng(c.bytes, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(Png, RefusesMoreThan4096PixelsOnASide) {
  struct Case {
    int width, height;
    bool accepted;
  };
  // The limit is inclusive and holds for each side by itself. It belongs to decoding: encoded()
  // must succeed for 4097 too, or there would be nothing to refuse.
  for (const Case c : {Case{4096, 1, true}, Case{4097, 1, false}, Case{1, 4097, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    std::string error;
    auto decoded = decodePng(encoded(gradient(c.width, c.height)), error);
    EXPECT_EQ(decoded.has_value(), c.accepted) << error;
    if (!c.accepted) {
      EXPECT_NE(error.find("too large"), std::string::npos) << error;
    }
  }
}

TEST(Png, EncodeRefusesInconsistentImages) {
  std::string error;
  EXPECT_TRUE(encodePng(Image{2, 2, std::vector<std::uint8_t>(15)}, error).empty());
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(encodePng(Image{}, error).empty());
}

TEST(Texture, LoadingReplacesTheSizeAndAFailureKeepsTheTexture) {
  Texture texture(128, 128);
  std::string error;
  ASSERT_TRUE(texture.loadPng(encoded(gradient(3, 2)), error)) << error;
  EXPECT_EQ(texture.width(), 3);
  EXPECT_EQ(texture.height(), 2);
  EXPECT_FALSE(texture.loadPng(std::vector<std::uint8_t>{1, 2, 3}, error));
  EXPECT_EQ(texture.width(), 3);
  EXPECT_EQ(texture.image().rgba, gradient(3, 2).rgba);
}

TEST(Sprite, CoversARectangleInsideItsTexture) {
  auto texture = std::make_shared<Texture>(256, 128);
  std::string error;
  // The size is the rectangle divided by the pixels per unit: 256 / 128 = 2 wide and 128 / 128 = 1
  // high.
  auto whole = Sprite::create(texture, {0, 0, 256, 128}, {0.5f, 0.5f}, 128, error);
  ASSERT_TRUE(whole) << error;
  EXPECT_EQ(whole->size(), glm::vec2(2.0f, 1.0f));
  EXPECT_EQ(whole->pivot(), glm::vec2(0.5f, 0.5f));

  struct Case {
    PixelRect rect;
    float ppu;
  };
  // One pixel too wide, starting left of the texture, no width, no pixels per unit, and a width
  // that is not a number. The last makes ordering comparisons false, so a bare test for "too
  // large" would let it through.
  const Case refused[] = {{{0, 0, 257, 128}, 128}, {{-1, 0, 10, 10}, 128}, {{0, 0, 0, 10}, 128},
                          {{0, 0, 10, 10}, 0},     {{0, 0, std::numeric_limits<float>::quiet_NaN(), 10}, 128}};
  for (const auto& c : refused) {
    error.clear();
    EXPECT_FALSE(Sprite::create(texture, c.rect, {0.5f, 0.5f}, c.ppu, error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_FALSE(Sprite::create(nullptr, {0, 0, 1, 1}, {0, 0}, 1, error));
}

}  // namespace
