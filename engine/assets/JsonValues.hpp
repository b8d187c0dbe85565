#pragma once
// One reading of a value in a data file, the same for scenes, prefabs, controllers, clips and
// the physics settings. Each reader throws BadValue ("expected ..., got ...") and leaves saying
// where to its caller, which knows the file and the object path.
#include "engine/core/Color.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace engine {

struct BadValue : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool readBool(const nlohmann::json& v);
int readInt(const nlohmann::json& v);        // a whole number within 32 bits; 2.0 counts as 2
float readFloat(const nlohmann::json& v);    // finite and within a 32-bit float's range
double readDouble(const nlohmann::json& v);  // finite
std::string readString(const nlohmann::json& v);
glm::vec2 readVec2(const nlohmann::json& v);  // [x, y]
glm::vec3 readVec3(const nlohmann::json& v);  // [x, y, z]
Color readColor(const nlohmann::json& v);     // "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a]

// `read(v)` with one of the readers above; a bad value is thrown as Error("WHERE: what").
template <class Error, class Read>
auto readAt(const nlohmann::json& v, const std::string& where, Read read) -> decltype(read(v)) {
  try {
    return read(v);
  } catch (const BadValue& e) {
    throw Error(where + ": " + e.what());
  }
}

// The value as it stands in the file, cut short for an error line.
std::string describe(const nlohmann::json& v);
[[noreturn]] void expected(const char* what, const nlohmann::json& v);

}  // namespace engine
