/*
 * Deletes from the store the int, float, string and bool keys registered so far this run.
 */
#include "flow/HardDataCleaner.hpp"

#include "flow/HardData.hpp"

namespace VELD {

void HardDataCleaner::Clean() {
  HardData<std::int32_t>::ResetAllHardData();
  HardData<float>::ResetAllHardData();
  HardData<std::string>::ResetAllHardData();
  HardData<bool>::ResetAllHardData();
}

}  // namespace VELD
