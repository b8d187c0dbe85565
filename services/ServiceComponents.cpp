/*
 * Adds two analytics component types to the global registry, held by reference so that no copy is
 * filled instead.
 */
#include "services/ServiceComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "services/AnalyticsControllerOriginal.hpp"
#include "services/FacebookAnalyticsManager.hpp"

void registerServiceComponents() {
  auto& registry = engine::ComponentRegistry::global();
  registry.add<AnalyticsControllerOriginal>();
  registry.add<com::quorvale::SDK::FacebookAnalyticsManager>();
}
