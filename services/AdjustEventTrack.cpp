/*
 * Gives each event enumerator its own spelling as text; a value outside the listed cases, such as
 * one cast from an integer, yields nullopt.
 */
#include "services/AdjustEventTrack.hpp"

std::optional<std::string_view> identifierName(AdjustEventTrack track) {
  switch (track) {
    case AdjustEventTrack::test_event: return "test_event";
  }
  return std::nullopt;
}

std::optional<std::string_view> identifierName(AdjustRevenueEventTrack track) {
  switch (track) {
    case AdjustRevenueEventTrack::PREMIUM_USER: return "PREMIUM_USER";
    case AdjustRevenueEventTrack::GOLD_USER: return "GOLD_USER";
    case AdjustRevenueEventTrack::SILVER_USER: return "SILVER_USER";
  }
  return std::nullopt;
}
