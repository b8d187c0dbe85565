#pragma once
// The preference-store keys that persistent values registered in one run, one list per value
// type, duplicates included and never shortened (the cleaner deletes every key ever listed).
// Besides the lists it counts the values that hold each key now, so that only a key taken
// while another live value of the same type still holds it is a duplicate: a scene that makes
// its value again on every load gives the key back with the scene it leaves.
#include <map>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace services {

class RegisteredKeys {
public:
  // Lists `key` for `type` and counts one more holder; true if a live holder had it already.
  bool take(std::type_index type, const std::string& key);
  // One holder of `key` for `type` is gone; the key stays listed.
  void giveBack(std::type_index type, const std::string& key);
  // Every key listed for `type`, in the order taken.
  const std::vector<std::string>& list(std::type_index type);

private:
  std::map<std::type_index, std::vector<std::string>> lists_;
  std::map<std::pair<std::type_index, std::string>, int> holders_;
};

}  // namespace services
