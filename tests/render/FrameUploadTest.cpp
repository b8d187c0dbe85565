// The frame's one upload: each region's data lands in its own range of the bytes, regions keep
// their places while they have room, and growing one moves only those after it.
#include "engine/render/FrameUpload.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace engine;

namespace {

struct Instance {  // the size of a mesh instance, which is no power of two
  std::array<float, 13> values;
};

template <class T>
std::vector<T> readBack(const FrameUpload& upload, std::size_t region, std::size_t count) {
  std::vector<T> out(count);
  std::memcpy(out.data(), upload.bytes().data() + upload.offset(region), count * sizeof(T));
  return out;
}

Instance instance(float v) {
  Instance i;
  i.values.fill(v);
  return i;
}

}  // namespace

namespace {

using Counts = std::vector<std::size_t>;
using Moved = std::vector<std::size_t>;

Moved fit(FrameUpload& upload, const Counts& counts) {
  const std::span<const std::size_t> moved = upload.fit(counts);
  Moved sorted(moved.begin(), moved.end());
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

// No two regions' rooms overlap, each starts aligned for any vertex attribute, all lie within the bytes.
void expectApart(const FrameUpload& upload, const std::vector<std::size_t>& strides) {
  for (std::size_t a = 0; a < strides.size(); ++a) {
    EXPECT_EQ(upload.offset(a) % 16, 0u) << "region " << a;
    const std::size_t aEnd = upload.offset(a) + upload.capacity(a) * strides[a];
    EXPECT_LE(aEnd, upload.bytes().size()) << "region " << a;
    for (std::size_t b = a + 1; b < strides.size(); ++b) {
      const std::size_t bEnd = upload.offset(b) + upload.capacity(b) * strides[b];
      EXPECT_TRUE(aEnd <= upload.offset(b) || bEnd <= upload.offset(a)) << "regions " << a << " and " << b << " overlap";
    }
  }
}

}  // namespace

TEST(FrameUploadTest, EachRegionsDataLandsInItsOwnRange) {
  const std::vector<std::size_t> strides{sizeof(Instance), sizeof(Instance), sizeof(std::uint32_t)};
  FrameUpload upload(strides);
  const Counts counts{3, 5, 7};
  EXPECT_EQ(fit(upload, counts), (Moved{0, 1, 2}));
  for (std::size_t r = 0; r < counts.size(); ++r) EXPECT_GE(upload.capacity(r), counts[r]);
  expectApart(upload, strides);

  for (std::size_t i = 0; i < 3; ++i) upload.put(0, i, instance(1.0f + static_cast<float>(i)));
  for (std::size_t i = 0; i < 5; ++i) upload.put(1, i, instance(10.0f + static_cast<float>(i)));
  upload.write(2, std::vector<std::uint32_t>{7, 6, 5, 4, 3, 2, 1});

  const std::vector<Instance> first = readBack<Instance>(upload, 0, 3), second = readBack<Instance>(upload, 1, 5);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(first[i].values, instance(1.0f + static_cast<float>(i)).values);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(second[i].values, instance(10.0f + static_cast<float>(i)).values);
  EXPECT_EQ(readBack<std::uint32_t>(upload, 2, 7), (std::vector<std::uint32_t>{7, 6, 5, 4, 3, 2, 1}));
}

TEST(FrameUploadTest, OnlyARegionThatOutgrowsItsRoomMoves) {
  const std::vector<std::size_t> strides{sizeof(Instance), sizeof(Instance), sizeof(Instance)};
  FrameUpload upload(strides);
  fit(upload, {4, 4, 4});
  upload.put(0, 0, instance(5));
  upload.put(2, 0, instance(7));
  const std::array<std::size_t, 3> offsets{upload.offset(0), upload.offset(1), upload.offset(2)};

  // Fewer, or as many as there is room for: nothing moves.
  EXPECT_EQ(fit(upload, {0, upload.capacity(1), 1}), Moved{});

  // The middle one grows: it alone moves, and the others keep their places and what was put there.
  EXPECT_EQ(fit(upload, {1, 20, 1}), Moved{1});
  EXPECT_GE(upload.capacity(1), 20u);
  EXPECT_EQ(upload.offset(0), offsets[0]);
  EXPECT_EQ(upload.offset(2), offsets[2]);
  EXPECT_EQ(readBack<Instance>(upload, 0, 1)[0].values, instance(5).values);
  EXPECT_EQ(readBack<Instance>(upload, 2, 1)[0].values, instance(7).values);
  expectApart(upload, strides);

  // Each growth leaves its old room behind; once those rooms add up to half of what the regions
  // hold, all of them are packed afresh.
  bool packed = false;
  for (int growth = 0; growth < 20 && !packed; ++growth) {
    const std::size_t n = upload.capacity(1) + 1;
    const Moved moved = fit(upload, {1, n, 1});
    packed = moved == Moved{0, 1, 2};
    if (!packed) {
      EXPECT_EQ(moved, Moved{1}) << n;
    }
    expectApart(upload, strides);
    const std::size_t held = (upload.capacity(0) + upload.capacity(1) + upload.capacity(2)) * sizeof(Instance);
    EXPECT_LE(upload.bytes().size(), 2 * held) << n;
  }
  EXPECT_TRUE(packed);
}

TEST(FrameUploadTest, AFrameUploadsUpToItsLastElementInUseAndRoomNoLongerNeededIsGivenBack) {
  FrameUpload upload({sizeof(Instance), sizeof(Instance)});
  fit(upload, {1000, 10});
  EXPECT_EQ(upload.usedBytes(Counts{1000, 10}), upload.offset(1) + 10 * sizeof(Instance));
  EXPECT_EQ(upload.usedBytes(Counts{1000, 0}), upload.offset(0) + 1000 * sizeof(Instance));
  EXPECT_EQ(upload.usedBytes(Counts{0, 0}), 0u);

  // The crowd thins out to a tenth: its room shrinks, and the regions are packed closer.
  const std::size_t before = upload.bytes().size();
  fit(upload, {100, 10});
  EXPECT_LT(upload.capacity(0), 1000u);
  EXPECT_GE(upload.capacity(0), 100u);
  EXPECT_LT(upload.bytes().size(), before / 2);
  // Packed with the largest last, whose spare room a frame then never uploads.
  EXPECT_GT(upload.offset(0), upload.offset(1));
  expectApart(upload, {sizeof(Instance), sizeof(Instance)});
}
