/*
 * Reads and writes the kept login as a small JSON object. Reading is all or nothing: one missing
 * or empty field, or one permission that is not a string, rejects the file, so a caller never gets
 * a partly filled login. An empty permission list is accepted.
 */
#include "platform/social/KeptLogin.hpp"

#include "platform/files/JsonFile.hpp"
#include "platform/files/WholeFile.hpp"

#include <fmt/format.h>

namespace platform::social {

std::optional<KeptLogin> readKeptLogin(const std::filesystem::path& file, std::string& error) {
  // Cleared first, because an empty error together with nullopt means that nothing was kept.
  error.clear();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  std::string reason;
  auto json = files::readJsonFile(file, reason);
  if (!json) {
    error = fmt::format("{}: {}", file.string(), reason);
    return std::nullopt;
  }
  // On JSON that is not an object find() gives end(), so this may run ahead of the is_object()
  // check below. The result points into `json` and is valid only as long as that is unchanged.
  auto text = [&](const char* key) -> const std::string* {
    auto it = json->find(key);
    return it != json->end() && it->is_string() && !it->get_ref<const std::string&>().empty()
               ? &it->get_ref<const std::string&>() : nullptr;
  };
  const std::string* userId = text("user_id");
  const std::string* profile = text("profile");
  auto permissions = json->find("permissions");
  if (!json->is_object() || !userId || !profile || permissions == json->end() || !permissions->is_array()) {
    error = fmt::format("{}: not a kept login (user_id, permissions, profile)", file.string());
    return std::nullopt;
  }
  KeptLogin login{{*userId, {}}, *profile};
  for (const auto& p : *permissions) {
    if (!p.is_string()) {
      error = fmt::format("{}: a permission is not a text", file.string());
      return std::nullopt;
    }
    login.token.permissions.push_back(p.get<std::string>());
  }
  return login;
}

bool writeKeptLogin(const std::filesystem::path& file, const KeptLogin& login, std::string& error) {
  const nlohmann::json json = {
      {"user_id", login.token.userId}, {"permissions", login.token.permissions}, {"profile", login.profileFile.string()}};
  const std::string text = json.dump() + "\n";
  return files::writeFileAtomic(file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, error);
}

}  // namespace platform::social
