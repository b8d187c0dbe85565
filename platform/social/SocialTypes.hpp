#pragma once
// What goes into and comes out of the social network SDK.
#include "platform/files/Texture.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform::social {

// Hands a result to the game thread, to run between frames. The app passes
// [&world](auto fn) { world.post(std::move(fn)); }; tests pass a queue they drain.
using Post = std::function<void(std::function<void()>)>;

using ParamValue = std::variant<std::int32_t, double, std::string>;
using Params = std::map<std::string, ParamValue>;

// The analytics unit: a name, an optional value to sum and optional parameters
// (absent is not the same as empty).
struct AppEvent {
  std::string name;
  std::optional<float> valueToSum;
  std::optional<Params> parameters;
};

struct LoginResult {
  bool cancelled = false;
  std::optional<std::string> error;
};

// What the game may know of the login: the user's id and the granted permissions,
// in the order they were granted. The token text itself never leaves the SDK.
struct AccessToken {
  std::string userId;
  std::vector<std::string> permissions;
};

struct GraphResult {
  std::optional<std::string> error;  // nullopt on success
  std::map<std::string, std::string> values;
  std::shared_ptr<files::Texture> texture;  // the decoded image of a picture request
};

struct ShareContent {
  std::string contentUrl;
  std::string title;
  std::string description;
  std::optional<std::string> photoUrl;
};

struct ShareResult {
  bool cancelled = false;
  std::optional<std::string> error;
  std::optional<std::string> postId;
};

}  // namespace platform::social
