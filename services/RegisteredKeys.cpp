#include "services/RegisteredKeys.hpp"

namespace services {

bool RegisteredKeys::take(std::type_index type, const std::string& key) {
  lists_[type].push_back(key);
  return holders_[{type, key}]++ > 0;
}

void RegisteredKeys::giveBack(std::type_index type, const std::string& key) {
  const auto it = holders_.find({type, key});
  if (it != holders_.end() && --it->second == 0) holders_.erase(it);
}

const std::vector<std::string>& RegisteredKeys::list(std::type_index type) { return lists_[type]; }

}  // namespace services
