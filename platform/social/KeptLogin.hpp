#pragma once
// The offline SDK's login kept from one run to the next, as a real SDK keeps its session: the
// user ID and granted permissions of the access token and the sandbox profile they came from,
// one small JSON file in the data folder:
//   {"user_id": "1001", "permissions": ["public_profile", "email"], "profile": "/home/ada/ada.json"}
#include "platform/social/SocialTypes.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace platform::social {

struct KeptLogin {
  AccessToken token;
  std::filesystem::path profileFile;  // absolute
};

inline constexpr const char* keptLoginFileName = "social-login.json";

// Nullopt with an empty `error` when nothing was kept; with the reason (naming the file) when
// the file is unusable.
std::optional<KeptLogin> readKeptLogin(const std::filesystem::path& file, std::string& error);
bool writeKeptLogin(const std::filesystem::path& file, const KeptLogin& login, std::string& error);

}  // namespace platform::social
