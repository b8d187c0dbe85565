/*
 * Converts date-times to and from the stored "##" text, and to a fixed-width form for the log.
 * Both writers go through split, which drops the milliseconds. The parser cuts out up to six
 * pieces, reads each as an integer, checks the ranges and last asks the calendar whether the day
 * exists. For years 1 to 9999, stored text reads back as the same whole second.
 */
#include "flow/DateTimeText.hpp"

#include <fmt/format.h>

#include <charconv>
#include <vector>

namespace VELD {
namespace {

using namespace std::chrono;

struct Fields {
  int year, month, day, hour, minute, second;
};

Fields split(DateTime value) {
  // floor rounds towards the past before 1970 too, so the time of day is never negative: one
  // millisecond before the epoch becomes 23:59:59 of the previous day.
  const auto secondsSinceEpoch = floor<seconds>(value);
  const auto dayPoint = floor<days>(secondsSinceEpoch);
  const year_month_day date(dayPoint);
  const hh_mm_ss clock(secondsSinceEpoch - dayPoint);
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(clock.hours().count()),
          static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count())};
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string formatDateTimeText(DateTime value) {
  const Fields f = split(value);
  return fmt::format("{}##{}##{}##{}##{}##{}", f.year, f.month, f.day, f.hour, f.minute, f.second);
}

std::string displayDateTime(DateTime value) {
  const Fields f = split(value);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", f.year, f.month, f.day, f.hour, f.minute, f.second);
}

std::optional<int> parseDateTimePiece(std::string_view piece) {
  while (!piece.empty() && isSpace(piece.front())) piece.remove_prefix(1);
  while (!piece.empty() && isSpace(piece.back())) piece.remove_suffix(1);
  // from_chars takes a minus but no plus, so one plus is removed. "+-5" keeps its plus and fails,
  // as does a lone "+".
  if (piece.size() > 1 && piece.front() == '+' && piece[1] != '-') piece.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // Reading must reach the end of the piece, or "12x" would pass as 12. A number too large for an
  // int arrives as an error.
  if (piece.empty() || error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
  return value;
}

std::optional<DateTime> parseDateTimeText(std::string_view text, std::string& problem) {
  std::vector<int> pieces;
  // An empty text still yields one empty piece, so it fails as part 1 and not as a missing part.
  for (std::size_t at = 0; pieces.size() < 6;) {
    const std::size_t next = text.find("##", at);
    const std::string_view piece = text.substr(at, next == std::string_view::npos ? next : next - at);
    const auto number = parseDateTimePiece(piece);
    if (!number) {
      // Parts are counted from 1, and the quoted piece is cut to 24 characters to keep the message
      // short.
      problem = fmt::format("part {} (\"{}\") is not a whole number", pieces.size() + 1, piece.substr(0, 24));
      return std::nullopt;
    }
    pieces.push_back(*number);
    if (next == std::string_view::npos) break;
    at = next + 2;
  }
  if (pieces.size() < 6) {
    problem = fmt::format("it has {} of the 6 parts", pieces.size());
    return std::nullopt;
  }
  // Range checks first: the calendar types keep their numbers in narrow integers.
  const bool inRange = pieces[0] >= 1 && pieces[0] <= 9999 && pieces[1] >= 1 && pieces[1] <= 12 && pieces[2] >= 1 &&
                       pieces[2] <= 31 && pieces[3] >= 0 && pieces[3] < 24 && pieces[4] >= 0 && pieces[4] < 60 &&
                       pieces[5] >= 0 && pieces[5] < 60;
  // Out-of-range numbers are replaced by 1 just to build a date, which is then rejected through
  // inRange. ok() catches days the ranges let through, such as 30 February.
  const year_month_day date{year(inRange ? pieces[0] : 1), month(inRange ? static_cast<unsigned>(pieces[1]) : 1),
                            day(inRange ? static_cast<unsigned>(pieces[2]) : 1)};
  if (!inRange || !date.ok()) {
    problem = "its numbers are not a real date and time";
    return std::nullopt;
  }
  return sys_days(date) + hours(pieces[3]) + minutes(pieces[4]) + seconds(pieces[5]);
}

}  // namespace VELD
