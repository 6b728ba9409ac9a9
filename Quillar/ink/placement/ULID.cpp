#include "Quillar/ink/placement/ULID.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <random>

namespace quillar {

namespace {

constexpr char alphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

std::uint64_t ulidMilliseconds(TimePoint date) {
    auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    return milliseconds < 0 ? 0 : std::uint64_t(milliseconds);
}

int alphabetIndex(char c) {
    for (int i = 0; i < 32; ++i)
        if (alphabet[i] == c) return i;
    return -1;
}

}  // namespace

bool isULID(std::string_view text) {
    return text.size() == 26 && std::all_of(text.begin(), text.end(), [](char c) { return alphabetIndex(c) >= 0; });
}

std::optional<TimePoint> ulidDate(std::string_view text) {
    if (!isULID(text)) return std::nullopt;
    std::uint64_t value = 0;
    for (int i = 0; i < 10; ++i) value = (value << 5) | std::uint64_t(alphabetIndex(text[i]));
    if (value >> 48) return std::nullopt;
    // 48 bits of milliseconds reach far past the clock's range: such a time reads as the clock's far end.
    constexpr auto limit =
        std::chrono::duration_cast<std::chrono::milliseconds>(TimePoint::max().time_since_epoch()).count();
    if (value > std::uint64_t(limit)) return TimePoint::max();
    return TimePoint(std::chrono::milliseconds(std::int64_t(value)));
}

std::string encodeULID(std::uint64_t milliseconds, const ULIDRandomPart& random) {
    std::array<std::uint8_t, 16> bytes{};
    for (int i = 0; i < 6; ++i) bytes[i] = std::uint8_t(milliseconds >> (8 * (5 - i)));
    std::copy(random.begin(), random.end(), bytes.begin() + 6);
    // 130 bits: two zero bits, then the 128 bits of the bytes; character i takes bits 5i to 5i+4 from the top.
    std::string text(26, '0');
    for (int i = 0; i < 26; ++i) {
        int value = 0;
        for (int bit = 5 * i; bit < 5 * i + 5; ++bit) {
            int dataBit = bit - 2;
            int set = dataBit < 0 ? 0 : (bytes[dataBit / 8] >> (7 - dataBit % 8)) & 1;
            value = (value << 1) | set;
        }
        text[i] = alphabet[value];
    }
    return text;
}

ULIDRandomPart ULIDGenerator::systemRandomPart() {
    ULIDRandomPart bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got > 0) {
            filled += std::size_t(got);
        } else if (got < 0 && errno != EINTR) {
            // A kernel without getrandom: the library's device source serves as well.
            std::random_device device;
            for (; filled < bytes.size(); ++filled) bytes[filled] = std::uint8_t(device());
        }
    }
    return bytes;
}

ULIDGenerator::ULIDGenerator() : random_(&ULIDGenerator::systemRandomPart) {}

ULIDGenerator::ULIDGenerator(RandomSource random) : random_(std::move(random)) {}

std::string ULIDGenerator::make(TimePoint date) {
    const std::uint64_t milliseconds = ulidMilliseconds(date);
    std::lock_guard lock(mutex_);
    if (lastMilliseconds_ == milliseconds) {
        for (auto byte = lastRandom_.rbegin(); byte != lastRandom_.rend(); ++byte)
            if (++*byte != 0) break;  // 255 became 0: carry into the byte before
    } else {
        lastRandom_ = random_();
        lastMilliseconds_ = milliseconds;
    }
    return encodeULID(milliseconds, lastRandom_);
}

std::string makeULID(TimePoint date) {
    static ULIDGenerator generator;
    return generator.make(date);
}

}  // namespace quillar
