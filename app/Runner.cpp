#include "app/Runner.hpp"

#include "app/AssetFolder.hpp"
#include "app/Dump.hpp"
#include "app/LevelCheck.hpp"
#include "app/Registration.hpp"
#include "app/Session.hpp"
#include "platform/outbox/Outbox.hpp"

#include <iostream>

namespace app {
namespace {

// --dump and --outbox print and end; every other run plays.
void runCommand(const Options& options) {
  if (options.dumpScene) {
    const std::filesystem::path assets = assetFolder();
    registerComponents();
    auto scene = sceneInAssetFolder(assets, *options.dumpScene);
    if (!scene) throw Failure("\"" + *options.dumpScene + "\" is not a file inside the asset folder " + assets.string());
    if (!dumpScene(assets, *scene, std::cout)) throw Failure::alreadyLogged();
    return;
  }
  // Only reads: a missing folder is not made, a damaged outbox is not moved aside.
  const auto file = dataFolder(options, false) / platform::outbox::Outbox::fileName;
  std::string error;
  if (!platform::outbox::printOutbox(file, std::cout, error)) throw Failure("cannot read the outbox " + file.string() + ": " + error);
}

}  // namespace

int run(const Options& options) {
  if (options.dumpScene || options.printOutbox) {
    try {
      runCommand(options);
      return 0;
    } catch (const Failure& failure) {
      return report(failure, std::cerr);
    }
  }
  if (options.checkLevels) return checkLevels(options, std::cout);
  Session session(options);
  if (session.start())
    while (session.frame()) {
    }
  return session.finish();
}

}  // namespace app
