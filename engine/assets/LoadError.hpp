#pragma once
// A bad data file. what() is the one line shown to the designer: "FILE: WHERE: what is wrong".
#include <stdexcept>
#include <string>

namespace engine {

class LoadError : public std::runtime_error {
public:
  explicit LoadError(const std::string& line) : std::runtime_error(line) {}
};

}  // namespace engine
