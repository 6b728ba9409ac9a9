#pragma once
// Stroke ids made from the time of a change: ULIDs, 26 characters of "0123456789ABCDEFGHJKMNPQRSTVWXYZ" encoding
// 48 bits of milliseconds since 1970 (big-endian) and 80 random bits, two zero bits ahead, five bits a character
// from the top. Ids made for the same millisecond take the previous random part plus one, so they sort in the
// order they were made; every device reads them the same way.
#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

using ULIDRandomPart = std::array<std::uint8_t, 10>;

// A new id for the date, from the process-wide generator (one lock for all threads; random bytes from the
// kernel's generator). Times before 1970 count as millisecond 0.
std::string makeULID(TimePoint date);

// The low 48 bits of the millisecond count and the random part as 26 characters.
std::string encodeULID(std::uint64_t milliseconds, const ULIDRandomPart& random);

// Exactly 26 characters of the alphabet, upper case only.
bool isULID(std::string_view text);
// The time an id was made, to the millisecond: none unless isULID, or when its first ten characters exceed 48 bits.
std::optional<TimePoint> ulidDate(std::string_view text);

// The generator behind makeULID; tests make their own with a chosen random source.
class ULIDGenerator {
public:
    using RandomSource = std::function<ULIDRandomPart()>;

    // The kernel's random bytes (getrandom).
    ULIDGenerator();
    explicit ULIDGenerator(RandomSource random);

    // Thread-safe. In the millisecond of the previous id, that id's random part plus one as one big-endian 80-bit
    // number (all ones wraps to all zeros); otherwise fresh random bytes.
    std::string make(TimePoint date);

    static ULIDRandomPart systemRandomPart();

private:
    std::mutex mutex_;
    RandomSource random_;
    std::optional<std::uint64_t> lastMilliseconds_;
    ULIDRandomPart lastRandom_{};
};

}  // namespace quillar
