#pragma once
// The preference-store keys that persistent values registered in one run, one list per value
// type, duplicates included and never shortened: the cleaner deletes every key ever listed, and
// a key listed before is a duplicate even when the value that first took it is gone (a screen
// that makes its value again on every load warns from the second load on).
#include <map>
#include <string>
#include <typeindex>
#include <vector>

namespace services {

class RegisteredKeys {
public:
  // Lists `key` for `type`; true if it was listed already.
  bool take(std::type_index type, const std::string& key);
  // Every key listed for `type`, in the order taken.
  const std::vector<std::string>& list(std::type_index type);

private:
  std::map<std::type_index, std::vector<std::string>> lists_;
};

}  // namespace services
