#pragma once
// The local stand-in for a social network account, given with --social-profile FILE:
//   {"id": "1001", "name": "Ada", "email": "ada@example.org", "picture": "ada.png"}
// id and name are required; email and picture may be left out (an account without them).
// A relative picture path is taken from the profile file's folder.
#include <filesystem>
#include <optional>
#include <string>

namespace platform::social {

struct SandboxProfile {
  std::string id;
  std::string name;
  std::optional<std::string> email;
  std::optional<std::filesystem::path> picture;
};

// Nullopt with the reason (naming the file and the field) in `error`.
std::optional<SandboxProfile> loadSandboxProfile(const std::filesystem::path& file, std::string& error);

}  // namespace platform::social
