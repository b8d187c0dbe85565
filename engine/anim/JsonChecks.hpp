#pragma once
// Strict reading of controller and clip files: each check throws DataError("WHERE: what").
// Single values go through the same readers as scene files (engine/assets/JsonValues).
#include "engine/assets/JsonValues.hpp"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <stdexcept>
#include <string>

namespace engine {

struct DataError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& where, const std::string& what);
// Any key of `object` not in `allowed` is an error (a typo must not be skipped silently).
void onlyKeys(const nlohmann::json& object, std::initializer_list<const char*> allowed, const std::string& where);

inline float finiteNumber(const nlohmann::json& v, const std::string& where) { return readAt<DataError>(v, where, readFloat); }

}  // namespace engine
