#pragma once
// Failures of the ink store that are its own; file-system and decoding failures reach callers as the platform's
// FileError and RecordCodingError.
#include <string>

#include "Quillar/foundation/diagnostics/Error.h"

namespace quillar {

class InkStoreError : public Error {
public:
    enum class Code {
        // A file id that is not a safe file name (safePathComponent) was to become part of a package path.
        unsafeFileId,
        // The manifest was written, but page files still owed to disk could not be written; they stay owed and the
        // manifest names them as it named them before, so the next write of the package tries again.
        pageFilesNotWritten,
    };

    // `detail`: the file id, or the pages and the underlying failure.
    InkStoreError(Code code, std::string detail);
    Code code() const { return code_; }
    const std::string& detail() const { return detail_; }

private:
    Code code_;
    std::string detail_;
};

}  // namespace quillar
