/*
 * Turns a small JSON file into a sandbox profile and refuses the whole file at the first fault
 * found. The bytes are read under a size cap and parsed, then the fields present are checked
 * before the required ones are looked for, so the conversions at the end meet only non-empty
 * strings.
 */
#include "platform/social/SandboxProfile.hpp"

#include "platform/files/JsonFile.hpp"
#include "platform/files/WholeFile.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace platform::social {

// A few names and paths; anything near this is not a profile.
constexpr std::size_t maxProfileBytes = 1u << 20;

std::optional<SandboxProfile> loadSandboxProfile(const std::filesystem::path& file, std::string& error) {
  std::string reason;
  auto bytes = files::readFile(file, reason, maxProfileBytes);
  if (!bytes) {
    error = fmt::format("{}: cannot be read ({})", file.string(), reason);
    return std::nullopt;
  }
  auto parsed = files::parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), reason);
  if (!parsed || !parsed->is_object()) {
    error = fmt::format("{}: not a JSON object", file.string());
    return std::nullopt;
  }
  const nlohmann::json& json = *parsed;
  // An unknown key is refused rather than skipped, so a misspelt "emial" is reported instead of
  // quietly giving an account without an email.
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
    // With the profile at "profiles/ada.json", "ada.png" becomes "profiles/ada.png". The picture
    // file itself is not looked for here.
    profile.picture = picture.is_absolute() ? picture : file.parent_path() / picture;
  }
  return profile;
}

}  // namespace platform::social
