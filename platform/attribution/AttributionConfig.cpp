/*
 * Gives the lower-case words for the log level and environment enums, which the offline SDK puts
 * in its start record.
 */
#include "platform/attribution/AttributionConfig.hpp"

namespace platform::attribution {

std::string_view logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Verbose: return "verbose";
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
    case LogLevel::Assert: return "assert";
    case LogLevel::Suppress: return "suppress";
  }
  // Reached only by a value that is none of the enumerators, such as one cast from an integer.
  return "info";
}

std::string_view environmentName(Environment environment) {
  return environment == Environment::Production ? "production" : "sandbox";
}

}  // namespace platform::attribution
