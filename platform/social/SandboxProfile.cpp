#include "platform/social/SandboxProfile.hpp"

#include "platform/files/WholeFile.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace platform::social {

std::optional<SandboxProfile> loadSandboxProfile(const std::filesystem::path& file, std::string& error) {
  std::string reason;
  auto bytes = files::readFile(file, reason);
  if (!bytes) {
    error = fmt::format("{}: cannot be read ({})", file.string(), reason);
    return std::nullopt;
  }
  auto json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    error = fmt::format("{}: not a JSON object", file.string());
    return std::nullopt;
  }
  for (auto& [key, value] : json.items()) {
    bool known = key == "id" || key == "name" || key == "email" || key == "picture";
    if (!known) {
      error = fmt::format("{}: unknown field \"{}\"", file.string(), key);
      return std::nullopt;
    }
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
      error = fmt::format("{}: field \"{}\" must be a non-empty string", file.string(), key);
      return std::nullopt;
    }
  }
  for (const char* required : {"id", "name"}) {
    if (!json.contains(required)) {
      error = fmt::format("{}: field \"{}\" is missing", file.string(), required);
      return std::nullopt;
    }
  }
  SandboxProfile profile{json["id"], json["name"], std::nullopt, std::nullopt};
  if (json.contains("email")) profile.email = json["email"].get<std::string>();
  if (json.contains("picture")) {
    std::filesystem::path picture = json["picture"].get<std::string>();
    profile.picture = picture.is_absolute() ? picture : file.parent_path() / picture;
  }
  return profile;
}

}  // namespace platform::social
