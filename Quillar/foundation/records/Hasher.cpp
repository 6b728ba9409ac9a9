#include "Quillar/foundation/records/Hasher.h"

#include <random>

namespace quillar {

namespace {

std::uint64_t processSeed() {
    static const std::uint64_t seed = [] {
        std::random_device device;
        return (std::uint64_t(device()) << 32) ^ device();
    }();
    return seed;
}

// The finaliser of SplitMix64: every input bit reaches every output bit.
std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

}  // namespace

Hasher::Hasher() : state_(processSeed()) {}

void Hasher::combine(std::uint64_t value) { state_ = mix(state_ ^ mix(value + 0x9e3779b97f4a7c15ULL)); }

void Hasher::combine(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    combine(bytes.size());
    combine(h);
}

std::size_t Hasher::finalize() const { return std::size_t(mix(state_)); }

}  // namespace quillar
