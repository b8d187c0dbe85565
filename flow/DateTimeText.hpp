#pragma once
// The stored form of a date-time: year, month, day, hour, minute and second as plain decimal
// numbers joined by "##" (5 March 2024 07:08:09 is "2024##3##5##7##8##9"). Finer parts are
// not kept.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace VELD {

// Milliseconds keep years 1 to 9999 well inside the clock's range.
using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

std::string formatDateTimeText(DateTime value);
// Nullopt when there are fewer than six pieces, one of them is not a number, or the numbers
// form no real date and time; `problem` then says which. Pieces after the sixth are ignored.
std::optional<DateTime> parseDateTimeText(std::string_view text, std::string& problem);
// One piece: a signed decimal 32-bit number, white space around it allowed; nullopt for
// anything else (a damaged piece must not turn into a made-up time).
std::optional<int> parseDateTimePiece(std::string_view piece);
// "2024-03-05 07:08:09", for the log.
std::string displayDateTime(DateTime value);

}  // namespace VELD
