#include "Quillar/ink/storage/InkStoreError.h"

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

namespace {

std::string describe(InkStoreError::Code code, const std::string& detail) {
    switch (code) {
        case InkStoreError::Code::unsafeFileId: return L10nCatalog::formattedText("ink.error.unsafe_file_id", {detail});
        case InkStoreError::Code::pageFilesNotWritten:
            return L10nCatalog::formattedText("ink.error.page_files_not_written", {detail});
    }
    return detail;
}

}  // namespace

InkStoreError::InkStoreError(Code code, std::string detail)
    : Error(describe(code, detail)), code_(code), detail_(std::move(detail)) {}

}  // namespace quillar
