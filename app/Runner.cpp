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
  const auto file = dataFolder(options) / platform::outbox::Outbox::fileName;
  if (!platform::outbox::printOutbox(file, std::cout)) throw Failure("cannot read the outbox " + file.string());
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
