// FileTime: a file time at the host's full precision (seconds since 1970
// UTC and nanoseconds), so that two edits in the same second still differ
// and a time given back to a file is exactly the old one. A zero FileTime
// means "no time".
#pragma once

#include <compare>
#include <cstdint>
#include <ctime>

namespace vexa {

struct FileTime {
  int64_t seconds = 0;      // since 1970-01-01 00:00 UTC
  int32_t nanoseconds = 0;  // 0 .. 999999999

  constexpr FileTime() = default;
  constexpr explicit FileTime(int64_t s, int32_t ns = 0) : seconds(s), nanoseconds(ns) {}
  static FileTime fromTimespec(const timespec& t) {
    return FileTime(static_cast<int64_t>(t.tv_sec), static_cast<int32_t>(t.tv_nsec));
  }
  // The current system time.
  static FileTime now() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return fromTimespec(t);
  }

  timespec toTimespec() const {
    timespec t{};
    t.tv_sec = static_cast<time_t>(seconds);
    t.tv_nsec = nanoseconds;
    return t;
  }
  bool isZero() const { return seconds == 0 && nanoseconds == 0; }

  auto operator<=>(const FileTime&) const = default;
};

}  // namespace vexa
