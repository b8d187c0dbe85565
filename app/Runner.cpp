#include "app/Runner.hpp"

#include "app/AssetFolder.hpp"
#include "app/Bot.hpp"
#include "app/Dump.hpp"
#include "app/LevelCheck.hpp"
#include "app/LevelTrial.hpp"
#include "app/Overview.hpp"
#include "app/PlatformSetup.hpp"
#include "app/Registration.hpp"
#include "app/RunMonitor.hpp"
#include "app/ScreenMessage.hpp"
#include "app/Trace.hpp"
#include "engine/anim/AnimatorSystem.hpp"
#include "engine/assets/LoadError.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Window.hpp"
#include "engine/render/WindowInput.hpp"
#include "engine/ui/UiSystem.hpp"
#include "flow/LevelDebugKeys.hpp"
#include "game/GameManager.hpp"
#include "platform/files/DataFolder.hpp"
#include "platform/files/Png.hpp"
#include "platform/files/WholeFile.hpp"
#include "platform/log/Log.hpp"
#include "platform/outbox/Outbox.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>

namespace app {
namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;

// Empties the window's event queue (unread, it would fill up and drop the quit) and says
// whether the desktop asked the program to quit.
bool drainDesktopEvents() {
  bool quit = false;
  for (SDL_Event event; SDL_PollEvent(&event);) quit |= event.type == SDL_QUIT;
  return quit;
}

int fail(const std::string& line) {
  std::cerr << "swarmclimb: " << line << '\n';
  return 1;
}

int usageError(const std::string& line) {
  std::cerr << "swarmclimb: " << line << '\n' << usage();
  return 2;
}

// The engine services every run has: physics with the game's layers, the animator, UI and input.
// False when the layer file is broken: without its matrix the crowd would collide with itself.
bool installSystems(engine::World& world, const std::filesystem::path& assets) {
  auto& physics = engine::PhysicsWorld::install(world);
  const auto layerFile = assets / "physics.json";
  std::error_code ec;
  if (std::filesystem::exists(layerFile, ec) || ec) {  // one it cannot look at is reported by the load
    engine::CollisionLayers layers;
    if (!layers.load(layerFile.string())) return false;
    physics.setLayers(layers);
  }
  engine::AnimatorSystem::install(world, assets);
  engine::UiSystem::install(world);
  return true;
}

bool saveScreenshot(const engine::Window& window, const std::string& file, std::string& error) {
  platform::files::Image image{window.width(), window.height(), window.readPixels()};
  auto png = platform::files::encodePng(image, error);
  return !png.empty() && platform::files::writeFileAtomic(file, png, error);
}

// A level that could not be built leaves the last scene running, its pass panel still up; play
// must not go on from there as if the level had loaded. The scene is cleared and, in a window,
// a panel says what happened (the error line already named the file and field).
void stopPlay(engine::World& world, const std::string& scene, bool window) {
  for (engine::GameObject* root : world.roots())
    if (!root->keptAcrossLoads()) world.destroy(*root);
  if (window) showScreenMessage(world, "This level could not be loaded:\n" + scene, MessageKind::Panel);
}

}  // namespace

