#include "app/Runner.hpp"

#include "app/AssetFolder.hpp"
#include "app/Dump.hpp"
#include "app/Trace.hpp"
#include "engine/assets/LoadError.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/core/World.hpp"
#include "platform/log/Log.hpp"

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
  if (o.inputFile) return "--input";
  if (o.recordFile) return "--record";
  if (o.screenshotFile) return "--screenshot";
  if (o.socialProfile) return "--social-profile";
  if (o.printOutbox) return "--outbox";
  if (!o.headless && !o.dumpScene) return "the window (run with --headless)";
  return std::nullopt;
}

}  // namespace

int run(const Options& options) {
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
  if (options.dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(*options.dataDir, ec);
    if (ec) return fail("cannot create the data folder " + *options.dataDir + ": " + ec.message());
  }

  engine::World world(options.seed);
  std::unique_ptr<Trace> trace;
  if (options.traceFile) {
    trace = std::make_unique<Trace>(*options.traceFile, world);
    if (!trace->ok()) return fail("cannot write the trace file " + *options.traceFile);
  }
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
