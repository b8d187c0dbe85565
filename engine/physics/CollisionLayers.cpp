/*
 * Keeps a bit matrix of which layers may touch, one 32-bit row per layer, beside a table of layer
 * names. Settings arrive as JSON: load reads the bytes, and parse checks them while filling a
 * separate object that replaces this one only after the last check has passed. Pairs are changed
 * through setCollides, which writes both rows, so a layer's row can serve directly as its mask.
 */
#include "engine/physics/CollisionLayers.hpp"

#include "engine/assets/JsonValues.hpp"
#include "platform/files/JsonFile.hpp"
#include "platform/files/WholeFile.hpp"
#include "platform/log/Log.hpp"

#include <nlohmann/json.hpp>


namespace engine {

CollisionLayers::CollisionLayers() {
  names_[0] = "Default";
  rows_.fill(~0u);
}

bool CollisionLayers::collides(int a, int b) const { return valid(a) && valid(b) && (rows_[a] >> b & 1u); }

void CollisionLayers::setCollides(int a, int b, bool on) {
  if (!valid(a) || !valid(b)) return;
  if (on) {
    // Bit b of row a and bit a of row b change together, so collides gives the same answer for
    // either argument order. Layers 0 and 8 set bit 8 in row 0 and bit 0 in row 8.
    rows_[a] |= 1u << b;
    rows_[b] |= 1u << a;
  } else {
    rows_[a] &= ~(1u << b);
    rows_[b] &= ~(1u << a);
  }
}

const std::string& CollisionLayers::name(int layer) const {
  // Static, so the reference handed out for an invalid layer outlives the call.
  static const std::string none;
  return valid(layer) ? names_[layer] : none;
}

int CollisionLayers::find(std::string_view name) const {
  // Unnamed layers hold an empty string, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

std::function<std::optional<int>(const std::string&)> CollisionLayers::byName() const {
  return [this](const std::string& name) -> std::optional<int> {
    const int index = find(name);
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
  };
}

void CollisionLayers::setName(int layer, std::string name) {
  if (valid(layer)) names_[layer] = std::move(name);
}

// "*" stands for every layer: a layer that ignores "*" meets nothing, and its objects stay out of
// the broadphase altogether.
std::optional<CollisionLayers::Span> CollisionLayers::span(std::string_view name) const {
  if (name == "*") return Span{0, kCount - 1};
  const int i = find(name);
  if (i < 0) return std::nullopt;
  return Span{i, i};
}

bool CollisionLayers::load(const std::string& path) {
  std::string error;
  auto bytes = platform::files::readFile(path, error);
  if (!bytes) {
    platform::log::error("{}: cannot read the physics settings ({})", path, error);
    return false;
  }
  return parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), path);
}

bool CollisionLayers::parse(std::string_view text, std::string_view source) {
  using nlohmann::json;
  auto fail = [&](std::string_view field, std::string_view why) {
    platform::log::error("{}: {}: {}", source, field, why);
    return false;
  };
  std::string error;
  auto parsed = platform::files::parseJson(text, error);
  if (!parsed) return fail("(file)", error);
  const json& doc = *parsed;
  if (!doc.is_object()) return fail("(file)", "not a JSON object");

  CollisionLayers next;
  // The constructor has already named layer 0; left in place, that name would make the duplicate
  // index check reject a file that assigns index 0 itself.
  next.names_[0].clear();
  for (auto& [key, value] : doc.items())
    if (key != "layers" && key != "ignore") return fail(key, "unknown field");

  if (doc.contains("layers")) {
    const json& layers = doc["layers"];
    if (!layers.is_object()) return fail("layers", "expected an object of name: index");
    for (auto& [name, index] : layers.items()) {
      const std::string field = "layers." + name;
      if (name.empty()) return fail("layers", "a layer name is empty");
      int i;
      try {
        i = readInt(index);
      } catch (const BadValue& e) {
        return fail(field, e.what());
      }
      if (!valid(i)) return fail(field, "expected an index from 0 to 31");
      if (!next.names_[i].empty()) return fail(field, "index " + std::to_string(i) + " is already \"" + next.names_[i] + "\"");
      next.names_[i] = name;
    }
  }
  // Runs after the file's names are in, so they win: {"Crowd": 8} still gets "Default" at 0, while
  // {"Ground": 0} or {"Default": 3} leaves layer 0 as the file had it.
  if (next.find("Default") < 0 && next.names_[0].empty()) next.names_[0] = "Default";

  if (doc.contains("ignore")) {
    const json& ignore = doc["ignore"];
    if (!ignore.is_array()) return fail("ignore", "expected a list of layer name pairs");
    for (std::size_t k = 0; k < ignore.size(); ++k) {
      const std::string field = "ignore[" + std::to_string(k) + "]";
      const json& pair = ignore[k];
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
        return fail(field, "expected two layer names");
      const auto a = next.span(pair[0].get_ref<const std::string&>());
      const auto b = next.span(pair[1].get_ref<const std::string&>());
      if (!a) return fail(field, "unknown layer \"" + pair[0].get<std::string>() + "\"");
      if (!b) return fail(field, "unknown layer \"" + pair[1].get<std::string>() + "\"");
      // A plain name spans one layer and "*" spans 0 to 31. With Crowd at 8, ["Crowd", "*"] clears
      // all of row 8 and bit 8 of every other row, so mask(8) becomes 0.
      for (int i = a->first; i <= a->last; ++i)
        for (int k = b->first; k <= b->last; ++k) next.setCollides(i, k, false);
    }
  }
  // A file without its layers would leave every pair colliding (the crowd with itself).
  if (!doc.contains("layers") || doc["layers"].empty()) return fail("layers", "missing: the file must name its layers");
  *this = std::move(next);
  return true;
}

}  // namespace engine
