/*
 * Each request is recorded at once and queued as a closure in pending_; no result callback runs
 * until the test calls deliver or deliverAll. The closures read the scripted answers when they
 * run, so a test may still change the script between a request and its delivery. The login token,
 * too, changes only at delivery or through preset.
 */
#include "tests/support/RecordingSocialSdk.hpp"

#include <utility>

namespace test {

using namespace platform::social;

void RecordingSocialSdk::deliverAll() {
  // Results may start further requests; those are delivered too.
  while (!pending_.empty()) deliver(0);
}

void RecordingSocialSdk::deliver(std::size_t index) {
  // Taken out of the queue before it runs, because the callback may queue a new request and so
  // reallocate pending_. An index out of range throws from at().
  auto fn = std::move(pending_.at(index));
  pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(index));
  fn();
}

void RecordingSocialSdk::preset(bool initialized, std::optional<AccessToken> token) {
  initialized_ = initialized;
  token_ = std::move(token);
}

void RecordingSocialSdk::initialize(std::function<void()> onInitialized, std::function<void(bool)>) {
  ++initializeCalls;
  pending_.push_back([this, onInitialized = std::move(onInitialized)] {
    // The callback runs even when initSucceeds is false; the caller has to ask isInitialized().
    initialized_ = initSucceeds;
    if (onInitialized) onInitialized();
  });
}

void RecordingSocialSdk::logInWithReadPermissions(std::vector<std::string> permissions,
                                                  std::function<void(const LoginResult&)> callback) {
  logins.push_back(permissions);
  pending_.push_back([this, callback = std::move(callback)] {
    LoginResult result;
    // Without a scripted answer the login counts as cancelled, and a token from earlier stays.
    if (loginAnswer)
      token_ = loginAnswer;
    else
      result.cancelled = true;
    if (callback) callback(result);
  });
}

void RecordingSocialSdk::graphGet(std::string path, std::function<void(const GraphResult&)> callback) {
  graphRequests.push_back(path);
  pending_.push_back([this, path = std::move(path), callback = std::move(callback)] {
    auto found = graphAnswers.find(path);
    GraphResult result = found != graphAnswers.end() ? found->second : GraphResult{"no scripted answer for " + path};
    if (callback) callback(result);
  });
}

void RecordingSocialSdk::shareLink(ShareContent content, std::function<void(const ShareResult&)> callback) {
  shares.push_back(content);
  pending_.push_back([this, callback = std::move(callback)] {
    if (callback) callback(shareAnswer);
  });
}

}  // namespace test
