#pragma once
// The 32 object layers by name and which pairs of them may touch. Pairs that may not are kept
// out of the broadphase altogether.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class CollisionLayers {
public:
  static constexpr int kCount = 32;

  CollisionLayers();  // layer 0 is "Default"; every pair collides

  bool collides(int a, int b) const;
  void setCollides(int a, int b, bool on);
  std::uint32_t mask(int layer) const { return valid(layer) ? rows_[layer] : 0u; }

  const std::string& name(int layer) const;
  int find(std::string_view name) const;  // -1 when no layer has that name
  void setName(int layer, std::string name);
  // find for the scene loader ("layer": "Crowd"), nothing for an unknown name; it reads this
  // object, which must outlive it.
  std::function<std::optional<int>(const std::string&)> byName() const;

  // {"layers": {"Default": 0, "Crowd": 8}, "ignore": [["Crowd", "Crowd"]]}: every pair collides
  // unless listed under "ignore"; "*" there stands for every layer. On bad data logs one line
  // naming the file and the field, leaves this unchanged and returns false.
  bool load(const std::string& path);
  bool parse(std::string_view text, std::string_view source);

  static bool valid(int layer) { return layer >= 0 && layer < kCount; }

private:
  struct Span {
    int first, last;
  };
  std::optional<Span> span(std::string_view name) const;  // a layer by name, or "*" for all

  std::array<std::string, kCount> names_;
  std::array<std::uint32_t, kCount> rows_;
};

}  // namespace engine
