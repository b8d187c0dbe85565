// The game in a browser page: the same session as the desktop, its frames driven by the
// browser's animation-frame callback instead of a loop (no ASYNCIFY: smaller and faster).
// The page (web/page/boot.js) turns the query string into the command line, mounts the
// IndexedDB-backed data folder and flushes it after the frames that saved.
#include "app/Failure.hpp"
#include "app/Options.hpp"
#include "app/Runner.hpp"
#include "app/Session.hpp"

#include <emscripten.h>

#include <iostream>
#include <memory>

namespace {

EM_JS(void, pageFrameDone, (double ms, bool finale), { Module.frameDone(ms, finale); });
EM_JS(void, pageRunOver, (int status), { Module.runOver(status); });

std::unique_ptr<app::Session> session;

// Each frame's main-thread time (fixed steps, updates, animator, draw submission) goes to the
// page, marked when it is one of the boss fight's: what a phone's frame budget is judged by.
void frame() {
  const bool finale = session->finaleUnderWay();
  const double start = emscripten_get_now();
  const bool more = session->frame();
  pageFrameDone(emscripten_get_now() - start, finale);
  if (more) return;
  emscripten_cancel_main_loop();
  const int status = session->finish();
  session.reset();  // closes the stores before the last flush
  pageRunOver(status);
}

}  // namespace

int main(int argc, char** argv) {
  app::Options options;
  try {
    options = app::parseOptions(argc, argv);
  } catch (const app::Failure& failure) {
    pageRunOver(app::report(failure, std::cerr));
    return 0;
  }
  if (!options.dataDir) options.dataDir = "/data";  // mounted by the page
  if (options.printOutbox || options.dumpScene) {  // they print and end
    pageRunOver(app::run(options));
    return 0;
  }
  session = std::make_unique<app::Session>(std::move(options));
  if (!session->start()) {
    pageRunOver(session->finish());
    session.reset();
    return 0;
  }
  emscripten_set_main_loop(frame, 0, false);
  return 0;
}
