#pragma once
// A social SDK for game tests: answers as scripted, records every call, and holds each result
// back until the test delivers it (all in order, or one chosen result to test any order).
#include "platform/social/SocialSdk.hpp"

#include <functional>
#include <map>
#include <vector>

namespace test {

class RecordingSocialSdk final : public platform::social::SocialSdk {
public:
  // The script.
  bool initSucceeds = true;
  std::optional<platform::social::AccessToken> loginAnswer;  // nullopt: the login ends without a user
  std::map<std::string, platform::social::GraphResult> graphAnswers;  // other paths answer an error
  platform::social::ShareResult shareAnswer;

  // The record.
  int initializeCalls = 0;
  int activations = 0;
  std::vector<std::vector<std::string>> logins;
  std::vector<std::string> graphRequests;
  std::vector<platform::social::ShareContent> shares;
  std::vector<platform::social::AppEvent> appEvents;

  // Results not yet delivered.
  std::size_t pending() const { return pending_.size(); }
  void deliverAll();
  void deliver(std::size_t index);  // one result out of order

  // Already initialised / logged in before the game starts (a login kept from an earlier run).
  void preset(bool initialized, std::optional<platform::social::AccessToken> token);

  bool isInitialized() const override { return initialized_; }
  void initialize(std::function<void()> onInitialized, std::function<void(bool)> onGameShown) override;
  void activateApp() override { ++activations; }
  bool isLoggedIn() const override { return token_.has_value(); }
  void logInWithReadPermissions(std::vector<std::string> permissions,
                                std::function<void(const platform::social::LoginResult&)> callback) override;
  std::optional<platform::social::AccessToken> currentAccessToken() const override { return token_; }
  void graphGet(std::string path, std::function<void(const platform::social::GraphResult&)> callback) override;
  void shareLink(platform::social::ShareContent content,
                 std::function<void(const platform::social::ShareResult&)> callback) override;
  void logAppEvent(const platform::social::AppEvent& event) override { appEvents.push_back(event); }

private:
  bool initialized_ = false;
  std::optional<platform::social::AccessToken> token_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace test
