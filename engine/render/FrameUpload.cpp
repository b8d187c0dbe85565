#include "engine/render/FrameUpload.hpp"

#include <algorithm>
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
  for (std::size_t r = 0; r < regions_.size(); ++r) {
    Region& region = regions_[r];
    // A little room over the count, so a crowd that keeps growing moves its region a few times,
    // not every frame; a region left far roomier than it needs gives the room back in place.
    const std::size_t roomy = roundUp(counts[r] + counts[r] / 4, 16);
    if (counts[r] > region.capacity) {
      region.capacity = roomy;
      moved_.push_back(r);
    } else if (region.capacity > 2 * counts[r] + 64) {
      region.capacity = roomy;
    }
  }
  const auto room = [this](std::size_t r) { return roundUp(regions_[r].capacity * regions_[r].stride, kAlignment); };
  std::size_t held = 0;
  for (std::size_t r = 0; r < regions_.size(); ++r) held += room(r);
  std::size_t grown = bytes_.size();
  for (std::size_t r : moved_) grown += room(r);
  std::size_t end = bytes_.size();  // the regions that moved go after the others
  if (grown > held + held / 2) {
    // The rooms left behind are worth half of what is held: everything is packed afresh.
    // The largest goes last: a frame uploads up to its last element in use, so the room at the
    // end of the last region costs nothing.
    moved_.clear();
    for (std::size_t r = 0; r < regions_.size(); ++r)
      if (regions_[r].capacity > 0) moved_.push_back(r);
    std::stable_sort(moved_.begin(), moved_.end(), [this](std::size_t a, std::size_t b) {
      return regions_[a].capacity * regions_[a].stride < regions_[b].capacity * regions_[b].stride;
    });
    end = 0;
  }
  for (std::size_t r : moved_) {
    regions_[r].offset = end;
    end += room(r);
  }
  bytes_.resize(end);
  return moved_;
}

std::size_t FrameUpload::usedBytes(std::span<const std::size_t> counts) const {
  std::size_t end = 0;
  for (std::size_t r = 0; r < regions_.size(); ++r)
    if (counts[r] > 0) end = std::max(end, regions_[r].offset + counts[r] * regions_[r].stride);
  return end;
}

}  // namespace engine
