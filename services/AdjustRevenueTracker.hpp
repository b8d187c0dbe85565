#pragma once
// One entry of the attribution manager's pre-configured revenue table, on a child object of
// the manager like the plain event entries.
#include "engine/core/Component.hpp"
#include "services/TransactionIdSource.hpp"

#include <optional>
#include <string>

class AdjustRevenueTracker : public engine::Component {
  SWARM_COMPONENT(AdjustRevenueTracker)

  // The callback that yields the entry's transaction id: a method of a target object.
  struct TransactionId {
    engine::Ref<TransactionIdSource> target;
    std::string method;

    // The target's answer; nullopt (no id) without a target or a method name.
    std::optional<std::string> Invoke() const;
  };

  std::string uniqueIdentifier;
  std::string eventTokenForAndroid = "{EventToken = Android}";
  std::string currency = "USA";
  double purchaseValue = 1.0;
  TransactionId GetTransactionId;

  void fields(engine::FieldVisitor& v) override;
};
