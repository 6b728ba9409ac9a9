#include "Quillar/reader/softdark/document/SoftDarkDocumentDelegate.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "Platform/files/AppFolders.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"

namespace quillar {

namespace {

void removeQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return ::fsync(fd) == 0;
}

}  // namespace

SoftDarkDocumentDelegate::~SoftDarkDocumentDelegate() {
    if (ownsBackingFile_ && backingFileURL_) removeQuietly(*backingFileURL_);
}

std::optional<std::filesystem::path> SoftDarkDocumentDelegate::writeBackingFile(std::string_view data) {
    platform::TemporaryFile file;
    try {
        file = platform::createPrivateTemporaryFile(std::string(backingFilePrefix));
    } catch (const std::exception& error) {
        SoftDarkPDF::log(std::string("backing file not written: ") + error.what());
        return std::nullopt;
    }
    const bool written = writeAll(file.fd, data);
    const bool closed = ::close(file.fd) == 0;
    if (!written || !closed) {
        removeQuietly(file.path);
        SoftDarkPDF::log("backing file not written: " + file.path.string());
        return std::nullopt;
    }
    if (ownsBackingFile_ && backingFileURL_) removeQuietly(*backingFileURL_);
    backingFileURL_ = file.path;
    ownsBackingFile_ = true;
    return file.path;
}

void SoftDarkDocumentDelegate::adoptBackingFile(const std::optional<std::filesystem::path>& url) {
    if (ownsBackingFile_ && backingFileURL_ && url == backingFileURL_) return;
    if (ownsBackingFile_ && backingFileURL_) removeQuietly(*backingFileURL_);
    backingFileURL_ = url;
    ownsBackingFile_ = false;
}

}  // namespace quillar
