#include "app/Overview.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Window.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/WorldText.hpp"
#include "game/GameManager.hpp"
#include "platform/files/Png.hpp"
#include "platform/files/WholeFile.hpp"
#include "track/BossCtrl.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace app {
namespace {

constexpr float kBelowStart = 1.5f;  // room under the first climber
constexpr float kAboveBoss = 2.5f;   // room over the boss's middle
constexpr float kBesideWall = 1.2f;  // room each side of the wall
constexpr float kDefaultHalfWidth = 5.5f;
constexpr float kDistance = 20;      // the camera's distance in front of the wall

template <typename T>
T* findInScene(engine::World& world) {
  for (engine::GameObject* root : world.roots())
    if (T* found = root->getComponentInChildren<T>()) return found;
  return nullptr;
}

}  // namespace

bool saveOverview(engine::World& world, engine::Window& window, const std::string& file, std::string& error) {
  GameManager* manager = GameManager::live();
  engine::Transform* leader = manager ? manager->primarytarget() : nullptr;
  BossCtrl* boss = findInScene<BossCtrl>(world);
  engine::Camera* camera = engine::Camera::main();
  auto* renderer = world.system<engine::RenderSystem>();
  if (!leader || !boss || !camera || !renderer) {
    error = "the scene has no crowd, boss or camera to make an overview of";
    return false;
  }
  const float bottom = leader->position().y - kBelowStart;
  const float top = boss->transform().position().y + kAboveBoss;
  const engine::GameObject* wall = world.find("Wall");
  const float halfWidth = (wall ? wall->transform().localScale().x / 2 : kDefaultHalfWidth) + kBesideWall;

  for (engine::GameObject* root : world.roots())
    for (engine::Canvas* canvas : root->getComponentsInChildren<engine::Canvas>(true)) canvas->setEnabled(false);

  const int w = window.width(), h = window.height();
  camera->orthographic = true;
  camera->orthographicSize = halfWidth * static_cast<float>(h) / static_cast<float>(w);
  const float strip = 2 * camera->orthographicSize;  // world units one window shows
  const int height = static_cast<int>(std::ceil((top - bottom) / strip * static_cast<float>(h)));
  camera->transform().setRotation(glm::quat(1, 0, 0, 0));

  // Labels are kept on screen when drawn, so each is drawn only in the strip that holds it:
  // elsewhere it would be pushed to that strip's edge.
  std::vector<engine::WorldText*> labels;
  for (engine::GameObject* root : world.roots())
    for (engine::WorldText* label : root->getComponentsInChildren<engine::WorldText>()) labels.push_back(label);

  platform::files::Image image{w, height, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * height * 4)};
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < height; y += h) {
    // Strip k shows the wall from `top - k * strip` down one strip.
    const float centre = top - (static_cast<float>(y) / static_cast<float>(h) + 0.5f) * strip;
    camera->transform().setPosition({0, centre, leader->position().z - kDistance});
    for (engine::WorldText* label : labels)
      label->setEnabled(std::abs(label->transform().position().y - centre) < strip / 2);
    renderer->render();
    const auto pixels = window.readPixels();
    const int rows = std::min(h, height - y);
    std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * row, pixels.data(), static_cast<std::size_t>(rows) * row);
  }
  auto png = platform::files::encodePng(image, error);
  return !png.empty() && platform::files::writeFileAtomic(file, png, error);
}

}  // namespace app
