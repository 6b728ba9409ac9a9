#include "Quillar/library/screen/flows/models/LibraryUploads.h"

#include <chrono>
#include <thread>

#include "Platform/crypto/Digest.h"
#include "Platform/files/AtomicFile.h"
#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/library/import/local/LocalPDFImporter.h"
#include "Quillar/library/import/local/WatchFolderScan.h"

namespace quillar {

namespace fs = std::filesystem;

bool LibraryUploads::isPDFContent(const std::string& bytes) {
    return bytes.size() > 4 && bytes.compare(0, 5, "%PDF-") == 0;
}

bool LibraryUploads::isCancellation(const std::exception_ptr& failure) {
    if (!failure) return false;
    try {
        std::rethrow_exception(failure);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::string LibraryUploads::trimmedDescription(const std::exception_ptr& failure) {
    if (!failure) return {};
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return trimmingWhitespaceAndNewlines(std::string_view(error.what()));
    } catch (...) {
        return {};
    }
}

void LibraryUploads::readInBackground(std::filesystem::path file, bool fingerprint,
                                      std::function<void(ReadFile)> done) {
    std::thread([file = std::move(file), fingerprint, done = std::move(done)] {
        ReadFile read;
        try {
            read.bytes = platform::readFile(file, LocalPDFImporter::maximumImportBytes);
        } catch (...) {
            read.failure = std::current_exception();
        }
        if (read.bytes && fingerprint) {
            const auto digest = platform::sha1(*read.bytes);
            read.contentFingerprint = WatchFolderScan::contentFingerprint(
                read.bytes->size(), platform::lowercaseHex(digest.data(), digest.size()));
        }
        std::error_code error;
        const auto written = fs::last_write_time(file, error);
        if (!error)
            read.modifiedAt = std::chrono::time_point_cast<Duration>(std::chrono::file_clock::to_sys(written));
        MainQueue::shared().post([done, read = std::move(read)]() mutable { done(std::move(read)); });
    }).detach();
}

}  // namespace quillar
