#pragma once
// Hash values of records for in-memory sets and dictionaries. The seed differs per process, so a hash value is
// never stored or sent.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillar {

class Hasher {
public:
    Hasher();
    void combine(std::uint64_t value);
    void combine(std::string_view bytes);
    std::size_t finalize() const;

private:
    std::uint64_t state_;
};

}  // namespace quillar
