/*
 * Builds the DataError messages for controller and clip files and rejects keys outside an allowed
 * list.
 */
#include "engine/anim/JsonChecks.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

void fail(const std::string& where, const std::string& what) { throw DataError(fmt::format("{}: {}", where, what)); }

void onlyKeys(const nlohmann::json& object, std::initializer_list<const char*> allowed, const std::string& where) {
  for (auto& item : object.items()) {
    const std::string& key = item.key();
    // key is a std::string, so == compares the characters, not the pointers.
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
      fail(where.empty() ? key : where + "." + key, "unknown key");
  }
}

}  // namespace engine