int run(const Options& options, std::vector<LevelFigures>* levels) {
  const std::filesystem::path assets = assetFolder();
  if (options.dumpScene) {
    registerComponents();
    auto scene = sceneInAssetFolder(assets, *options.dumpScene);
    if (!scene) return fail("\"" + *options.dumpScene + "\" is not a file inside the asset folder " + assets.string());
    return dumpScene(assets, *scene, std::cout) ? 0 : 1;
  }
  if ((options.screenshotFile || !options.shots.empty()) && options.headless)
    return usageError(std::string(options.screenshotFile ? "--screenshot" : "--shot-at") + " needs the window; drop --headless");
  if (options.inputFile && options.autoplay) return usageError("--input and --autoplay both drive the game; choose one");
  if (options.overview && !(options.levelFile && options.screenshotFile))
    return usageError("--overview needs --level FILE and --screenshot FILE");
  if (options.checkLevels) {
    if (options.autoplay || options.inputFile || options.screenshotFile || !options.shots.empty() || options.frames || options.levels || options.traceFile)
      return usageError("--check-levels plays the levels itself; it takes only --level, --data and --seed");
    return checkLevels(options, std::cout);
  }
  std::optional<std::string> level;
  if (options.levelFile) {
    level = sceneInAssetFolder(assets, *options.levelFile);
    std::error_code ec;
    if (!level || !std::filesystem::is_regular_file(assets / *level, ec))
      return fail("\"" + *options.levelFile + "\" is not a file inside the asset folder " + assets.string());
  }

  const auto data = platform::files::resolveDataFolder(options.dataDir.value_or(""));
  if (!data) return fail("no data folder: give --data DIR (neither XDG_DATA_HOME nor HOME is set)");
  std::string error;
  if (!platform::files::createFolder(*data, error)) return fail("cannot create the data folder " + data->string() + ": " + error);
  if (options.printOutbox) {
    const auto file = *data / platform::outbox::Outbox::fileName;
    return platform::outbox::printOutbox(file, std::cout) ? 0 : fail("cannot read the outbox " + file.string());
  }

  registerComponents();
  std::optional<std::filesystem::path> profile;
  if (options.socialProfile) profile = *options.socialProfile;
  PlatformSetup platform(*data, profile, !level);
  if (platform.folderInUse()) return fail("the data folder " + data->string() + " is in use by another copy of the game");

  // Made before the world so that it outlives the renderer the world owns.
  std::unique_ptr<engine::Window> window;
  if (!options.headless) {
    try {
      window = std::make_unique<engine::Window>("swarmclimb", 540, 960);
    } catch (const std::exception& e) {
      return fail(std::string(e.what()) + " (use --headless to run without a window)");
    }
  }
  engine::World world(options.seed);
  platform.deliverTo(&world);
  std::unique_ptr<Trace> trace;
  if (options.traceFile) {
    trace = std::make_unique<Trace>(*options.traceFile, world);
    if (!trace->ok()) return fail("cannot write the trace file " + *options.traceFile);
  }
  std::unique_ptr<RunStats> stats;
  if (options.statsFile) {
    stats = std::make_unique<RunStats>(*options.statsFile, world);
    if (!stats->ok()) return fail("cannot write the stats file " + *options.statsFile);
  }
  RunMonitor monitor(world, platform.outbox(), trace.get(), options.headless && !options.quiet ? &std::cout : nullptr, stats.get());
  try {
    if (!installSystems(world, assets)) return 1;  // the layer file said why
    auto& physics = *world.system<engine::PhysicsWorld>();
    engine::installScenes(world, assets, [&physics](const std::string& name) -> std::optional<int> {
      const int index = physics.layers().find(name);
      return index >= 0 ? std::optional<int>(index) : std::nullopt;
    });
    if (level) playOnly(world, *level);
  } catch (const engine::LoadError& e) {
    return fail(e.what());
  }

  engine::WindowInput* windowInput = nullptr;
  auto& input = engine::Input::install(world);
  if (window) {
    engine::RenderSystem::install(world, *window, assets);
    auto source = std::make_unique<engine::WindowInput>(*window);
    windowInput = source.get();
    input.setSource(std::move(source));
  }
  if (options.inputFile) {
    auto replay = engine::ScriptedInput::load(*options.inputFile, error);
    if (!replay) return fail(error);
    input.setSource(std::move(replay));
    windowInput = nullptr;  // the window's source is gone with the swap
  }
  if (options.autoplay) {
    const engine::Window* shown = window.get();
    input.setSource(std::make_unique<Bot>(
        world, [shown] { return shown ? glm::ivec2(shown->width(), shown->height()) : glm::ivec2(540, 960); },
        options.botSteers));
    windowInput = nullptr;
  }
  if (options.recordFile && !input.record(*options.recordFile, error)) return fail(error);

  if (options.debugKeys)
    world.sceneManager().addLoadedListener([&world](const engine::Scene&) {
      if (GameManager* gm = GameManager::live()) gm->gameObject().addComponent<LevelDebugKeys>();
    });
  if (!world.sceneManager().loadNow(0)) return fail("the boot scene could not be loaded");
  if (level) cycleThroughOne(world);
  // The overview is taken once the level has run a frame: its hives have spawned, its labels
  // show their values.
  int levelFrames = -1;
  if (options.overview)
    world.sceneManager().addLoadedListener([&levelFrames](const engine::Scene& scene) { levelFrames = scene.buildIndex >= 1 ? 0 : -1; });

  // Headless, replayed and timed-shot runs step by a fixed 1/60 s so that they repeat exactly
  // (a shot then shows the moment a headless run's trace names); a played window follows the
  // clock (a long stall counts as a tenth of a second).
  const bool fixedStep = !window || options.inputFile || !options.shots.empty() || options.overview;
  std::vector<TimedShot> shots = options.shots;
  std::stable_sort(shots.begin(), shots.end(), [](const TimedShot& a, const TimedShot& b) { return a.time < b.time; });
  std::size_t shotsTaken = 0;
  std::optional<std::string> failedScene;
  bool savingNoticeShown = false;
  auto last = std::chrono::steady_clock::now();
  for (long frame = 0; !options.frames || frame < *options.frames; ++frame) {
    float dt = kFixedFrame;
    if (!fixedStep) {
      const auto now = std::chrono::steady_clock::now();
      dt = frame == 0 ? kFixedFrame : std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, 0.1f);
      last = now;
    }
    // A window whose input was replaced (the bot, a replay) still answers its desktop: the close
    // button and SIGINT/SIGTERM, which SDL turns into a quit event.
    const bool quit = window && (windowInput ? windowInput->quitRequested() : drainDesktopEvents());
    world.frame(dt);
    monitor.afterFrame();
    if (options.overview && levelFrames >= 0 && ++levelFrames > 1) {
      if (!saveOverview(world, *window, *options.screenshotFile, error))
        return fail("cannot save the overview " + *options.screenshotFile + ": " + error);
      break;
    }
    if (window && !savingNoticeShown && platform.failedSaves() > 0) {
      showScreenMessage(world, "progress is not being saved", MessageKind::Strip);
      savingNoticeShown = true;
    }
    if (const std::string* failed = world.sceneManager().failedLoad(); failed && !failedScene) {
      failedScene = *failed;
      stopPlay(world, *failed, window != nullptr);
    }
    if (window)
      for (; shotsTaken < shots.size() && world.clock().time >= shots[shotsTaken].time - 1e-9; ++shotsTaken)
        if (!saveScreenshot(*window, shots[shotsTaken].file, error))
          return fail("cannot save the screenshot " + shots[shotsTaken].file + ": " + error);
    const bool last = quit || (failedScene && !window) || (options.frames && frame + 1 == *options.frames) || (options.levels && monitor.outcomes() >= *options.levels) ||
                      (!options.frames && !options.levels && !shots.empty() && shotsTaken == shots.size());
    if (window) {
      if (last && options.screenshotFile && !saveScreenshot(*window, *options.screenshotFile, error))
        return fail("cannot save the screenshot " + *options.screenshotFile + ": " + error);
      window->swap();
    }
    if (last) break;
  }
  if (failedScene) return fail("play stopped: a scene could not be loaded (the line above says why)");
  if (window && shotsTaken < shots.size())
    return fail(fmt::format("no screenshot {}: the run ended at {:.2f} s, before {} s of game time", shots[shotsTaken].file,
                            world.clock().time, shots[shotsTaken].time));
  // Lines are flushed as they go, so a full disk shows here: a cut-off file is no success.
  if (trace && !trace->ok()) return fail("writing the trace file " + *options.traceFile + " failed; it is incomplete");
  if (stats && !stats->ok()) return fail("writing the stats file " + *options.statsFile + " failed; it is incomplete");
  if (input.recordFailed()) return fail("writing the input record " + *options.recordFile + " failed; it is incomplete");
  if (options.overview && levelFrames < 0) return fail("no overview: the run ended before the level was shown");
  if (levels) *levels = monitor.levels();
  if (const int failed = platform.failedSaves())
    return fail(fmt::format("{} save{} failed; progress is not being saved in {}", failed, failed == 1 ? "" : "s", data->string()));
  return 0;
}

}  // namespace app
