#include "app/Runner.hpp"

#include "app/AssetFolder.hpp"
#include "app/Dump.hpp"
#include "app/GameTrace.hpp"
#include "app/PlatformSetup.hpp"
#include "app/Trace.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/LoadError.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/ui/UiComponents.hpp"
#include "engine/ui/UiSystem.hpp"
#include "flow/FlowComponents.hpp"
#include "platform/files/DataFolder.hpp"
#include "platform/log/Log.hpp"
#include "services/ServiceComponents.hpp"

#include <filesystem>
#include <iostream>

namespace app {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

int fail(const std::string& line) {
  std::cerr << "swarmclimb: " << line << '\n';
  return 1;
}

// Options whose subsystems have not landed yet answer plainly instead of being ignored.
std::optional<std::string> unavailable(const Options& o) {
  if (o.levels) return "--levels";
  if (o.autoplay) return "--autoplay";
  if (o.recordFile) return "--record";
  if (o.screenshotFile) return "--screenshot";
  if (o.printOutbox) return "--outbox";
  if (!o.headless && !o.dumpScene) return "the window (run with --headless)";
  return std::nullopt;
}

void registerComponents() {
  engine::registerUiComponents(engine::ComponentRegistry::global());
  registerServiceComponents();
  registerFlowComponents();
}

}  // namespace

int run(const Options& options) {
  registerComponents();
  const std::filesystem::path assets = assetFolder();
  if (options.dumpScene) {
    auto scene = sceneInAssetFolder(assets, *options.dumpScene);
    if (!scene) return fail("\"" + *options.dumpScene + "\" is not a file inside the asset folder " + assets.string());
    return dumpScene(assets, *scene, std::cout) ? 0 : 1;
  }
  if (auto missing = unavailable(options)) {
    std::cerr << "swarmclimb: " << *missing << " is not available yet\n";
    return 2;
  }
  engine::World world(options.seed);
  std::unique_ptr<Trace> trace;
  if (options.traceFile) {
    trace = std::make_unique<Trace>(*options.traceFile, world);
    if (!trace->ok()) return fail("cannot write the trace file " + *options.traceFile);
  }
  const auto dataFolder = platform::files::resolveDataFolder(options.dataDir.value_or(""));
  if (!dataFolder) return fail("no data folder: give --data DIR (neither XDG_DATA_HOME nor HOME is set)");
  if (std::string error; !platform::files::createFolder(*dataFolder, error))
    return fail("cannot create the data folder " + dataFolder->string() + ": " + error);

  PlatformSetup platform(*dataFolder, world, options.socialProfile);
  std::optional<GameTrace> gameTrace;
  if (trace) gameTrace.emplace(*trace, platform.outbox());

  std::unique_ptr<engine::InputSource> input;
  if (options.inputFile) {
    std::string error;
    input = engine::ScriptedInput::load(*options.inputFile, error);
    if (!input) return fail(error);
  }
  engine::Input::install(world, std::move(input));
  engine::UiSystem::install(world);
  try {
    engine::installScenes(world, assets);
  } catch (const engine::LoadError& e) {
    return fail(e.what());
  }
  if (!world.sceneManager().loadNow(0)) return fail("the boot scene could not be loaded");

  for (long frame = 0; !options.frames || frame < *options.frames; ++frame) world.frame(kHeadlessFrame);
  return 0;
}

}  // namespace app
