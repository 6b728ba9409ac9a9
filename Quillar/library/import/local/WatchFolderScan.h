#pragma once
// The watch folder's scan, off the main thread: which PDFs in the folder are new. A file is known by its content
// fingerprint (size and SHA-1); a cache keyed by name, size and modification date spares hashing files that have
// not changed. Pure over its inputs: it touches neither the store nor the defaults.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "Quillar/library/import/local/WatchFolderPendingPDF.h"

namespace quillar {

class WatchFolderScan {
public:
    struct Inputs {
        std::filesystem::path folder;
        std::set<std::string> processedContent;        // fingerprints of PDFs already handled
        std::set<std::string> legacyStatKeys;          // the older list of handled files, by stat key
        std::map<std::string, std::string> statCache;  // stat key -> fingerprint
        bool readData = false;
        std::string locale;  // of the file-name order
    };

    struct Outcome {
        std::vector<WatchFolderPendingPDF> fresh;  // in file-name order
        bool listFailed = false;
        std::map<std::string, std::string> statCacheAdditions;
        std::vector<std::string> migratedContentFingerprints;
        std::vector<std::string> retiredLegacyKeys;
        std::int64_t skipped = 0;  // PDFs passed over as already handled
    };

    // How files are read; tests count the reads.
    struct FileAccess {
        std::function<std::string(const std::filesystem::path&)> sha1Hex;  // throws when it cannot be read
        // The whole file, bounded; throws when it cannot be read or is larger than the bound.
        std::function<std::string(const std::filesystem::path&)> readWhole;
        static FileAccess live();
    };

    // A PDF larger than this is passed over (the importer would refuse it anyway).
    static std::size_t maximumPDFBytes();

    static Outcome scanFolder(const Inputs& inputs, const FileAccess& files = FileAccess::live());

    // "<name>|<size>|<seconds since 1970>": the seconds in their shortest exact decimal form with at least one
    // digit after the point ("17.25", "17.0"); an unreadable size is 0, an unreadable date 0.0.
    static std::string statKey(const std::string& name, std::optional<std::uintmax_t> size,
                               std::optional<double> seconds);
    static std::string shortestSeconds(double seconds);
    static std::string contentFingerprint(std::uintmax_t size, const std::string& sha1Hex);

    // Moves `from` to `to` inside the folder unless something is at `to` (errc::file_exists then; `from` stays).
    static std::error_code moveWithoutReplacing(const std::filesystem::path& folder, const std::string& from,
                                                const std::string& to);
};

}  // namespace quillar
