#pragma once
// The social SDK without a network. Initialising succeeds; app events, the app's activation
// and shared links go to the outbox; logging in works only with a sandbox profile, and the
// graph answers the game's three requests from that profile:
//   "/me?fields=name", "/me?fields=email", "me/picture?type=square&height=128&width=128"
// (the leading slash is optional, as on the real graph). Anything else is answered with an
// error. A login is kept for the next runs in `keptLoginFile` (see KeptLogin), as a real SDK
// keeps its session; without that file it lasts for the run.
#include "platform/outbox/Outbox.hpp"
#include "platform/social/SandboxProfile.hpp"
#include "platform/social/SocialSdk.hpp"

#include <filesystem>
#include <optional>

namespace platform::social {

class OfflineSocialSdk final : public SocialSdk {
public:
  // `profileFile` is the --social-profile value; a bad file is reported once, here, and
  // login then fails with that reason. Without one, a kept login brings back the profile it
  // came from. A kept login whose profile is gone or now names another user is not restored.
  // The SDK must outlive the results it has posted.
  OfflineSocialSdk(outbox::Outbox& outbox, Post post, std::optional<std::filesystem::path> profileFile,
                   std::optional<std::filesystem::path> keptLoginFile = std::nullopt);

  bool isInitialized() const override { return initialized_; }
  void initialize(std::function<void()> onInitialized, std::function<void(bool)> onGameShown) override;
  void activateApp() override;

  bool isLoggedIn() const override { return token_.has_value(); }
  void logInWithReadPermissions(std::vector<std::string> permissions,
                                std::function<void(const LoginResult&)> callback) override;
  std::optional<AccessToken> currentAccessToken() const override { return token_; }

  void graphGet(std::string path, std::function<void(const GraphResult&)> callback) override;
  void shareLink(ShareContent content, std::function<void(const ShareResult&)> callback) override;

  void logAppEvent(const AppEvent& event) override;

private:
  GraphResult answer(std::string_view asked) const;
  void keep(const AccessToken& token) const;

  outbox::Outbox& outbox_;
  Post post_;
  std::optional<std::filesystem::path> keptLoginFile_;
  std::filesystem::path profileFile_;
  std::optional<SandboxProfile> profile_;
  std::string noProfileReason_;
  bool initialized_ = false;
  std::optional<AccessToken> token_;
};

}  // namespace platform::social
