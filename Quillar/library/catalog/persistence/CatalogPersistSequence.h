#pragma once
// The number of the newest write scheduled for each catalogue file, so an older write that nobody waits for can
// see it was superseded. One per library model; entries are never removed.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

namespace quillar {

class CatalogPersistSequence {
public:
    // Raises the file's number (absent counts as 0) and answers the new one.
    std::uint64_t advance(const std::filesystem::path& file);
    std::optional<std::uint64_t> latest(const std::filesystem::path& file) const;

private:
    mutable std::mutex lock_;
    std::map<std::filesystem::path, std::uint64_t> latest_;
};

}  // namespace quillar
