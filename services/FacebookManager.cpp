/*
 * Runs the account flow as a chain of SDK callbacks. awake() initialises the SDK and
 * InitCallback() refreshes the name and picture of a kept login; LogInFacebook() leads to
 * AuthCallback(), which stores the user id and then requests the name, e-mail address and picture.
 * Each answer has its own handler, which stores the value before showing it, so a failed fetch
 * leaves the earlier value stored. The SDK and the preference store are looked up at each use
 * rather than kept. The text getters read the store and not the labels, so they do not depend on a
 * login in this run.
 */
#include "services/FacebookManager.hpp"

#include "engine/core/World.hpp"
#include "platform/files/DataFolder.hpp"
#include "platform/files/Png.hpp"
#include "platform/files/Sprite.hpp"
#include "platform/files/WholeFile.hpp"
#include "platform/log/Log.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/social/SocialSdk.hpp"
#include "services/DataPath.hpp"
#include "services/PlatformServices.hpp"
#include "services/UiSprite.hpp"

#include <filesystem>

namespace com::quorvale::SDK {
namespace {

using platform::social::GraphResult;

constexpr const char* namePath = "/me?fields=name";
constexpr const char* emailPath = "/me?fields=email";
constexpr const char* picturePath = "me/picture?type=square&height=128&width=128";

// A label left unset is skipped, so a scene may leave out the ones it does not need.
void show(const engine::Ref<engine::Label>& label, const std::string& text) {
  if (engine::Label* l = label.get()) l->text = text;
}

// Without a preference store, reads come back empty and writes are dropped, so callers need no
// check of their own.
std::string storedString(const std::string& key) {
  auto* prefs = services::preferenceStore();
  return prefs ? prefs->getString(key) : std::string();
}

void storeString(const std::string& key, const std::string& value) {
  if (auto* prefs = services::preferenceStore()) prefs->setString(key, value);
}

}  // namespace

void FacebookManager::fields(engine::FieldVisitor& v) {
  v.field("userProfilePicture", userProfilePicture);
  v.field("userID", userID);
  v.field("userName", userName);
  v.field("userEmail", userEmail);
  v.field("userPermission", userPermission);
  v.field("errorDisplay", errorDisplay);
  v.field("OnFacebookLoggedInSuccessful", OnFacebookLoggedInSuccessful);
  v.field("OnFacebookLoggedInFailed", OnFacebookLoggedInFailed);
  v.field("appURL_Android", appURL_Android);
  v.field("OnFacebookShare", OnFacebookShare);
}

void FacebookManager::methods(engine::MethodVisitor& v) {
  v.method("LogInFacebook", [this] { LogInFacebook(); });
  v.method("ShareOnFacebook", [this] { ShareOnFacebook(); });
}

// The lambda holds a Ref in place of a raw this, which would dangle once the manager is destroyed;
// live() is asked when the answer arrives, not when the request is made. Args are deduced from the
// handler: InitCallback() gives a function without parameters, OnGameShown() one that takes a
// bool.
template <class... Args>
std::function<void(Args...)> FacebookManager::answer(void (FacebookManager::*handler)(Args...)) {
  return [self = engine::Ref<FacebookManager>(this), handler](Args... args) {
    if (FacebookManager* manager = self.live()) (manager->*handler)(args...);
  };
}

void FacebookManager::awake() {
  if (!Instance.alive()) {
    Instance = this;
    world().sceneManager().dontDestroyOnLoad(gameObject());
  } else {
    // A duplicate gives way at the end of the frame and finishes its creation steps meanwhile.
    world().destroy(gameObject());
  }
  // ShareOnFacebook() reads this copy, so a change to appURL_Android after this point does not
  // reach it.
  appURL = appURL_Android;
  auto* sdk = services::socialSdk();
  if (!sdk) return;
  // With the SDK already initialised, initialize() is not called and InitCallback() does not run
  // through this manager, so the activation is reported here.
  if (sdk->isInitialized()) {
    sdk->activateApp();
    return;
  }
  sdk->initialize(answer(&FacebookManager::InitCallback), answer(&FacebookManager::OnGameShown));
}

void FacebookManager::InitCallback() {
  auto* sdk = services::socialSdk();
  // Being called back is not taken as success; the SDK's own state decides.
  if (!sdk || !sdk->isInitialized()) {
    report("Failed to Initialize the Facebook SDK");
    return;
  }
  sdk->activateApp();
  // A login kept from an earlier run: refresh what is shown (the e-mail address is left as stored).
  if (sdk->isLoggedIn()) {
    request(namePath, &FacebookManager::StoreUserName);
    request(picturePath, &FacebookManager::StoreUserProfilePicture);
  }
}

void FacebookManager::OnGameShown(bool) {}

void FacebookManager::LogInFacebook() {
  if (auto* sdk = services::socialSdk()) sdk->logInWithReadPermissions(perms, answer(&FacebookManager::AuthCallback));
}

void FacebookManager::AuthCallback(const platform::social::LoginResult&) {
  // The SDK's logged-in state decides, not the result: a cancelled flow may still have a user.
  auto* sdk = services::socialSdk();
  // The && binds tighter than the ?:, so a missing SDK, no logged-in user and an absent token all
  // come out as nullopt and share the one failure path.
  auto token = sdk && sdk->isLoggedIn() ? sdk->currentAccessToken() : std::nullopt;
  if (!token) {
    report("User cancelled login");
    OnFacebookLoggedInFailed.invoke();
    return;
  }
  // The token only carries the user id and the permissions: no secret can reach the store,
  // the log or the screen from here.
  storeString(FACEBOOK_USER_ACCESS_TOKEN, token->userId);
  platform::log::info("{}", token->userId);
  show(userID, token->userId);
  std::string granted;
  for (const std::string& permission : token->permissions) {
    platform::log::info("{}", permission);
    // A comma follows each permission, the last one too: public_profile and email give
    // "public_profile,email,".
    granted += permission + ",";
  }
  show(userPermission, granted);
  request(namePath, &FacebookManager::StoreUserName);
  request(emailPath, &FacebookManager::StoreUserEmail);
  request(picturePath, &FacebookManager::StoreUserProfilePicture);
  // Raised without waiting for the three answers, so a listener cannot count on the new name,
  // address or picture being stored or shown yet.
  OnFacebookLoggedInSuccessful.invoke();
  platform::log::info("Login Successful");
}

void FacebookManager::request(const char* path, void (FacebookManager::*handler)(const GraphResult&)) {
  // Without an SDK the handler is not called at all, so no failure is reported from it either.
  if (auto* sdk = services::socialSdk()) sdk->graphGet(path, answer(handler));
}

void FacebookManager::storeText(const GraphResult& result, const std::string& entry, const std::string& key,
                                engine::Ref<engine::Label>& label, const std::string& logFailure,
                                const std::string& shownFailure) {
  if (result.error) {
    // The log and the screen get separate prefixes, which differ for the name, followed by the
    // same error text.
    report(logFailure + *result.error, shownFailure + *result.error);
    return;
  }
  auto found = result.values.find(entry);
  if (found == result.values.end()) {
    // An account without the entry (no address, or the permission declined) keeps what was stored.
    platform::log::info("the answer has no \"{}\"; nothing is stored", entry);
    return;
  }
  storeString(key, found->second);
  show(label, found->second);
}

void FacebookManager::StoreUserName(const GraphResult& result) {
  storeText(result, "name", FACEBOOK_USER_NAME, userName, "Failed to fetch user name : ", "Failed fetch user name : ");
}

void FacebookManager::StoreUserEmail(const GraphResult& result) {
  storeText(result, "email", FACEBOOK_USER_EMAIL, userEmail, "Failed to fetch email : ", "Failed to fetch email : ");
}

void FacebookManager::StoreUserProfilePicture(const GraphResult& result) {
  // An answer may lack a texture without naming an error; the message then simply ends after the
  // colon.
  if (result.error || !result.texture) {
    report("Unable to fetch profile picture : " + result.error.value_or(""));
    return;
  }
  // Tested before writePicture(), so an inconsistent image neither reaches the encoder nor
  // replaces the stored file.
  if (!result.texture->image().consistent()) {
    report("Unable to fetch profile picture : the answer is not a valid image");
    return;
  }
  std::string error;
  if (!writePicture(*result.texture, error)) {
    // The earlier picture, if any, stays in place and on show.
    platform::log::error("the profile picture could not be stored: {}", error);
    show(errorDisplay, "Unable to store profile picture");
    return;
  }
  // Loaded back from the file just written rather than taken from the answer, so the image shows
  // what a later run will find. If reading it back fails, the getter returns null and the image's
  // sprite becomes null.
  if (engine::Image* image = userProfilePicture.get()) image->sprite = GetUserProfilePicture();
}

bool FacebookManager::writePicture(const platform::files::Texture& picture, std::string& error) {
  auto file = services::pathInDataFolder({userFacebookInfoFolderName, userFacebookProfilePicture}, error);
  if (!file) return false;
  const std::filesystem::path folder = file->parent_path();
  userFacebookInfoFolder = folder.string();
  if (!platform::files::folderExists(folder) && !platform::files::createFolder(folder, error)) return false;
  const auto png = platform::files::encodePng(picture.image(), error);
  // An empty result means that encoding failed; the && then skips the write, which is what keeps
  // the earlier file untouched.
  return !png.empty() && platform::files::writeFileAtomic(*file, png, error);
}

std::shared_ptr<const engine::Sprite> FacebookManager::GetUserProfilePicture() const {
  std::string error;
  auto file = services::pathInDataFolder({userFacebookInfoFolderName, userFacebookProfilePicture}, error);
  if (!file) {
    platform::log::warning("the stored profile picture cannot be looked for: {}", error);
    return nullptr;
  }
  std::error_code ec;
  // This overload reports through ec instead of throwing. A file that is merely absent leaves ec
  // clear and gives a quiet null, while a failed query, such as one denied access, is logged as
  // well.
  if (!std::filesystem::exists(*file, ec)) {
    if (ec) platform::log::warning("the stored profile picture cannot be looked for: {}: {}", file->string(), ec.message());
    return nullptr;  // none stored yet
  }
  auto bytes = platform::files::readFile(*file, error);
  // Made at the picture size asked for; decoding gives it the picture's own size.
  auto texture = std::make_shared<platform::files::Texture>(128, 128, false);
  // The bytes are tested first, so a failed read is not dereferenced; both failures share the one
  // warning.
  if (!bytes || !texture->loadPng(*bytes, error)) {
    platform::log::warning("the stored profile picture cannot be used: {}", error);
    return nullptr;
  }
  // Measured after decoding, because the texture may no longer be 128 by 128: a 200 by 200 picture
  // needs the rectangle 0, 0, 200, 200, and one of 128 would cover only part of it.
  const platform::files::PixelRect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  auto sprite = platform::files::Sprite::create(texture, whole, {0.5f, 0.5f}, 128, error);
  if (!sprite) {
    platform::log::warning("the stored profile picture cannot be used: {}", error);
    return nullptr;
  }
  return services::toUiSprite(*sprite);
}

void FacebookManager::ShareOnFacebook() {
  auto* sdk = services::socialSdk();
  if (!sdk) return;
  if (appURL.empty()) {
    platform::log::warning("{}: appURL_Android is not set; nothing is shared", gameObject().path());
    return;
  }
  sdk->shareLink({appURL, "", "", std::nullopt}, answer(&FacebookManager::OnShareCallback));
}

void FacebookManager::OnShareCallback(const platform::social::ShareResult& result) {
  std::string message;
  // An error that is present but empty does not count as one by itself. A cancelled share without
  // error text gives just the prefix "ShareLink Error: ".
  if (result.cancelled || (result.error && !result.error->empty())) {
    message = "ShareLink Error: " + result.error.value_or("");
  } else if (result.postId && !result.postId->empty()) {
    message = "PostID : " + *result.postId;
  } else {
    OnFacebookShare.invoke();
    message = "ShareLink success!";
  }
  report(message);
}

// Asks the SDK for the present state, unlike the text getters, whose stored values can remain
// after a login has ended.
bool FacebookManager::IsFacebookLoggedIn() const {
  auto* sdk = services::socialSdk();
  return sdk && sdk->isLoggedIn();
}

std::string FacebookManager::GetUserAccessToken() const { return storedString(FACEBOOK_USER_ACCESS_TOKEN); }
std::string FacebookManager::GetUserName() const { return storedString(FACEBOOK_USER_NAME); }
std::string FacebookManager::GetUsereEmail() const { return storedString(FACEBOOK_USER_EMAIL); }

// Failures are logged at info level here too, and the log line is written even when no
// errorDisplay is set.
void FacebookManager::report(const std::string& logged, const std::string& shown) {
  platform::log::info("{}", logged);
  show(errorDisplay, shown);
}

}  // namespace com::quorvale::SDK
