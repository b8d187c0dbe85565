#include "app/Session.hpp"

#include "app/AssetFolder.hpp"
#include "app/Bot.hpp"
#include "app/GameLayers.hpp"
#include "app/LevelFigures.hpp"
#include "app/LevelTrial.hpp"
#include "app/Overview.hpp"
#include "app/PlatformSetup.hpp"
#include "app/Registration.hpp"
#include "app/RunMonitor.hpp"
#include "app/RunStats.hpp"
#include "app/ScreenMessage.hpp"
#include "app/Trace.hpp"
#include "engine/anim/AnimatorSystem.hpp"
#include "engine/audio/AudioSystem.hpp"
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
#include "flow/PauseCtrl.hpp"
#include "game/GameManager.hpp"
#include "game/LevelOutcomes.hpp"
#include "game/OutcomeSounds.hpp"
#include "platform/log/Log.hpp"
#include "platform/files/DataFolder.hpp"
#include "platform/files/Png.hpp"
#include "platform/files/WholeFile.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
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

// The engine services every run has: physics with the game's layers, the animator, UI and input.
// A broken layer file stops the run: without its matrix the crowd would collide with itself.
void installSystems(engine::World& world, const std::filesystem::path& assets) {
  engine::CollisionLayers layers;
  if (!loadGameLayers(assets, layers)) throw Failure::alreadyLogged();
  auto& physics = engine::PhysicsWorld::install(world);
  physics.setLayers(layers);
  engine::AnimatorSystem::install(world, assets);
  engine::UiSystem::install(world);
  playOutcomeSounds(LevelOutcomes::install(world));
  try {
    engine::installScenes(world, assets, physics.layers().byName());
  } catch (const engine::LoadError& e) {
    throw Failure(e.what());
  }
  // The boot scene alone would sit waiting for a level that can never come.
  if (world.sceneManager().sceneCount() < 2) throw Failure("build.json: scenes: no level scene after the boot scene");
}

void saveScreenshot(const engine::Window& window, const std::string& file) {
  platform::files::Image image{window.width(), window.height(), window.readPixels()};
  std::string error;
  auto png = platform::files::encodePng(image, error);
  if (png.empty() || !platform::files::writeFileAtomic(file, png, error))
    throw Failure("cannot save the screenshot " + file + ": " + error);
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

std::filesystem::path dataFolder(const Options& options, bool create) {
  const auto data = platform::files::resolveDataFolder(options.dataDir.value_or(""));
  if (!data) throw Failure("no data folder: give --data DIR (neither XDG_DATA_HOME nor HOME is set)");
  std::string error;
  if (create && !platform::files::createFolder(*data, error)) throw Failure("cannot create the data folder " + data->string() + ": " + error);
  return *data;
}

Session::Session(Options options) : options_(std::move(options)) {}

Session::~Session() = default;

template <class Step>
bool Session::guarded(Step step) {
  if (failed_ || over_) return false;
  try {
    return step();
  } catch (const Failure& failure) {
    failed_ = report(failure, std::cerr);
    return false;
  }
}

bool Session::start() {
  return guarded([this] {
    setUp();
    return true;
  });
}

bool Session::frame() {
  return guarded([this] {
    over_ = step();
    return !over_;
  });
}

int Session::finish() {
  if (failed_) return *failed_;
  try {
    checkOutputs();
  } catch (const Failure& failure) {
    return report(failure, std::cerr);
  }
  return 0;
}

void Session::setUp() {
  const std::filesystem::path assets = assetFolder();
  data_ = dataFolder(options_);
  refuseOutputsOntoOwnFiles();
  registerComponents();
  std::optional<std::filesystem::path> profile;
  if (options_.socialProfile) profile = *options_.socialProfile;
  if (options_.levelFile) {
    level_ = sceneInAssetFolder(assets, *options_.levelFile);
    std::error_code ec;
    if (!level_ || !std::filesystem::is_regular_file(assets / *level_, ec))
      throw Failure("\"" + *options_.levelFile + "\" is not a file inside the asset folder " + assets.string());
  }
  platform_ = std::make_unique<PlatformSetup>(data_, profile, !level_);
  if (platform_->folderInUse()) throw Failure("the data folder " + data_.string() + " is in use by another copy of the game");
  if (!options_.headless) {
    try {
      window_ = std::make_unique<engine::Window>("swarmclimb", 540, 960);
    } catch (const std::exception& e) {
      throw Failure(std::string(e.what()) + " (use --headless to run without a window)");
    }
  }
  world_ = std::make_unique<engine::World>(options_.seed);
  platform_->deliverTo(world_.get());
  if (options_.traceFile) {
    trace_ = std::make_unique<Trace>(*options_.traceFile, *world_, platform_->outbox());
    if (!trace_->ok()) throw Failure("cannot write the trace file " + *options_.traceFile);
  }
  if (options_.statsFile) {
    stats_ = std::make_unique<RunStats>(*options_.statsFile, *world_);
    if (!stats_->ok()) throw Failure("cannot write the stats file " + *options_.statsFile);
  }
  monitor_ = std::make_unique<RunMonitor>(*world_, options_.headless && !options_.quiet ? &std::cout : nullptr);
  figures_ = std::make_unique<LevelFiguresWatch>(*world_);
  installSystems(*world_, assets);
  std::string levelName;
  if (level_) levelName = playOnly(*world_, *level_);
  installAudio(assets);
  PauseCtrl::allowed = window_ && !options_.autoplay;  // the bot has no hand for Resume
  input_ = &engine::Input::install(*world_);
  if (window_) engine::RenderSystem::install(*world_, *window_, assets);
  installInput();
  if (options_.debugKeys)
    world_->sceneManager().addLoadedListener([](const engine::Scene&) {
      if (GameManager* gm = GameManager::live()) gm->gameObject().addComponent<LevelDebugKeys>();
    });
  if (!world_->sceneManager().loadNow(0)) throw Failure("the boot scene could not be loaded");
  if (level_) cycleThroughOne(*world_, levelName);
  // The overview is taken once the level has run a frame: its hives have spawned, its labels
  // show their values.
  if (options_.overview)
    world_->sceneManager().addLoadedListener([this](const engine::Scene& scene) { levelFrames_ = scene.buildIndex >= 1 ? 0 : -1; });

  // Headless, replayed and timed-shot runs step by a fixed 1/60 s so that they repeat exactly
  // (a shot then shows the moment a headless run's trace names), and so does a window asked to
  // (its frames then match a headless run's one for one); a played window follows the clock (a
  // long stall counts as a tenth of a second).
  fixedStep_ = !window_ || options_.fixedStep || options_.inputFile || !options_.shots.empty() || options_.overview;
  shots_ = options_.shots;
  std::stable_sort(shots_.begin(), shots_.end(), [](const TimedShot& a, const TimedShot& b) { return a.time < b.time; });
  last_ = std::chrono::steady_clock::now();
}

namespace {

// The same file by its path or as a link of it (a file that does not exist yet only by path).
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code kind;
  // Devices and pipes (/dev/null, /dev/stdout) take several writers as they always do.
  if (std::filesystem::exists(a, kind) && !std::filesystem::is_regular_file(a, kind)) return false;
  std::error_code ea, eb, ec;
  const auto canonicalA = std::filesystem::weakly_canonical(a, ea), canonicalB = std::filesystem::weakly_canonical(b, eb);
  return (!ea && !eb && canonicalA == canonicalB) || std::filesystem::equivalent(a, b, ec);
}

}  // namespace

