// Stored date-time texts ("2024##3##5##7##8##9"): read or refused with a reason, never a
// crash; whatever is read writes back to a text that reads as the same moment.
#include "flow/DateTimeText.hpp"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string problem;
  const auto value = VELD::parseDateTimeText(std::string_view(reinterpret_cast<const char*>(data), size), problem);
  if (!value) return 0;
  const auto again = VELD::parseDateTimeText(VELD::formatDateTimeText(*value), problem);
  if (!again || *again != *value) std::abort();
  VELD::displayDateTime(*value);
  return 0;
}
