#pragma once
// The bytes a frame streams to the GPU, all in one buffer: each kind of per-frame data (a mesh's
// instances in one pass, the UI's vertices) in a region of its own. A region keeps its offset
// from frame to frame, so the vertex arrays that read it stay pointed where they were and the
// whole frame goes up in one upload. A region that outgrows its room moves alone, to the end,
// and the caller points its vertex arrays again; when the rooms left behind add up to as much
// as the regions hold, they are all packed afresh and all move.
#include <cstddef>
#include <cstring>
#include <span>
#include <vector>

namespace engine {

class FrameUpload {
public:
  explicit FrameUpload(std::vector<std::size_t> strides);  // bytes per element of each region

  // Room for this frame's element count in each region; returns the regions that moved, whose
  // bytes are to be written again. The others keep their offsets and their bytes.
  std::span<const std::size_t> fit(std::span<const std::size_t> counts);
  std::size_t offset(std::size_t region) const { return regions_[region].offset; }  // in bytes
  std::size_t capacity(std::size_t region) const { return regions_[region].capacity; }  // in elements
  std::size_t regionCount() const { return regions_.size(); }

  // Puts `item` at `index` of `region`, below its capacity.
  template <class T>
  void put(std::size_t region, std::size_t index, const T& item) {
    std::memcpy(bytes_.data() + regions_[region].offset + index * sizeof(T), &item, sizeof(T));
  }
  // Puts `items` at the start of `region`, within its capacity.
  template <class T>
  void write(std::size_t region, const std::vector<T>& items) {
    if (!items.empty()) std::memcpy(bytes_.data() + regions_[region].offset, items.data(), items.size() * sizeof(T));
  }
  std::span<const std::byte> bytes() const { return bytes_; }  // every region, room included

private:
  struct Region {
    std::size_t stride, offset = 0, capacity = 0;
  };
  std::vector<Region> regions_;
  std::vector<std::size_t> moved_;
  std::vector<std::byte> bytes_;
};

}  // namespace engine
