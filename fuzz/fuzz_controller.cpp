// Animator controller files: loaded or refused with one line, and a loaded one runs.
#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/anim/AnimatorSystem.hpp"
#include "engine/core/World.hpp"
#include "fuzz/FuzzFile.hpp"
#include "platform/log/Log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A static initialiser, so the console is silenced once per process and not on every input.
  static bool quiet = (platform::log::setConsole(false), true);
  (void)quiet;
  // writeFuzzFile creates no subfolders, so "anim" must exist before the file is opened.
  std::filesystem::create_directories(fuzzFolder() / "anim");
  writeFuzzFile("anim/fuzz.json", data, size);
  auto controller = engine::AnimatorController::load(fuzzFolder(), "anim/fuzz.json");
  // A refused file is an accepted outcome, not a failure.
  if (!controller) return 0;
  engine::World world;
  engine::AnimatorSystem::install(world, fuzzFolder());
  auto& animator = world.createObject("Fuzzed").addComponent<engine::Animator>();
  animator.setController(controller);
  // Each trigger gets a frame of its own, and is set whether or not the loaded controller defines
  // it.
  for (const auto& p : {"idle", "climb", "attack"}) {
    animator.setTrigger(p);
    world.frame(1.0f / 60);
  }
  return 0;
}
