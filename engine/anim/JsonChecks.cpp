#include "engine/anim/JsonChecks.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

void fail(const std::string& where, const std::string& what) { throw DataError(fmt::format("{}: {}", where, what)); }

void onlyKeys(const nlohmann::json& object, std::initializer_list<const char*> allowed, const std::string& where) {
  for (auto& item : object.items()) {
    const std::string& key = item.key();
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
      fail(where.empty() ? key : where + "." + key, "unknown key");
  }
}

float finiteNumber(const nlohmann::json& v, const std::string& where) {
  if (!v.is_number() || !std::isfinite(v.get<double>())) fail(where, "expected a number");
  return v.get<float>();
}

}  // namespace engine
