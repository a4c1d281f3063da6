#pragma once
// The game's one wall clock. Every stored time stamp is a CurrentMilliseconds value; gameplay
// never reads the clock any other way, so tests set it with SetClock.
#include <chrono>
#include <cstdint>
#include <functional>

namespace edgefall {

class TimeUtil final {
  public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Replaces the wall clock; an empty function restores the system clock.
    static void SetClock(Clock clock);

    // Milliseconds from 1 January 2015 00:00 UTC to now, both read as local clock times, so a
    // change of the local offset in between (daylight saving, a move) shifts the value by it.
    static double CurrentMilliseconds();
    // Milliseconds since 1970-01-01 00:00 UTC on the same clock: for times other programs read.
    static int64_t UnixMilliseconds();
    // The same span in whole seconds, halves to the even neighbour.
    static int32_t CurrentSeconds();
    // Today's local date as the number yyyyMMdd.
    static int32_t Today();

    static int32_t ToSeconds(int32_t hour, int32_t minute, int32_t second) {
        return hour * 3600 + minute * 60 + second;
    }
    // Hours (whole days dropped), minutes and seconds parts of a span. Spans are 64-bit: a
    // clock set years away makes waits that 32 bits of tenths cannot hold.
    static void FromSecond(int64_t seconds, int32_t& h, int32_t& m, int32_t& s);
    // Minutes (whole hours dropped) and seconds parts of a span.
    static void FromSecond(int64_t seconds, int32_t& m, int32_t& s);

    static bool IsBeforeCurrentTime(double time) { return time < CurrentMilliseconds(); }
};

} // namespace edgefall
