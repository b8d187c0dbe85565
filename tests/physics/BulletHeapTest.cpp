#include "engine/physics/BulletHeap.hpp"

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btAlignedObjectArray.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using engine::BulletHeap;

int gSeen = 0;

class BulletHeapTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!BulletHeap::kPooled) GTEST_SKIP() << "Bullet takes the general heap under AddressSanitizer";
    gSeen = 0;
  }
  void TearDown() override { BulletHeap::observe(nullptr); }
};

// Bullet's own objects come from the heap, and a freed block is the next one of its size out.
TEST_F(BulletHeapTest, BulletAllocatesHereAndGetsFreedBlocksBack) {
  BulletHeap::observe([](std::size_t) { ++gSeen; });
  auto* first = new btSphereShape(1.0f);
  EXPECT_EQ(gSeen, 1);
  delete first;
  auto* second = new btSphereShape(2.0f);
  EXPECT_EQ(static_cast<void*>(second), static_cast<void*>(first));
  delete second;

  btAlignedObjectArray<int> grown;  // arrays growing past the largest class too
  for (int i = 0; i < 20000; ++i) grown.push_back(i);
  EXPECT_EQ(grown[19999], 19999);
  EXPECT_GT(gSeen, 2);
}

// Blocks of every size, small and large, hold what is written to them without touching each
// other.
TEST_F(BulletHeapTest, BlocksOfEverySizeKeepTheirContents) {
  struct Block {
    unsigned char* at;
    std::size_t size;
  };
  std::vector<Block> blocks;
  for (std::size_t size : {std::size_t(1), std::size_t(15), std::size_t(16), std::size_t(17), std::size_t(511),
                           std::size_t(513), std::size_t(1024), std::size_t(5000), BulletHeap::kLargest,
                           BulletHeap::kLargest + 1, std::size_t(200000)})
    for (int copy = 0; copy < 3; ++copy) {
      auto* at = static_cast<unsigned char*>(BulletHeap::allocate(size));
      ASSERT_NE(at, nullptr);
      blocks.push_back({at, size});
    }
  for (std::size_t i = 0; i < blocks.size(); ++i) std::memset(blocks[i].at, int(i + 1), blocks[i].size);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    unsigned char* end = blocks[i].at + blocks[i].size;
    EXPECT_TRUE(std::all_of(blocks[i].at, end, [&](unsigned char b) { return b == (unsigned char)(i + 1); }))
        << "block " << i << " of " << blocks[i].size << " bytes";
  }
  for (const Block& b : blocks) BulletHeap::release(b.at);
  BulletHeap::release(nullptr);
}

// Throw after throw takes and gives back the same mix of blocks: the heap stops growing after
// the first.
TEST_F(BulletHeapTest, RepeatedThrowsDoNotGrowTheHeap) {
  auto oneThrow = [] {
    std::vector<void*> held;
    for (int i = 0; i < 1200; ++i) held.push_back(BulletHeap::allocate(std::size_t(24 + (i * 37) % 3000)));
    for (std::size_t i = 0; i < held.size(); i += 2) BulletHeap::release(held[i]);  // out of order
    for (std::size_t i = 1; i < held.size(); i += 2) BulletHeap::release(held[i]);
  };
  oneThrow();
  const std::size_t after = BulletHeap::slabBytes();
  for (int i = 0; i < 20; ++i) oneThrow();
  EXPECT_EQ(BulletHeap::slabBytes(), after);
}

}  // namespace
