#include "Quillar/annotations/store/AnnotationStoreFiles.h"

#include "Platform/files/AtomicFile.h"
#include "Quillar/annotations/AnnotationSidecarCoder.h"
#include "Quillar/annotations/store/AnnotationStore.h"
#include "Quillar/annotations/store/AnnotationStoreError.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"

namespace quillar {

namespace fs = std::filesystem;

fs::path annotationStoreFolder(const std::string& name) {
    const fs::path folder = AccountDataRoot::activeRoot() / name;
    try {
        AccountDataRoot::ensureDirectory(folder);
    } catch (const std::exception&) {
    }
    return folder;
}

bool sidecarFileMayExist(const fs::path& path) {
    std::error_code error;
    return fs::status(path, error).type() != fs::file_type::not_found;
}

fs::path quarantineAnnotationSidecar(const fs::path& url) {
    try {
        return platform::moveAside(url);
    } catch (const std::exception&) {
        return url;  // left where it is; the caller reports the sidecar itself
    }
}

void keepPreviousSidecarGeneration(const fs::path& url) {
    try {
        auto bytes = platform::readFileIfExists(url, AnnotationStore::maximumSidecarBytes);
        if (!bytes) return;
        platform::writeFileAtomically(AnnotationStore::previousGenerationURL(url), *bytes);
    } catch (const std::exception& error) {
        DiagnosticsLog::appendFailure("store", "previous generation not kept " + url.filename().string(), error.what());
    }
}

AnnotationDocumentFile readAnnotationSidecar(const fs::path& url, const std::string& fileId) {
    const std::string name = url.filename().string();
    std::string bytes;
    try {
        bytes = platform::readFile(url, AnnotationStore::maximumSidecarBytes);
    } catch (const std::exception& error) {
        DiagnosticsLog::appendFailure("store", "sidecar unreadable " + name, error.what());
        throw AnnotationStoreError::unreadable(url, error.what());
    }
    try {
        return AnnotationSidecarCoder::decode(bytes);
    } catch (const std::exception& decodingError) {
        const fs::path quarantined = quarantineAnnotationSidecar(url);
        DiagnosticsLog::appendFailure("store", "sidecar corrupt " + name,
                                      std::to_string(bytes.size()) + " bytes \u00b7 quarantined " +
                                          quarantined.filename().string() + " \u00b7 " + decodingError.what());
        const fs::path previousURL = AnnotationStore::previousGenerationURL(url);
        std::optional<AnnotationDocumentFile> previous;
        try {
            if (auto previousBytes = platform::readFileIfExists(previousURL, AnnotationStore::maximumSidecarBytes))
                previous = AnnotationSidecarCoder::decode(*previousBytes);
        } catch (const std::exception&) {
        }
        if (!previous) throw AnnotationStoreError::corrupt(quarantined, decodingError.what());
        if (previous->fileId.empty()) previous->fileId = fileId;
        DiagnosticsLog::append("store", "recovered " + name + " from previous generation");
        // Written back at once: otherwise the next read finds no sidecar and shows an empty paper, and two saves
        // later the recovered generation itself would be replaced. The damaged bytes stay in the quarantined copy.
        if (quarantined != url) {
            try {
                platform::writeFileAtomically(url, AnnotationSidecarCoder::encode(*previous));
            } catch (const std::exception& error) {
                DiagnosticsLog::appendFailure("store", "recovered sidecar not written back " + name, error.what());
            }
        }
        return *previous;
    }
}

std::optional<AnnotationDocumentFile> readSidecarQuietly(const fs::path& url) {
    try {
        return AnnotationSidecarCoder::decode(platform::readFile(url, AnnotationStore::maximumSidecarBytes));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace quillar
