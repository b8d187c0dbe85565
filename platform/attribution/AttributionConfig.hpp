#pragma once
// How the attribution SDK is started: made from the app token, the environment and whether
// the suppress log level may be used, then filled in before start.
#include <string>
#include <string_view>

namespace platform::attribution {

enum class LogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };
enum class Environment { Sandbox, Production };

std::string_view logLevelName(LogLevel level);          // "verbose" ... "suppress"
std::string_view environmentName(Environment environment);  // "sandbox", "production"

struct AttributionConfig {
  AttributionConfig(std::string appToken, Environment environment, bool allowSuppressLogLevel = false)
      : appToken(std::move(appToken)), environment(environment), allowSuppressLogLevel(allowSuppressLogLevel) {}

  // Suppress is honoured only when allowed at creation; otherwise it means Assert.
  LogLevel effectiveLogLevel() const {
    return logLevel == LogLevel::Suppress && !allowSuppressLogLevel ? LogLevel::Assert : logLevel;
  }

  std::string appToken;
  Environment environment;
  bool allowSuppressLogLevel;
  LogLevel logLevel = LogLevel::Info;
  bool sendInBackground = false;
  bool eventBuffering = false;
  bool launchDeferredDeeplink = true;
  double delayStartSeconds = 0;
};

}  // namespace platform::attribution
