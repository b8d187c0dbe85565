#pragma once
// One event for the attribution service: made from its event token, then filled in.
#include <map>
#include <optional>
#include <string>

namespace platform::attribution {

struct Revenue {
  double amount = 0;
  std::string currency;
};

class AttributionEvent {
public:
  explicit AttributionEvent(std::string eventToken) : token_(std::move(eventToken)) {}

  void setRevenue(double amount, std::string currency) { revenue_ = Revenue{amount, std::move(currency)}; }
  // Lets the service drop a repeated purchase.
  void setTransactionId(std::string id) { transactionId_ = std::move(id); }
  // A key given twice keeps its last value.
  void addCallbackParameter(std::string key, std::string value) { callbackParameters_[std::move(key)] = std::move(value); }
  void addPartnerParameter(std::string key, std::string value) { partnerParameters_[std::move(key)] = std::move(value); }

  const std::string& token() const { return token_; }
  const std::optional<Revenue>& revenue() const { return revenue_; }
  const std::optional<std::string>& transactionId() const { return transactionId_; }
  const std::map<std::string, std::string>& callbackParameters() const { return callbackParameters_; }
  const std::map<std::string, std::string>& partnerParameters() const { return partnerParameters_; }

private:
  std::string token_;
  std::optional<Revenue> revenue_;
  std::optional<std::string> transactionId_;
  std::map<std::string, std::string> callbackParameters_;
  std::map<std::string, std::string> partnerParameters_;
};

}  // namespace platform::attribution