// An output file written over the game's own store would destroy the player's progress; one
// written over an input (a recording replayed) destroys it before it is read; two outputs on
// one file write over each other.
void Session::refuseOutputsOntoOwnFiles() const {
  struct Output {
    const char* option;
    std::string file;
    bool streamed;  // written as the run goes, not replaced whole at once
  };
  std::vector<Output> outputs;
  if (options_.traceFile) outputs.push_back({"--trace", *options_.traceFile, true});
  if (options_.recordFile) outputs.push_back({"--record", *options_.recordFile, true});
  if (options_.statsFile) outputs.push_back({"--stats", *options_.statsFile, true});
  if (options_.screenshotFile) outputs.push_back({"--screenshot", *options_.screenshotFile, false});
  for (const TimedShot& shot : options_.shots) outputs.push_back({"--shot-at", shot.file, false});
  for (const char* store : {platform::prefs::PreferenceStore::fileName, platform::outbox::Outbox::fileName})
    for (const char* suffix : {"", "-wal", "-shm"}) {
      const auto kept = data_ / (std::string(store) + suffix);
      for (const Output& output : outputs)
        if (sameFile(output.file, kept))
          throw UsageError(std::string(output.option) + " " + output.file + " is the game's own " + store + "; choose another file");
    }
  std::vector<std::pair<const char*, std::string>> inputs;
  if (options_.inputFile) inputs.emplace_back("--input", *options_.inputFile);
  if (options_.socialProfile) inputs.emplace_back("--social-profile", *options_.socialProfile);
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const Output& output = outputs[i];
    auto refuse = [&](const char* other) {
      throw UsageError(std::string(output.option) + " " + output.file + " is also the " + other + " file; choose another file");
    };
    for (const auto& [input, read] : inputs)
      if (sameFile(output.file, read)) refuse(input);
    // Pictures replace a file whole, so several may name one; a file written as the run goes
    // shares with nothing.
    for (std::size_t j = 0; j < i; ++j)
      if ((output.streamed || outputs[j].streamed) && sameFile(output.file, outputs[j].file)) refuse(outputs[j].option);
  }
}

// The game's sounds, each one played traced. Only a window is heard: a headless run opens no
// audio device, and a machine without one plays on silent.
void Session::installAudio(const std::filesystem::path& assets) {
  std::string error;
  auto bank = engine::SoundBank::load(assets / "sounds.json", error);
  if (!bank) throw Failure(error);
  auto& audio = engine::AudioSystem::install(*world_, std::move(*bank));
  if (trace_) trace_->listenTo(audio);
  if (window_ && !audio.openDevice(error)) platform::log::warning("no sound: {}", error);
  audio.startMusic();
}

