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

bool FrameUpload::fit(std::span<const std::size_t> counts) {
  assert(counts.size() == regions_.size());
  bool grown = false;
  for (std::size_t r = 0; r < regions_.size(); ++r)
    if (counts[r] > regions_[r].capacity) {
      // Half as much again, so a crowd that keeps growing moves the regions a few times, not every frame.
      regions_[r].capacity = roundUp(counts[r] + counts[r] / 2, 16);
      grown = true;
    }
  if (!grown) return false;
  std::size_t end = 0;
  for (Region& region : regions_) {
    region.offset = end;
    end = roundUp(end + region.capacity * region.stride, kAlignment);
  }
  bytes_.resize(end);
  return true;
}

}  // namespace engine
