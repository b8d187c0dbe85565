/*
 * Turns files and text into JSON values and refuses those that nest too deeply. readJsonFile loads
 * the bytes and hands them to parseJson, which parses first and then runs tooDeeplyNested on the
 * result. jsonExcerpt runs the same check itself, because its argument may come from elsewhere.
 */
#include "platform/files/JsonFile.hpp"

#include "platform/files/WholeFile.hpp"

#include <fmt/format.h>

#include <vector>

namespace platform::files {

using nlohmann::json;

namespace {

// Counted in bytes of UTF-8; the "…" is added on top.
constexpr std::size_t excerptChars = 60;
constexpr int pathSteps = 5;  // the path shows this many steps less one, then "…"

// Walks without recursion: the stack holds each open container and the path to it.
struct Open {
  const json* value;
  std::string path;
  int depth;
};

// Keeps the path short however deep the walk goes: depths 1 to 4 add a step, depth 5 adds the "…",
// and deeper ones return the path unchanged, as in "a/b/c/d/…".
std::string childPath(const std::string& path, std::string_view step, int depth) {
  if (depth > pathSteps) return path;
  if (depth == pathSteps) return path + "/…";
  return path.empty() ? std::string(step) : path + "/" + std::string(step);
}

}  // namespace

// Only containers go on the stack, as plain values add no level. The top value has depth 0, so a
// container at depth 100 passes and one at 101 is reported.
std::optional<std::string> tooDeeplyNested(const json& value) {
  std::vector<Open> open{{&value, "", 0}};
  while (!open.empty()) {
    Open at = std::move(open.back());
    open.pop_back();
    if (at.depth > maxJsonDepth) return at.path.empty() ? std::string("(top)") : at.path;
    if (at.value->is_object()) {
      for (auto it = at.value->begin(); it != at.value->end(); ++it)
        if (it->is_structured()) open.push_back({&*it, childPath(at.path, it.key(), at.depth + 1), at.depth + 1});
    } else if (at.value->is_array()) {
      std::size_t index = 0;
      for (const json& item : *at.value) {
        if (item.is_structured()) open.push_back({&item, childPath(at.path, std::to_string(index), at.depth + 1), at.depth + 1});
        // Counts plain values too, so the path shows the real array position: in [1, [2]] the
        // inner array is step "1".
        ++index;
      }
    }
  }
  return std::nullopt;
}

std::optional<json> parseJson(std::string_view text, std::string& error) {
  json value;
  try {
    value = json::parse(text);
  } catch (const json::exception& e) {  // a syntax error, or a number too large to hold
    // The library's text after its "[json.exception...] " tag says where and what.
    const std::string what = e.what();
    const auto tag = what.find("] ");
    error = tag == std::string::npos ? what : what.substr(tag + 2);
    return std::nullopt;
  }
  if (auto where = tooDeeplyNested(value)) {
    error = fmt::format("{}: nested too deeply (more than {} levels)", *where, maxJsonDepth);
    return std::nullopt;
  }
  return value;
}

std::optional<json> readJsonFile(const std::filesystem::path& file, std::string& error) {
  std::string reason;
  auto bytes = readFile(file, reason);
  if (!bytes) {
    error = "cannot read the file (" + reason + ")";
    return std::nullopt;
  }
  return parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error);
}

std::string jsonExcerpt(const json& value) {
  // dump calls itself for nested values, so a deep one gets a fixed text instead. Only a container
  // can be too deep, so what is not an array here is an object.
  if (tooDeeplyNested(value)) return value.is_array() ? "[…]" : "{…}";
  // With the replace handler, invalid UTF-8 in a string becomes a replacement character; the
  // default handler would throw.
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() <= excerptChars) return text;
  // Steps back to the start of a character: if a three-byte one fills bytes 59 to 61, byte 60 is a
  // continuation byte and the cut moves to 59.
  std::size_t cut = excerptChars;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 character
  return text.substr(0, cut) + "…";
}

}  // namespace platform::files