// The window's own input, replaced by a replay or the bot, and recorded if asked.
void Session::installInput() {
  if (window_) {
    auto source = std::make_unique<engine::WindowInput>(*window_);
    windowInput_ = source.get();
    input_->setSource(std::move(source));
  }
  std::string error;
  if (options_.inputFile) {
    auto replay = engine::ScriptedInput::load(*options_.inputFile, error);
    if (!replay) throw Failure(error);
    input_->setSource(std::move(replay));
    windowInput_ = nullptr;  // the window's source is gone with the swap
  }
  if (options_.autoplay) {
    const engine::Window* shown = window_.get();
    input_->setSource(std::make_unique<Bot>(
        *world_, [shown] { return shown ? glm::ivec2(shown->width(), shown->height()) : glm::ivec2(540, 960); },
        options_.botSteers));
    windowInput_ = nullptr;
  }
  if (options_.recordFile && !input_->record(*options_.recordFile, error)) throw Failure(error);
}

bool Session::step() {
  if (options_.frames && frames_ >= *options_.frames) return true;
  float dt = kFixedFrame;
  if (!fixedStep_) {
    const auto now = std::chrono::steady_clock::now();
    dt = frames_ == 0 ? kFixedFrame : std::clamp(std::chrono::duration<float>(now - last_).count(), 0.0f, 0.1f);
    last_ = now;
  }
  // A window whose input was replaced (the bot, a replay) still answers its desktop: the close
  // button and SIGINT/SIGTERM, which SDL turns into a quit event.
  const bool quit = window_ && (windowInput_ ? windowInput_->quitRequested() : drainDesktopEvents());
  world_->frame(dt);
  if (stats_) stats_->afterFrame();
  if (trace_) trace_->afterFrame();
  figures_->afterFrame();
  if (takeOverview()) return true;
  // Said once, whether saves fail or the data folder takes none (a level played with --level
  // keeps nothing on purpose).
  if (window_ && !savingNoticeShown_ && (platform_->failedSaves() > 0 || (!level_ && !platform_->saving()))) {
    showScreenMessage(*world_, "progress is not being saved", MessageKind::Strip);
    savingNoticeShown_ = true;
  }
  if (const std::string* failed = world_->sceneManager().failedLoad(); failed && !failedScene_) {
    failedScene_ = *failed;
    stopPlay(*world_, *failed, window_ != nullptr);
  }
  takeDueShots();
  ++frames_;
  const bool last = quit || (failedScene_ && !window_) || (options_.frames && frames_ == *options_.frames) ||
                    (options_.levels && monitor_->outcomes() >= *options_.levels) ||
                    (!options_.frames && !options_.levels && !shots_.empty() && shotsTaken_ == shots_.size());
  if (window_) {
    if (last && options_.screenshotFile) saveScreenshot(*window_, *options_.screenshotFile);
    window_->swap();
  }
  return last;
}

bool Session::takeOverview() {
  if (!options_.overview || !window_ || levelFrames_ < 0 || ++levelFrames_ < 2) return false;
  std::string error;
  if (!saveOverview(*world_, *window_, *options_.screenshotFile, error))
    throw Failure("cannot save the overview " + *options_.screenshotFile + ": " + error);
  return true;
}

const std::vector<LevelFigures>& Session::levels() const {
  static const std::vector<LevelFigures> none;
  return figures_ ? figures_->levels() : none;
}

bool Session::finaleUnderWay() const { return figures_ && figures_->finaleUnderWay(); }

void Session::takeDueShots() {
  if (!window_) return;
  for (; shotsTaken_ < shots_.size() && world_->clock().time >= shots_[shotsTaken_].time - 1e-9; ++shotsTaken_)
    saveScreenshot(*window_, shots_[shotsTaken_].file);
}

void Session::checkOutputs() const {
  if (failedScene_) throw Failure("play stopped: a scene could not be loaded (the line above says why)");
  if (options_.overview && levelFrames_ < 2) throw Failure("no overview: the run ended before the level was shown");
  if (window_ && shotsTaken_ < shots_.size())
    throw Failure(fmt::format("no screenshot {}: the run ended at {:.2f} s, before {} s of game time", shots_[shotsTaken_].file,
                              world_->clock().time, shots_[shotsTaken_].time));
  // Lines are flushed as they go, so a full disk shows here: a cut-off file is no success.
  if (trace_ && !trace_->ok()) throw Failure("writing the trace file " + *options_.traceFile + " failed; it is incomplete");
  if (stats_ && !stats_->ok()) throw Failure("writing the stats file " + *options_.statsFile + " failed; it is incomplete");
  if (input_ && input_->recordFailed()) throw Failure("writing the input record " + *options_.recordFile + " failed; it is incomplete");
  if (const int failed = platform_ ? platform_->failedSaves() : 0)
    throw Failure(fmt::format("{} save{} failed; progress is not being saved in {}", failed, failed == 1 ? "" : "s", data_.string()));
}

}  // namespace app
