#pragma once
// Fuzz inputs that the code under test reads from a file: written to one scratch file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

inline std::filesystem::path fuzzFolder() {
  static const std::filesystem::path folder = [] {
    auto f = std::filesystem::temp_directory_path() / ("swarmclimb-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

inline std::filesystem::path writeFuzzFile(const char* name, const std::uint8_t* data, std::size_t size) {
  const auto file = fuzzFolder() / name;
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return file;
}
