#pragma once
#include <optional>
#include <string>

namespace quillar {

// A PDF of the watch folder that has not been handled yet. Identified by its content fingerprint.
struct WatchFolderPendingPDF {
    std::string fingerprint;          // "<size>|<sha1 hex>"
    std::string filename;             // its name in the folder
    std::optional<std::string> data;  // the whole file, when the scan was asked to read files

    const std::string& id() const { return fingerprint; }
    bool operator==(const WatchFolderPendingPDF&) const = default;
};

}  // namespace quillar
