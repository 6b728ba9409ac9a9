#include "Quillar/annotations/store/AnnotationStoreError.h"

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

namespace {

const char* catalogueKey(AnnotationStoreError::Code code) {
    switch (code) {
        case AnnotationStoreError::Code::unreadable: return "integrity.error.unreadable";
        case AnnotationStoreError::Code::corrupt: return "integrity.error.corrupt";
        case AnnotationStoreError::Code::unsafeFileId: return "integrity.error.unsafe_file_id";
    }
    return "integrity.error.unreadable";
}

}  // namespace

AnnotationStoreError::AnnotationStoreError(Code code, std::filesystem::path url, std::string underlying)
    : Error(L10nCatalog::localizedText(catalogueKey(code))),
      code_(code),
      url_(std::move(url)),
      underlying_(std::move(underlying)) {}

AnnotationStoreError AnnotationStoreError::unreadable(std::filesystem::path url, std::string underlying) {
    return AnnotationStoreError(Code::unreadable, std::move(url), std::move(underlying));
}

AnnotationStoreError AnnotationStoreError::corrupt(std::filesystem::path quarantinedTo, std::string underlying) {
    return AnnotationStoreError(Code::corrupt, std::move(quarantinedTo), std::move(underlying));
}

AnnotationStoreError AnnotationStoreError::unsafeFileId(std::string fileId) {
    return AnnotationStoreError(Code::unsafeFileId, {}, std::move(fileId));
}

}  // namespace quillar
