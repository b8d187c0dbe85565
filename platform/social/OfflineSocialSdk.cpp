/*
 * Plays the social SDK without a network: logins and graph requests are answered from a sandbox
 * profile, while shares, activations and app events become outbox records. Initialisation, login,
 * graph requests and shares are handed to post_, and their callbacks run inside that posted work.
 * The last three test initialized_ when the work runs, not when the call is made, so a login
 * requested right after initialize() succeeds if post_ keeps the order. Posted work holds a plain
 * pointer to this object, which must therefore outlive it.
 */
#include "platform/social/OfflineSocialSdk.hpp"

#include "platform/files/WholeFile.hpp"
#include "platform/log/Log.hpp"
#include "platform/social/KeptLogin.hpp"

#include <algorithm>
#include <regex>

namespace platform::social {
namespace {

constexpr std::string_view namePath = "me?fields=name";
constexpr std::string_view emailPath = "me?fields=email";
constexpr std::string_view picturePath = "me/picture?type=square&height=128&width=128";

nlohmann::json toJson(const Params& params) {
  // Starting from object() makes an empty set of parameters come out as {} and not as null.
  nlohmann::json object = nlohmann::json::object();
  for (auto& param : params) std::visit([&](const auto& v) { object[param.first] = v; }, param.second);
  return object;
}

// Asks for a scheme, "://" and at least one host character, with no white space anywhere, so a
// bare host name or a path alone fails. The pattern is static because building a regex is costly.
bool isAbsoluteUrl(const std::string& url) {
  static const std::regex pattern(R"(^[A-Za-z][A-Za-z0-9+.-]*://[^/?#\s]+[^\s]*$)");
  return std::regex_match(url, pattern);
}

GraphResult failure(std::string error) { return GraphResult{std::move(error), {}, nullptr}; }

}  // namespace

// Reads the kept login first, because it may supply the profile's path, and restores its token
// only once that profile has loaded. Without a usable profile the object is still built, and
// noProfileReason_ holds the text that later logins answer with.
OfflineSocialSdk::OfflineSocialSdk(outbox::Outbox& outbox, Post post, std::optional<std::filesystem::path> profileFile,
                                   std::optional<std::filesystem::path> keptLoginFile)
    : outbox_(outbox), post_(std::move(post)), keptLoginFile_(std::move(keptLoginFile)) {
  std::optional<KeptLogin> kept;
  if (keptLoginFile_) {
    std::string error;
    kept = readKeptLogin(*keptLoginFile_, error);
    if (!error.empty()) log::warning("social: the kept login is ignored: {}", error);
  }
  // Worked out before the next line fills profileFile. A profile given by the caller wins over the
  // kept path.
  const bool profileFromKeptLogin = !profileFile && kept;
  if (profileFromKeptLogin) profileFile = kept->profileFile;
  if (!profileFile) {
    noProfileReason_ = "no sandbox profile was given (--social-profile FILE)";
    return;
  }
  std::error_code ec;
  // Made absolute because keep() writes this path for later runs, which may start in another
  // folder.
  profileFile_ = std::filesystem::absolute(*profileFile, ec);
  if (ec) profileFile_ = *profileFile;
  std::string error;
  profile_ = loadSandboxProfile(*profileFile, error);
  if (!profile_) {
    noProfileReason_ = "the sandbox profile is unusable: " + error;
    if (profileFromKeptLogin) log::warning("social: the login kept from an earlier run is not restored: {}", noProfileReason_);
    else log::error("social: {}", noProfileReason_);
    return;
  }
  // The token counts only for the user it was issued to: with a kept ID of "1001" and a profile
  // whose ID is now "1002", nobody is logged in.
  if (kept && kept->token.userId == profile_->id) token_ = kept->token;
  else if (kept) log::info("social: the login kept from an earlier run was another user's; nobody is logged in");
}

void OfflineSocialSdk::initialize(std::function<void()> onInitialized, std::function<void(bool)>) {
  // The offline screens never cover the game, so the shown/hidden handler is never called.
  post_([this, onInitialized = std::move(onInitialized)] {
    // Set before the callback, so that the callback can already call activateApp().
    initialized_ = true;
    if (onInitialized) onInitialized();
  });
}

void OfflineSocialSdk::activateApp() {
  if (!initialized_) {
    log::warning("social: app activation before the SDK is initialised is ignored");
    return;
  }
  outbox_.record("app_activation", nlohmann::json::object());
}

void OfflineSocialSdk::logInWithReadPermissions(std::vector<std::string> permissions,
                                                std::function<void(const LoginResult&)> callback) {
  post_([this, permissions = std::move(permissions), callback = std::move(callback)] {
    LoginResult result;
    if (!initialized_) {
      result.error = "the SDK is not initialised";
    } else if (!profile_) {
      result.error = noProfileReason_;
    } else {
      // Grants whatever was asked for, dropping repeats and keeping the first order: email,
      // public_profile, email gives email, public_profile. The new token replaces the earlier one,
      // whose permissions are not carried over.
      AccessToken token{profile_->id, {}};
      for (const auto& p : permissions)
        if (std::find(token.permissions.begin(), token.permissions.end(), p) == token.permissions.end())
          token.permissions.push_back(p);
      // Written out before the move below empties `token`. A failed write does not fail the login.
      keep(token);
      token_ = std::move(token);
    }
    if (result.error) log::warning("social: login failed: {}", *result.error);
    if (callback) callback(result);
  });
}

void OfflineSocialSdk::keep(const AccessToken& token) const {
  if (!keptLoginFile_) return;
  std::string error;
  if (!writeKeptLogin(*keptLoginFile_, {token, profileFile_}, error))
    log::warning("social: the login lasts for this run only: {}", error);
}

GraphResult OfflineSocialSdk::answer(std::string_view asked) const {
  if (!initialized_) return failure("the SDK is not initialised");
  if (!token_ || !profile_) return failure("not logged in");
  // One leading slash is optional. The rest must equal a known path exactly, so the same fields in
  // another order are not answered.
  std::string_view path = asked.starts_with('/') ? asked.substr(1) : asked;
  GraphResult result;
  if (path == namePath) {
    result.values = {{"id", profile_->id}, {"name", profile_->name}};
  } else if (path == emailPath) {
    // An account without an address answers without the entry, as the real graph does.
    result.values = {{"id", profile_->id}};
    if (profile_->email) result.values["email"] = *profile_->email;
  } else if (path == picturePath) {
    if (!profile_->picture) return failure("the sandbox profile has no picture");
    std::string error;
    auto bytes = files::readFile(*profile_->picture, error);
    auto texture = std::make_shared<files::Texture>(1, 1);
    // The test of `bytes` comes first, so loadPng() never runs on a file that could not be read;
    // `error` then holds the reason of the step that failed.
    if (!bytes || !texture->loadPng(*bytes, error))
      return failure(profile_->picture->string() + ": " + error);
    result.texture = std::move(texture);
  } else {
    return failure("the offline graph does not answer \"" + std::string(asked) + "\"");
  }
  return result;
}

void OfflineSocialSdk::graphGet(std::string path, std::function<void(const GraphResult&)> callback) {
  post_([this, path = std::move(path), callback = std::move(callback)] {
    GraphResult result = answer(path);
    if (callback) callback(result);
  });
}

void OfflineSocialSdk::shareLink(ShareContent content, std::function<void(const ShareResult&)> callback) {
  // Checked before anything is posted: a bad URL only logs a warning, and the callback is not
  // called.
  if (!isAbsoluteUrl(content.contentUrl)) {
    log::warning("social: nothing shared: \"{}\" is not an absolute URL", content.contentUrl);
    return;
  }
  post_([this, content = std::move(content), callback = std::move(callback)] {
    ShareResult result;
    if (!initialized_) {
      result.error = "the SDK is not initialised";
    } else {
      nlohmann::json payload = {
          {"url", content.contentUrl}, {"title", content.title}, {"description", content.description}};
      if (content.photoUrl) payload["photo_url"] = *content.photoUrl;
      // False also when the outbox lasts for this run only, so the share is then reported as
      // failed although the outbox listeners have heard of it.
      if (!outbox_.record("share_link", std::move(payload))) result.error = "the share could not be recorded";
    }
    if (callback) callback(result);
  });
}

// Records at once and not through post_, so the outbox time is that of the call. An absent value
// or parameter set leaves its field out of the payload.
void OfflineSocialSdk::logAppEvent(const AppEvent& event) {
  // Recorded even before initialisation: an event is never dropped.
  nlohmann::json payload = {{"name", event.name}};
  if (event.valueToSum) payload["value"] = *event.valueToSum;
  if (event.parameters) payload["params"] = toJson(*event.parameters);
  outbox_.record("app_event", std::move(payload));
}

}  // namespace platform::social
