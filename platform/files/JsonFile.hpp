#pragma once
// JSON data read from files and lines: capped in size and in nesting. The parser copes with
// any depth, but code that walks values recursively (printing one into an error message,
// building an object tree) would run out of stack on a value nested thousands deep; no data of
// the game nests anywhere near the limit.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::files {

inline constexpr int maxJsonDepth = 100;

// Where `value` nests deeper than maxJsonDepth, as a short path ("objects/0/position/0/…");
// nullopt when it does not.
std::optional<std::string> tooDeeplyNested(const nlohmann::json& value);

// Parses the text; nullopt with the reason in `error` for a syntax error (the library's words,
// with the line and column) or a value nested too deeply.
std::optional<nlohmann::json> parseJson(std::string_view text, std::string& error);

// Reads the file (capped, as readFile) and parses it the same way; `error` begins "cannot read
// the file" when it could not be read.
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, std::string& error);

// A value as short text for an error message: compact JSON cut to about 60 characters.
std::string jsonExcerpt(const nlohmann::json& value);

}  // namespace platform::files
