#pragma once
// A component that keeps the camera with the crowd. The roster switches it off once the crowd
// reaches the top, so that the camera can glide to its vantage pose.
#include "engine/core/Behaviour.hpp"

class CameraFollower : public engine::Behaviour {
public:
  static constexpr std::string_view kTypeName = "CameraFollower";
};
