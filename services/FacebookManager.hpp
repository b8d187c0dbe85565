#pragma once
// The player's social network account: initialises the SDK and reports the app's activation,
// logs the player in, fetches their name, e-mail address and profile picture, keeps them on
// the device (preference strings and a PNG in the data folder), shows them on optional labels
// and an image, and shares the app's link. One manager lives across scene loads.
//
// An SDK answer that arrives after its manager was destroyed does nothing.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "platform/social/SocialTypes.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace com::quorvale::SDK {

class FacebookManager : public engine::Behaviour {
  SWARM_COMPONENT(FacebookManager)

  static inline engine::Ref<FacebookManager> Instance;

  engine::Ref<engine::Image> userProfilePicture;
  engine::Ref<engine::Label> userID;
  engine::Ref<engine::Label> userName;
  engine::Ref<engine::Label> userEmail;
  engine::Ref<engine::Label> userPermission;
  engine::Ref<engine::Label> errorDisplay;  // status and error messages
  engine::Event OnFacebookLoggedInSuccessful;
  engine::Event OnFacebookLoggedInFailed;
  std::string appURL_Android;
  engine::Event OnFacebookShare;

  void fields(engine::FieldVisitor& v) override;
  void methods(engine::MethodVisitor& v) override;
  void awake() override;

  void LogInFacebook();
  void ShareOnFacebook();
  bool IsFacebookLoggedIn() const;
  // The stored values; empty before any login stored them.
  std::string GetUserAccessToken() const;  // the user id, never the token text
  std::string GetUserName() const;
  std::string GetUsereEmail() const;
  // The stored picture, or null when there is none (or it no longer decodes).
  std::shared_ptr<const engine::Sprite> GetUserProfilePicture() const;

  // Answers from the SDK.
  void InitCallback();
  void AuthCallback(const platform::social::LoginResult& result);
  void StoreUserName(const platform::social::GraphResult& result);
  void StoreUserEmail(const platform::social::GraphResult& result);
  void StoreUserProfilePicture(const platform::social::GraphResult& result);
  void OnShareCallback(const platform::social::ShareResult& result);
  void OnGameShown(bool isGameShown);  // the SDK's screens covering the game change nothing here

private:
  // Hands the SDK a member callback that does nothing once this manager is gone.
  template <class... Args>
  std::function<void(Args...)> answer(void (FacebookManager::*handler)(Args...));
  void request(const char* path, void (FacebookManager::*handler)(const platform::social::GraphResult&));
  void storeText(const platform::social::GraphResult& result, const std::string& entry, const std::string& key,
                 engine::Ref<engine::Label>& label, const std::string& logFailure, const std::string& shownFailure);
  // An info line, mirrored on errorDisplay.
  void report(const std::string& logged, const std::string& shown);
  void report(const std::string& message) { report(message, message); }
  // False with the reason in `error`; an earlier file is then left as it was.
  bool writePicture(const platform::files::Texture& picture, std::string& error);

  std::string appURL;
  std::string FACEBOOK_USER_ACCESS_TOKEN = "FACEBOOK_USER_ACCESS_TOKEN";
  std::string FACEBOOK_USER_NAME = "FACEBOOK_USER_NAME";
  std::string FACEBOOK_USER_EMAIL = "FACEBOOK_USER_EMAIL";
  std::vector<std::string> perms{"public_profile", "email", "user_friends"};
  std::string userFacebookProfilePicture = "userFacebookProfilePicture.png";
  std::string userFacebookInfoFolderName = "userFacebookInfoFolder";
  std::string userFacebookInfoFolder;
};

}  // namespace com::quorvale::SDK
