#pragma once
// A behaviour that answers transaction ids by method name, for the revenue table's
// GetTransactionId callbacks configured on scene objects (a purchase ledger, say).
#include "engine/core/Behaviour.hpp"

#include <optional>
#include <string>
#include <string_view>

class TransactionIdSource : public engine::Behaviour {
public:
  static constexpr std::string_view kTypeName = "TransactionIdSource";

  // The id the method `method` yields; nullopt when there is no such method.
  virtual std::optional<std::string> transactionId(std::string_view method) = 0;
};
