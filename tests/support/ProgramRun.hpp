#pragma once
// Runs the real program (SWARMCLIMB_BINARY, set by the test program's build) and reads what it
// wrote. Header-only: only the program tests know where the binary is.
#include "tests/support/TempDir.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace test {

struct ProgramResult {
  int status;
  std::string out;  // stdout and stderr together
};

// Runs `binary` (a copy of the program, say); the default data folder lies in a temporary
// folder, never in the user's home.
inline ProgramResult runBinary(const std::string& binary, const std::string& args) {
  static const TempDir home;
  const std::string command = "XDG_DATA_HOME=" + home.path().string() + " " + binary + " " + args + " 2>&1";
  ProgramResult r{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer;
  while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

inline ProgramResult runProgram(const std::string& args) { return runBinary(SWARMCLIMB_BINARY, args); }

// A JSON Lines file, one value a line.
inline std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// The lines of one type, each cut down to the fields in `keep` (those it has).
inline std::vector<nlohmann::json> ofType(const std::vector<nlohmann::json>& lines, const std::string& type,
                                          const std::vector<std::string>& keep) {
  std::vector<nlohmann::json> out;
  for (auto& l : lines) {
    if (l["type"] != type) continue;
    nlohmann::json picked = nlohmann::json::object();
    for (auto& k : keep)
      if (l.contains(k)) picked[k] = l[k];
    out.push_back(picked);
  }
  return out;
}

// A level analytics event as the trace shows it.
inline nlohmann::json levelEvent(const std::string& name, int level) {
  return {{"name", name}, {"value", static_cast<double>(level)}, {"params", {{"Level", level}}}};
}

}  // namespace test
