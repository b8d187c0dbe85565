/*
 * Keeps one list of enabled markers for all worlds, joined in onEnable() and left in onDisable(),
 * and searches it for an active one in the world asked about.
 */
#include "services/AccountCornerSpot.hpp"

#include "engine/core/Ref.hpp"

#include <algorithm>
#include <vector>

namespace {

std::vector<engine::Ref<AccountCornerSpot>>& shown() {
  static std::vector<engine::Ref<AccountCornerSpot>> list;
  return list;
}

}  // namespace

void AccountCornerSpot::onEnable() { shown().emplace_back(*this); }

void AccountCornerSpot::onDisable() {
  auto& list = shown();
  list.erase(std::remove(list.begin(), list.end(), engine::Ref<AccountCornerSpot>(*this)), list.end());
}

bool AccountCornerSpot::anyShownIn(const engine::World& world) {
  auto& list = shown();
  // Dead references go first, because the search below dereferences each entry.
  std::erase_if(list, [](const engine::Ref<AccountCornerSpot>& s) { return !s; });
  return std::any_of(list.begin(), list.end(), [&](const engine::Ref<AccountCornerSpot>& s) {
    return &s->world() == &world && s->isActiveAndEnabled();
  });
}
