#pragma once
// Deletes the stored keys of every int, float, string and bool persistent value registered in
// this run, in that order. Date-time values are left alone.
namespace VELD {

class HardDataCleaner {
public:
  HardDataCleaner() = delete;
  static void Clean();
};

}  // namespace VELD
