/*
 * Adds this folder's component types to the global registry, one `add` call for each. A new
 * component type here needs both its include and its own `add` line before a data file can name
 * it; nothing is picked up by itself.
 */
#include "services/Registration.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "services/AccountCorner.hpp"
#include "services/AccountCornerSpot.hpp"
#include "services/AdjustEventTracker.hpp"
#include "services/AdjustRevenueTracker.hpp"
#include "services/AdjustSDKManager.hpp"
#include "services/AnalyticsControllerOriginal.hpp"
#include "services/FacebookAnalyticsManager.hpp"
#include "services/FacebookManager.hpp"

void registerServiceComponents() {
  auto& registry = engine::ComponentRegistry::global();
  registry.add<AnalyticsControllerOriginal>();
  registry.add<com::quorvale::SDK::FacebookAnalyticsManager>();
  registry.add<AdjustSDKManager>();
  registry.add<AdjustEventTracker>();
  registry.add<AdjustRevenueTracker>();
  registry.add<com::quorvale::SDK::FacebookManager>();
  registry.add<AccountCorner>();
  registry.add<AccountCornerSpot>();
}
