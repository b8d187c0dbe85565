// The frame's one upload: each region's data lands in its own range of the bytes, regions keep
// their places while they have room, and growing one moves only those after it.
#include "engine/render/FrameUpload.hpp"

#include <gtest/gtest.h>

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

TEST(FrameUploadTest, EachRegionsDataLandsInItsOwnRange) {
  FrameUpload upload({sizeof(Instance), sizeof(Instance), sizeof(std::uint32_t)});
  const std::vector<std::size_t> counts{3, 5, 7};
  ASSERT_TRUE(upload.fit(counts));
  for (std::size_t r = 0; r < counts.size(); ++r) {
    EXPECT_GE(upload.capacity(r), counts[r]);
    EXPECT_EQ(upload.offset(r) % 16, 0u) << "region " << r;
  }
  for (std::size_t r = 0; r + 1 < counts.size(); ++r)
    EXPECT_LE(upload.offset(r) + upload.capacity(r) * sizeof(Instance), upload.offset(r + 1)) << "region " << r << " runs into the next";
  EXPECT_LE(upload.offset(2) + upload.capacity(2) * sizeof(std::uint32_t), upload.bytes().size());

  for (std::size_t i = 0; i < 3; ++i) upload.put(0, i, instance(1.0f + static_cast<float>(i)));
  for (std::size_t i = 0; i < 5; ++i) upload.put(1, i, instance(10.0f + static_cast<float>(i)));
  upload.write(2, std::vector<std::uint32_t>{7, 6, 5, 4, 3, 2, 1});

  const std::vector<Instance> first = readBack<Instance>(upload, 0, 3), second = readBack<Instance>(upload, 1, 5);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(first[i].values, instance(1.0f + static_cast<float>(i)).values);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(second[i].values, instance(10.0f + static_cast<float>(i)).values);
  EXPECT_EQ(readBack<std::uint32_t>(upload, 2, 7), (std::vector<std::uint32_t>{7, 6, 5, 4, 3, 2, 1}));
}

TEST(FrameUploadTest, RegionsMoveOnlyWhenOneOutgrowsItsRoom) {
  FrameUpload upload({sizeof(Instance), sizeof(Instance), sizeof(Instance)});
  ASSERT_TRUE(upload.fit(std::vector<std::size_t>{4, 4, 4}));
  const std::array<std::size_t, 3> offsets{upload.offset(0), upload.offset(1), upload.offset(2)};
  upload.put(0, 0, instance(5));
  upload.put(1, 0, instance(6));

  // Fewer, or as many as there is room for: nothing moves.
  EXPECT_FALSE(upload.fit(std::vector<std::size_t>{0, upload.capacity(1), 1}));
  EXPECT_EQ(upload.offset(2), offsets[2]);

  // The last region grows: the ones before it keep their places and what was put there.
  ASSERT_TRUE(upload.fit(std::vector<std::size_t>{1, 1, 1000}));
  EXPECT_GE(upload.capacity(2), 1000u);
  EXPECT_EQ(upload.offset(0), offsets[0]);
  EXPECT_EQ(upload.offset(1), offsets[1]);
  EXPECT_EQ(readBack<Instance>(upload, 0, 1)[0].values, instance(5).values);
  EXPECT_EQ(readBack<Instance>(upload, 1, 1)[0].values, instance(6).values);

  // The first grows: the others move past its new room.
  ASSERT_TRUE(upload.fit(std::vector<std::size_t>{500, 1, 1}));
  EXPECT_GE(upload.offset(1), upload.offset(0) + 500 * sizeof(Instance));
  EXPECT_GE(upload.offset(2), upload.offset(1) + upload.capacity(1) * sizeof(Instance));
  EXPECT_LE(upload.offset(2) + upload.capacity(2) * sizeof(Instance), upload.bytes().size());
}
