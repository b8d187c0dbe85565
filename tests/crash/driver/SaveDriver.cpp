// Saves what the game saves (level index, tutorial flag, profile fields and picture, outbox
// rows) through the same platform classes, as fast as it can, and prints one line after each
// save returned. The crash test kills it at random moments and checks what survived.
//
//   save_driver DATA_DIR
//
// Each round n writes n everywhere, so a stored value shows which save it came from. On
// start it reports what it found ("open LEVEL ROWS") and carries on from there.
#include "platform/files/Png.hpp"
#include "platform/files/WholeFile.hpp"
#include "platform/outbox/Outbox.hpp"
#include "platform/prefs/PreferenceStore.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// Straight to the pipe: an acknowledgement printed is one the reader can already see.
void say(const std::string& line) {
  const std::string text = line + "\n";
  if (::write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::_Exit(3);
}

[[noreturn]] void fail(const std::string& what) {
  say("fail " + what);
  std::_Exit(1);
}

// The round number in the first pixel's bytes, so a picture shows which save wrote it.
std::vector<std::uint8_t> roundPixels(int round) {
  std::vector<std::uint8_t> pixels(64, 0xff);
  std::memcpy(pixels.data(), &round, sizeof round);
  return pixels;
}

platform::files::Bytes picture(int round) {
  platform::files::Image image{4, 4, roundPixels(round)};
  std::string error;
  auto png = platform::files::encodePng(image, error);
  if (png.empty()) fail("picture: " + error);
  return png;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fmt::print(stderr, "usage: save_driver DATA_DIR\n");
    return 2;
  }
  const std::filesystem::path data = argv[1];
  platform::prefs::PreferenceStore prefs(data / platform::prefs::PreferenceStore::fileName);
  platform::outbox::Outbox outbox(data / platform::outbox::Outbox::fileName);
  if (!prefs.persistent() || !outbox.persistent()) fail("the store is not on disk");
  const int level = prefs.getInt("LEVEL_INDEX", -1);
  say(fmt::format("open {} {}", level, outbox.records().size()));

  const auto folder = data / "userFacebookInfoFolder";
  std::string error;
  if (!std::filesystem::exists(folder) && !std::filesystem::create_directory(folder)) fail("picture folder");
  if (!prefs.setInt("TUTORIAL_SHOWN", 1)) fail("tutorial");
  say("ack tutorial 1");
  for (int n = level + 1;; ++n) {
    if (!prefs.setInt("LEVEL_INDEX", n)) fail("level");
    say(fmt::format("ack level {}", n));
    if (!prefs.setString("FACEBOOK_USER_NAME", fmt::format("Player {}", n))) fail("name");
    say(fmt::format("ack name {}", n));
    if (!prefs.setString("FACEBOOK_USER_EMAIL", fmt::format("player{}@example.org", n))) fail("email");
    say(fmt::format("ack email {}", n));
    if (!platform::files::writeFileAtomic(folder / "userFacebookProfilePicture.png", picture(n), error)) fail(error);
    say(fmt::format("ack picture {}", n));
    if (!outbox.record("app_event", {{"name", "Level Start"}, {"params", {{"Level", n}}}})) fail("outbox");
    say(fmt::format("ack row {}", n));
  }
}
