/*
 * Searches before appending, so a key's first take returns false and later ones true; an unknown
 * type gets an empty list.
 */
#include "services/RegisteredKeys.hpp"

#include <algorithm>

namespace services {

bool RegisteredKeys::take(std::type_index type, const std::string& key) {
  auto& keys = lists_[type];
  const bool listed = std::find(keys.begin(), keys.end(), key) != keys.end();
  keys.push_back(key);
  return listed;
}

const std::vector<std::string>& RegisteredKeys::list(std::type_index type) { return lists_[type]; }

}  // namespace services
