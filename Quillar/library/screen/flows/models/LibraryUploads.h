#pragma once
// What the screen's uploads share: reading a file off the main thread, and how a failure reads to the user.
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

class LibraryUploads {
public:
    struct ReadFile {
        std::optional<std::string> bytes;
        std::exception_ptr failure;
        std::optional<TimePoint> modifiedAt;
        std::optional<std::string> contentFingerprint;  // "<size>|<sha1 hex>" of the bytes, when asked for
    };

    // Reads the whole file (bounded by what an import accepts), its modification date and, when asked, its content
    // fingerprint on a worker, then calls `done` on the main queue.
    static void readInBackground(std::filesystem::path file, bool fingerprint, std::function<void(ReadFile)> done);
    static bool isCancellation(const std::exception_ptr& failure);
    // The error's description trimmed of white space and line breaks; empty for none.
    static std::string trimmedDescription(const std::exception_ptr& failure);
    // Longer than 4 bytes and starting "%PDF-".
    static bool isPDFContent(const std::string& bytes);
};

}  // namespace quillar
