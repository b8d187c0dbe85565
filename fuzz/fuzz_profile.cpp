// Social sandbox profile files (--social-profile): loaded or refused with a reason.
#include "fuzz/FuzzFile.hpp"
#include "platform/social/SandboxProfile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  platform::social::loadSandboxProfile(writeFuzzFile("profile.json", data, size), error);
  return 0;
}
