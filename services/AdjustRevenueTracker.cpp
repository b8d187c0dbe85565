/*
 * Visits the revenue entry's fields, with the two halves of the id callback as separate flat
 * fields, and asks the target for the id on demand.
 */
#include "services/AdjustRevenueTracker.hpp"

#include "engine/core/GameObject.hpp"
#include "platform/log/Log.hpp"

std::optional<std::string> AdjustRevenueTracker::TransactionId::Invoke() const {
  if (method.empty()) return std::nullopt;
  TransactionIdSource* source = target.live();
  if (!source) return std::nullopt;
  auto id = source->transactionId(method);
  // A target that lacks the named method also yields nullopt; the warning tells this case from a
  // callback left unset.
  if (!id) platform::log::warning("{}: no transaction id method \"{}\"", source->gameObject().path(), method);
  return id;
}

void AdjustRevenueTracker::fields(engine::FieldVisitor& v) {
  v.field("uniqueIdentifier", uniqueIdentifier);
  v.field("eventTokenForAndroid", eventTokenForAndroid);
  v.field("currency", currency);
  v.field("purchaseValue", purchaseValue);
  v.field("transactionIdTarget", GetTransactionId.target);
  v.field("transactionIdMethod", GetTransactionId.method);
}
