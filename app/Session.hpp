#pragma once
// One run of the game, in three steps so that a host loop owns the frames: the desktop calls
// `while (session.frame()) {}`, a browser calls frame() once per animation-frame callback.
//
//   Session session(options);
//   if (session.start()) while (session.frame()) {}
//   return session.finish();
//
// A failure in any step is printed once on stderr; the steps after it do nothing and finish()
// returns its status.
#include "app/Failure.hpp"
#include "app/Options.hpp"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Input;
class Window;
class WindowInput;
class World;
}  // namespace engine

namespace app {

class PlatformSetup;
struct LevelFigures;
class LevelFiguresWatch;
class RunMonitor;
class RunStats;
class Trace;

class Session {
public:
  explicit Session(Options options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool start();   // builds the world and loads the boot scene; false if the run cannot begin
  bool frame();   // plays one frame; false once the run is over (its end reached, or failed)
  int finish();   // the exit status: 0, or that of the failure (a cut-off output file is one)

  const std::vector<LevelFigures>& levels() const;  // the figures of every level outcome so far
  // The level under way has its crowd at the top and its outcome to come (the boss fight).
  // Asked before a frame, it says whether that frame is one of the finale's.
  bool finaleUnderWay() const;
  const engine::World* world() const { return world_.get(); }  // none before start()

private:
  void setUp();
  void refuseOutputsOntoOwnFiles() const;
  void installAudio(const std::filesystem::path& assets);
  void installInput();
  bool step();  // true when this was the run's last frame
  void takeDueShots();
  bool takeOverview();  // true once taken
  void checkOutputs() const;
  template <class Step>
  bool guarded(Step step);

  Options options_;
  std::optional<int> failed_;  // the exit status once a step failed
  bool over_ = false;
  std::filesystem::path data_;

  // Declared in the order they are made, so that they go in the reverse one: the platform
  // services outlive the world, the window outlives the renderer the world owns.
  std::unique_ptr<PlatformSetup> platform_;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<Trace> trace_;
  std::unique_ptr<RunStats> stats_;
  std::unique_ptr<RunMonitor> monitor_;
  std::unique_ptr<LevelFiguresWatch> figures_;
  engine::Input* input_ = nullptr;
  engine::WindowInput* windowInput_ = nullptr;  // while the window's own input drives the game

  bool fixedStep_ = true;
  std::vector<TimedShot> shots_;  // by time
  std::size_t shotsTaken_ = 0;
  long frames_ = 0;
  std::optional<std::string> failedScene_;  // a scene load failed: play stops
  bool savingNoticeShown_ = false;
  std::optional<std::string> level_;  // the one level scene played, with --level
  int levelFrames_ = -1;              // frames since that level was shown, for the overview
  std::chrono::steady_clock::time_point last_;
};

// The data folder of the options, created if missing and `create` is true.
std::filesystem::path dataFolder(const Options& options, bool create = true);

}  // namespace app
