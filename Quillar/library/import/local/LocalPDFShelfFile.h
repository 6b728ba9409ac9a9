#pragma once
// The shelf's file "local-pdfs.json" in an account's data root: {"entries": [...], "version": 1} with sorted keys,
// written compactly, every date a number of milliseconds since 1970 that keeps its fraction. Any version reads.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Quillar/library/import/local/LocalPDFShelfEntry.h"

namespace quillar {

struct LocalPDFShelfFile {
    struct Stored {
        std::int64_t version = 1;
        std::vector<LocalPDFShelfEntry> entries;
    };

    static constexpr const char* fileName = "local-pdfs.json";
    static constexpr std::int64_t currentVersion = 1;
    static constexpr std::size_t maximumFileBytes = 16 << 20;

    // The entries stored in the folder, in shelf order. A missing or unreadable file gives none; a file that does
    // not decode gives none and is moved aside, so that the next save does not overwrite it.
    static std::vector<LocalPDFShelfEntry> load(const std::filesystem::path& folder);
    // Creates the folder and writes the entries atomically as version 1; throws what fails.
    static void write(const std::vector<LocalPDFShelfEntry>& entries, const std::filesystem::path& folder);

    static std::string encode(const std::vector<LocalPDFShelfEntry>& entries);
    // Throws RecordCodingError when a key is missing or of another type.
    static Stored decode(std::string_view json);

    // Newest lastOpenedAt first, then newest addedAt, then ascending file id.
    static void sort(std::vector<LocalPDFShelfEntry>& entries);
    // Records (file id, title) pairs opened at `now`, the pair at position i at now minus i milliseconds so that a
    // batch keeps its order: an entry already there takes the new title and time and keeps addedAt.
    static std::vector<LocalPDFShelfEntry> merge(const std::vector<std::pair<std::string, std::string>>& opened,
                                                 std::vector<LocalPDFShelfEntry> entries, TimePoint now);
    // The entries with that file id's lastOpenedAt set to the date and re-sorted; unchanged without such an entry.
    static std::vector<LocalPDFShelfEntry> markOpened(const std::string& fileId, std::vector<LocalPDFShelfEntry> entries,
                                                      TimePoint date);
};

}  // namespace quillar
