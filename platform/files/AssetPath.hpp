#pragma once
// A path named in a data file stays inside the folder the data comes from.
#include <optional>
#include <string>
#include <string_view>

namespace platform::files {

// The path in its plain form ("a/./b" becomes "a/b") when it names something inside the
// folder; nullopt for an empty or absolute path, or one that climbs out with "..".
std::optional<std::string> pathInsideFolder(std::string_view relative);

}  // namespace platform::files
