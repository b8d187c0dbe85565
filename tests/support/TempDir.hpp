#pragma once
// A fresh folder under the system's temporary folder, removed with the object.
#include <filesystem>
#include <string>

namespace test {

class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file below the folder (making its folders) and returns its full path.
  std::filesystem::path write(const std::string& relative, const std::string& text) const;

private:
  std::filesystem::path path_;
};

// The whole of a file as text; empty when it cannot be read.
std::string readText(const std::filesystem::path& file);

}  // namespace test
