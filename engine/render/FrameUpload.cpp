#include "engine/render/FrameUpload.hpp"

#include <cassert>

namespace engine {
namespace {

// Vertex attribute offsets must be multiples of their component size; 16 suits every kind.
constexpr std::size_t kAlignment = 16;

std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

}  // namespace

FrameUpload::FrameUpload(std::vector<std::size_t> strides) {
  for (std::size_t stride : strides) regions_.push_back({stride});
}

std::span<const std::size_t> FrameUpload::fit(std::span<const std::size_t> counts) {
  assert(counts.size() == regions_.size());
  moved_.clear();
  for (std::size_t r = 0; r < regions_.size(); ++r)
    if (counts[r] > regions_[r].capacity) {
      // Half as much again, so a crowd that keeps growing moves its region a few times, not every frame.
      regions_[r].capacity = roundUp(counts[r] + counts[r] / 2, 16);
      moved_.push_back(r);
    }
  if (moved_.empty()) return moved_;
  std::size_t held = 0, end = bytes_.size();
  for (const Region& region : regions_) held += roundUp(region.capacity * region.stride, kAlignment);
  for (std::size_t r : moved_) end += roundUp(regions_[r].capacity * regions_[r].stride, kAlignment);
  if (end > 2 * held) {
    moved_.clear();
    end = 0;
    for (std::size_t r = 0; r < regions_.size(); ++r) {
      regions_[r].offset = end;
      end += roundUp(regions_[r].capacity * regions_[r].stride, kAlignment);
      moved_.push_back(r);
    }
  } else {
    end = bytes_.size();
    for (std::size_t r : moved_) {
      regions_[r].offset = end;
      end += roundUp(regions_[r].capacity * regions_[r].stride, kAlignment);
    }
  }
  bytes_.resize(end);
  return moved_;
}

}  // namespace engine
