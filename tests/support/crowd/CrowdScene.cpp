#include "tests/support/crowd/CrowdScene.hpp"

#include "app/Registration.hpp"
#include "engine/anim/AnimatorSystem.hpp"
#include "engine/core/Instantiate.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/CollisionLayers.hpp"
#include "engine/render/Camera.hpp"

#include <algorithm>

namespace test {

engine::InputFrame PointerScript::next(int) {
  // Hands out the frame as set, then replaces it with its carried() form, so input set between two
  // calls lands in the next one.
  const engine::InputFrame now = frame_;
  frame_ = frame_.carried();
  return now;
}

void PointerScript::press(float x, float y) {
  frame_.down = frame_.held = true;
  frame_.position = {x, y};
}

void PointerScript::hold(float x, float y) {
  frame_.held = true;
  frame_.position = {x, y};
}

void PointerScript::release() {
  frame_.held = false;
  frame_.up = true;
}

void PointerScript::tap(engine::Key key) { frame_.pressKey(key); }

void ScreensRecorder::note(std::string what) { calls.push_back({std::move(what), engine::Time::time()}); }

int ScreensRecorder::count(const std::string& what) const {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.what == what; }));
}

// Gives the first match, or nullptr. Don't keep the pointer across further calls: a new note may
// reallocate the vector.
const ScreensRecorder::Call* ScreensRecorder::find(const std::string& what) const {
  for (auto& c : calls)
    if (c.what == what) return &c;
  return nullptr;
}

PointerScript& installLevelSystems(engine::World& world) {
  app::registerComponents();
  engine::PhysicsWorld& physics = engine::PhysicsWorld::install(world);
  engine::CollisionLayers layers;
  if (layers.load("assets/physics.json")) physics.setLayers(layers);
  engine::AnimatorSystem::install(world, "assets");
  auto source = std::make_unique<PointerScript>();
  // The reference is taken before the move; the object itself stays where it is, now held by the
  // input system.
  PointerScript& pointer = *source;
  engine::Input::install(world, std::move(source));
  return pointer;
}

namespace {

template <class T>
T& with(engine::GameObject& go) {
  return go.addComponent<T>();
}

engine::GameObject& placed(engine::World& world, const std::string& name, glm::vec3 position) {
  engine::GameObject& go = world.createObject(name);
  go.transform().setPosition(position);
  return go;
}

}  // namespace

// Members are initialised in the order the header declares them, and that order matters: the
// systems go in before physics is looked up, the loader needs the physics layers, and leader comes
// last because climber() already uses climberPrefab, input and boss.
CrowdScene::CrowdScene()
    : pointer(installLevelSystems(world)),
      physics(*world.system<engine::PhysicsWorld>()),
      loader(world, "assets", physics.layers().byName()),
      climberPrefab(loader.prefabAsset("prefabs/climber.json")),
      camera(with<engine::Camera>(placed(world, "Main Camera", {0, 4, -9})).transform()),
      follower(with<OffsetFolloer>(camera.gameObject())),
      manager(with<GameManager>(placed(world, "GameManager", {0, kTop + 4, -7}))),
      input(with<InputController>(placed(world, "Input", {0, 0, 0}))),
      label(with<CamFacer>(placed(world, "Count", {0, 0, 0}))),
      labelText(with<engine::WorldText>(label.gameObject())),
      screens(with<ScreensRecorder>(placed(world, "Screens", {0, 0, 0}))),
      progressbar(with<engine::Image>(placed(world, "Progress", {0, 0, 0}))),
      boss(placed(world, "Boss", {0, kTop + 1.4f, 5}).transform()),
      bossSpy(with<BossSpy>(placed(world, "Body", {0, kTop + 1.4f, 5}))),
      leader(climber({0, 1, -0.5f})) {
  bossSpy.transform().setParent(&boss);
  progressbar.transform().setParent(&placed(world, "ProgressFrame", {0, 0, 0}).transform());
  screens.progressbar = progressbar;
  label.powerlevel = labelText;
  manager.ui = screens;
  manager.numberUI = label;
  manager.gameObject().transform().setRotation(engine::eulerDegrees({25, 0, 0}));
  follower.following = leader.transform();
}

PlayerController& CrowdScene::climber(glm::vec3 position, const std::string& name) {
  engine::GameObject& go = engine::instantiate(climberPrefab, position, {1, 0, 0, 0});
  go.name = name;
  auto& member = *go.getComponent<PlayerController>();
  member.camc = input;
  member.boss = boss;
  return member;
}

void CrowdScene::frame(int n) {
  for (int i = 0; i < n; ++i) world.frame(engine::Time::kFixedDeltaTime);
}

// An empty roster gets one frame first, so that the leader can join before the gap is counted:
// from one member, n = 10 asks for 9 more. Keep n at or above the present size, or the number
// passed is negative.
void CrowdScene::crowdOf(int n) {
  if (manager.playercrowd.empty()) frame();
  manager.addtoplayer(n - static_cast<int>(manager.playercrowd.size()));
  frame();
}

std::vector<PlayerController*> CrowdScene::roster() const {
  std::vector<PlayerController*> out;
  for (auto& m : manager.playercrowd) out.push_back(m.get());
  return out;
}

}  // namespace test
