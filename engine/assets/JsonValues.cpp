/*
 * Converts single JSON values to C++ types and refuses what does not fit instead of rounding or
 * clamping it. Each reader checks first and converts afterwards, and it reports failures through
 * expected, which never returns, so the code after a check can rely on it. The vector and colour
 * readers build on the same float range rule.
 */
#include "engine/assets/JsonValues.hpp"

#include "platform/files/JsonFile.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

using nlohmann::json;

namespace {

// The type test must come first, since get<double> throws nlohmann's own exception on a string.
// The limit matters for values such as 1e39, which a double holds but a float does not.
bool fitsFloat(const json& n) {
  return n.is_number() && std::isfinite(n.get<double>()) && std::fabs(n.get<double>()) <= std::numeric_limits<float>::max();
}

}  // namespace

std::string describe(const json& v) { return platform::files::jsonExcerpt(v); }

void expected(const char* what, const json& v) { throw BadValue(std::string("expected ") + what + ", got " + describe(v)); }

bool readBool(const json& v) {
  if (!v.is_boolean()) expected("true or false", v);
  return v.get<bool>();
}

int readInt(const json& v) {
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // 2.0 passes and 2.5 does not. NaN fails here as well, because it differs from itself.
    if (d != std::floor(d)) expected("a whole number", v);
  } else if (!v.is_number()) {
    expected("a whole number", v);
  }
  // Checked before the cast, since converting a double outside int's range is undefined.
  // 3000000000 is compared as an unsigned integer; negative and floating values are compared as
  // doubles, which hold both limits exactly.
  if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                             : v.get<double>() < std::numeric_limits<int>::min() || v.get<double>() > std::numeric_limits<int>::max())
    expected("a 32-bit whole number", v);
  return static_cast<int>(v.get<double>());
}

double readDouble(const json& v) {
  if (!v.is_number()) expected("a number", v);
  const double d = v.get<double>();
  if (!std::isfinite(d)) expected("a finite number", v);
  return d;
}

float readFloat(const json& v) {
  if (!v.is_number()) expected("a number", v);
  const double d = v.get<double>();
  if (!fitsFloat(v)) expected("a finite 32-bit number", v);
  return static_cast<float>(d);
}

std::string readString(const json& v) {
  if (!v.is_string()) expected("a string", v);
  return v.get<std::string>();
}

namespace {

// A bad element is reported with the whole vector, which is what the designer wrote.
template <std::size_t N>
std::array<float, N> floats(const json& v, const char* shape) {
  if (!v.is_array() || v.size() != N || !std::all_of(v.begin(), v.end(), fitsFloat)) expected(shape, v);
  std::array<float, N> out;
  for (std::size_t i = 0; i < N; ++i) out[i] = v[i].get<float>();
  return out;
}

}  // namespace

glm::vec2 readVec2(const json& v) {
  const auto a = floats<2>(v, "[x, y] of finite 32-bit numbers");
  return {a[0], a[1]};
}

glm::vec3 readVec3(const json& v) {
  const auto a = floats<3>(v, "[x, y, z] of finite 32-bit numbers");
  return {a[0], a[1], a[2]};
}

Color readColor(const json& v) {
  constexpr const char* shape = "a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]";
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    // The digit check also keeps out signs and spaces, which std::stoi would accept.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      // "#ff8000" gives 255/255 = 1, 128/255 = about 0.5 and 0, with alpha 1 because no fourth
      // pair follows.
      auto byte = [&](std::size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
      return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    }
    expected(shape, v);
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) expected(shape, v);
  // List components are taken as they stand, neither divided by 255 nor limited to 0..1.
  return {readFloat(v[0]), readFloat(v[1]), readFloat(v[2]), v.size() == 4 ? readFloat(v[3]) : 1.0f};
}

}  // namespace engine
