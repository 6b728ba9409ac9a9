#pragma once
// The application's one shared trace: a line per event, kept in memory (the last 400 lines) and appended to
// "diagnostics.log" in the product folder's "Diagnostics" folder, which rotates to "diagnostics.log.previous" past
// 256 KiB. Any thread may append; logging never fails toward its caller.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

class DiagnosticsLog {
public:
    static constexpr std::size_t recentLineLimit = 400;
    static constexpr std::uintmax_t rotationLimit = 262144;

    static void append(const std::string& category, const std::string& message);
    // "! what · detail" (no middle dot when the detail is empty).
    static void appendFailure(const std::string& category, const std::string& what, const std::string& detail);

    // A copy of the last lines, oldest first.
    static std::vector<std::string> recentLines();
    // The folder of the log files (created, and the earlier files moved in, on first use).
    static std::filesystem::path directory();

    // "app: …", "edition: …", "system: …", "device: …": the header of the diagnostics bundle.
    static std::vector<std::string> headerLines();
    static std::string editionName();
    static std::string editionName(const std::string& bundleIdentifier);
    static std::string systemDescription();
    // The distribution from the text of /etc/os-release and the kernel release.
    static std::string systemDescription(const std::string& osRelease, const std::string& kernelRelease);
    static std::string deviceDescription();
    // The machine's product name where the firmware tells it, else the machine type, else "unknown".
    static std::string deviceDescription(const std::optional<std::string>& productName, const std::string& machine);

    // An ISO 8601 internet date-time in UTC without fractional seconds, e.g. 2025-03-01T09:15:42Z.
    static std::string timestamp(TimePoint time);

    // Empties the buffer and forgets the folder, for tests that redirect the app folders.
    static void resetForTesting();
};

}  // namespace quillar
