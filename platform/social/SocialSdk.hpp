#pragma once
// The social network SDK as the game uses it. Every callback runs later, on the game thread
// between frames, and exactly once per request, unless stated otherwise.
#include "platform/social/SocialTypes.hpp"

#include <functional>
#include <string>
#include <vector>

namespace platform::social {

class SocialSdk {
public:
  virtual ~SocialSdk() = default;

  virtual bool isInitialized() const = 0;
  // onInitialized runs once initialisation has finished or failed (then isInitialized() is
  // false); onGameShown is told when the SDK's own screens hide (false) or show (true) the game.
  virtual void initialize(std::function<void()> onInitialized, std::function<void(bool)> onGameShown) = 0;
  virtual void activateApp() = 0;

  virtual bool isLoggedIn() const = 0;
  // The callback runs when the login flow ends, however it ends; isLoggedIn() tells the outcome.
  virtual void logInWithReadPermissions(std::vector<std::string> permissions,
                                        std::function<void(const LoginResult&)> callback) = 0;
  virtual std::optional<AccessToken> currentAccessToken() const = 0;

  virtual void graphGet(std::string path, std::function<void(const GraphResult&)> callback) = 0;
  // A content URL that is not absolute shares nothing, and no callback follows.
  virtual void shareLink(ShareContent content, std::function<void(const ShareResult&)> callback) = 0;

  // Always returns at once; sending is the SDK's business.
  virtual void logAppEvent(const AppEvent& event) = 0;
};

}  // namespace platform::social
