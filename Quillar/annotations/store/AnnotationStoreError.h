#pragma once
// Why a paper's annotation sidecar could not be read or restored. The description comes from the text catalogue;
// the file and the underlying reason are kept for the integrity hold and the diagnostics log.
#include <filesystem>
#include <string>

#include "Quillar/foundation/diagnostics/Error.h"

namespace quillar {

class AnnotationStoreError : public Error {
public:
    enum class Code {
        unreadable,    // the file system refused the read ("integrity.error.unreadable")
        corrupt,       // the file did not decode and was moved aside ("integrity.error.corrupt")
        unsafeFileId,  // a restored file names a paper by an id that cannot be a file name
                       // ("integrity.error.unsafe_file_id")
    };

    // `url` is the sidecar that could not be read; `underlying` the file system's reason.
    static AnnotationStoreError unreadable(std::filesystem::path url, std::string underlying);
    // `quarantinedTo` is where the damaged file now lies (the sidecar itself when it could not be moved);
    // `underlying` the decoding error's description.
    static AnnotationStoreError corrupt(std::filesystem::path quarantinedTo, std::string underlying);
    static AnnotationStoreError unsafeFileId(std::string fileId);

    Code code() const noexcept { return code_; }
    // The unreadable file, or the quarantined copy; empty for an unsafe id.
    const std::filesystem::path& url() const noexcept { return url_; }
    // The underlying reason, or the refused id.
    const std::string& underlying() const noexcept { return underlying_; }

private:
    AnnotationStoreError(Code code, std::filesystem::path url, std::string underlying);

    Code code_;
    std::filesystem::path url_;
    std::string underlying_;
};

}  // namespace quillar
