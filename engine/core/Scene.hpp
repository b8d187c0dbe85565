#pragma once
#include <string>

namespace engine {

struct Scene {
  int buildIndex = -1;
  std::string name;
  std::string path;  // relative to the asset folder
};

}  // namespace engine
