// PNG decoding: any bytes give an image within the size limit or a reason, never a crash.
#include "platform/files/Png.hpp"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto image = platform::files::decodePng({data, size}, error);
  if (image && !image->consistent()) std::abort();
  return 0;
}
