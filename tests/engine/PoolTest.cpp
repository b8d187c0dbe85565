// The engine's pool: blocks of any size stay apart and aligned, and its count of what is handed
// out is what the memory figures rely on.
#include "engine/core/Pool.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;  // every block takes the general heap
#else
constexpr bool kPooling = true;
#endif

TEST(PoolTest, BlocksOfEverySizeStayApartAndAligned) {
  struct Block {
    unsigned char* at;
    std::size_t size;
    unsigned char mark;
  };
  std::vector<Block> blocks;
  unsigned char mark = 1;
  for (std::size_t size : {0, 1, 15, 16, 17, 100, 240, 1024, 1025, 4000})
    for (int copy = 0; copy < 3; ++copy, ++mark) {
      auto* at = static_cast<unsigned char*>(engine::pool::take(size));
      ASSERT_NE(at, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % 16, 0u) << size;
      std::memset(at, mark, size);
      blocks.push_back({at, size, mark});
    }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    for (std::size_t j = i + 1; j < blocks.size(); ++j) EXPECT_NE(blocks[i].at, blocks[j].at);
    for (std::size_t k = 0; k < blocks[i].size; ++k)
      ASSERT_EQ(blocks[i].at[k], blocks[i].mark) << "a block of " << blocks[i].size << " bytes was overwritten";
  }
  for (const Block& b : blocks) engine::pool::give(b.at, b.size);
}

TEST(PoolTest, UsageCountsPooledBlocksWhileTheyAreHandedOut) {
  struct Case {
    std::size_t size, counted;
  };
  const Case cases[] = {{1, 16}, {16, 16}, {100, 112}, {1024, 1024}, {1025, 0}};  // larger ones take the heap
  for (const Case& c : cases) {
    const std::size_t before = engine::pool::usage().used;
    void* block = engine::pool::take(c.size);
    EXPECT_EQ(engine::pool::usage().used - before, kPooling ? c.counted : 0) << c.size;
    engine::pool::give(block, c.size);
    EXPECT_EQ(engine::pool::usage().used, before) << c.size;
  }
}

// Each free block links several blocks after it: taking them all again, in any order of freeing,
// hands out each freed block once.
TEST(PoolTest, FreedBlocksAreHandedOutAgainEachOnce) {
  if (!kPooling) GTEST_SKIP() << "every block takes the general heap";
  for (std::size_t size : {1, 16, 32, 48, 112, 1024}) {
    std::vector<void*> blocks;
    for (int i = 0; i < 20; ++i) blocks.push_back(engine::pool::take(size));
    for (std::size_t i = 0; i < blocks.size(); i += 2) engine::pool::give(blocks[i], size);
    for (std::size_t i = 1; i < blocks.size(); i += 2) engine::pool::give(blocks[i], size);
    std::set<void*> again;
    for (std::size_t i = 0; i < blocks.size(); ++i) again.insert(engine::pool::take(size));
    EXPECT_EQ(again, std::set<void*>(blocks.begin(), blocks.end())) << size;
    void* fresh = engine::pool::take(size);
    EXPECT_EQ(again.count(fresh), 0u) << size;
    engine::pool::give(fresh, size);
    for (void* b : again) engine::pool::give(b, size);
  }
}

}  // namespace
