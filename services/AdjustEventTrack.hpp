#pragma once
// Identifiers of the pre-configured attribution events. A value picks a table entry by its
// name text (never by its number), compared exactly, letter case included.
#include <optional>
#include <string_view>

enum class AdjustEventTrack { test_event = 0 };
enum class AdjustRevenueEventTrack { PREMIUM_USER = 0, GOLD_USER = 1, SILVER_USER = 2 };

// The name text of an identifier; none for a value outside the enumeration, which must match no
// entry (not even one whose identifier was left empty).
std::optional<std::string_view> identifierName(AdjustEventTrack track);
std::optional<std::string_view> identifierName(AdjustRevenueEventTrack track);
