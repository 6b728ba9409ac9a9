#include "Quillar/library/import/local/LocalPDFImporter.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "Platform/files/AppFolders.h"
#include "Platform/files/AtomicFile.h"
#include "Platform/files/SafePathComponent.h"
#include "Platform/pdf/PDFDocument.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/records/UUID.h"
#include "Quillar/library/import/local/LocalPDFImportError.h"
#include "Quillar/library/import/local/PDFFileStore.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

std::size_t pageCountOfPDF(const std::string& bytes) {
    if (bytes.size() < 5 || bytes.compare(0, 5, "%PDF-") != 0) return 0;
    try {
        return platform::PDFDocument::fromBytes(bytes).pageCount();
    } catch (const std::exception&) {
        return 0;
    }
}

bool isPDFName(const fs::path& entry) {
    std::string ext = entry.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".pdf";
}

PDFFileStore::Meta localMeta(const std::string& fileId, const std::string& bytes, const std::string& sha1) {
    PDFFileStore::Meta meta;
    meta.fileId = fileId;
    meta.size = std::int64_t(bytes.size());
    meta.contentSha1 = sha1;
    meta.downloadedAt = Clock::shared().now();
    return meta;
}

// Writes the PDF and its record under the id; false (with neither left behind) when either cannot be written.
bool storeLocalCopy(const std::string& fileId, const std::string& bytes, const std::string& sha1) {
    const auto pdf = PDFFileStore::pdfURL(fileId);
    if (!pdf) return false;
    PDFFileStore::filesFolder();
    PDFFileStore::metaFolder();
    try {
        platform::writeFileAtomically(*pdf, bytes);
    } catch (const std::exception&) {
        return false;
    }
    try {
        PDFFileStore::writeMeta(localMeta(fileId, bytes, sha1));
    } catch (const std::exception&) {
        // A PDF without a record would be imported again under a second id next time.
        std::error_code ignored;
        fs::remove(*pdf, ignored);
        return false;
    }
    return true;
}

bool sameBytes(const fs::path& file, std::string_view bytes) {
    try {
        return platform::readFile(file, bytes.size()) == bytes;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<fs::path> matchingLegacyFile(std::string_view bytes) {
    std::error_code error;
    fs::directory_iterator it(LocalPDFImporter::legacyFilesFolder(), error);
    if (error) return std::nullopt;
    for (fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) return std::nullopt;
        const fs::path entry = it->path();
        const std::string name = entry.filename().string();
        if (name.empty() || name.front() == '.' || !isPDFName(entry)) continue;
        if (!isSafePathComponent(entry.stem().string())) continue;
        std::error_code sizeError;
        const auto size = fs::file_size(entry, sizeError);
        if (!sizeError && size != bytes.size()) continue;
        if (sameBytes(entry, bytes)) return entry;
    }
    return std::nullopt;
}

}  // namespace

ImportedPDF LocalPDFImporter::importPDF(const fs::path& file) {
    std::string bytes = platform::readFile(file, maximumImportBytes);
    const std::size_t pageCount = pageCountOfPDF(bytes);
    if (pageCount == 0) throw LocalPDFImportError(LocalPDFImportError::Code::invalidPDF);
    const std::string sha1 = sha1HexString(bytes);
    std::string displayName = file.stem().string();

    if (auto existing = existingImport(sha1, bytes))
        return ImportedPDF{existing->fileId, std::move(displayName), existing->pdfURL, std::move(bytes), pageCount};

    std::string fileId = makeUUIDString();
    std::transform(fileId.begin(), fileId.end(), fileId.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (!storeLocalCopy(fileId, bytes, sha1)) throw LocalPDFImportError(LocalPDFImportError::Code::copyFailed);
    fs::path url = *PDFFileStore::pdfURL(fileId);
    return ImportedPDF{std::move(fileId), std::move(displayName), std::move(url), std::move(bytes), pageCount};
}

std::optional<LocalPDFImporter::ExistingImport> LocalPDFImporter::existingImport(const std::string& contentSha1,
                                                                                std::string_view bytes) {
    if (const auto stored = PDFFileStore::meta(contentSha1); stored && PDFFileStore::hasPDF(*stored))
        return ExistingImport{*stored, *PDFFileStore::pdfURL(*stored)};

    const auto legacy = matchingLegacyFile(bytes);
    if (!legacy) return std::nullopt;
    const std::string id = legacy->stem().string();
    if (!storeLocalCopy(id, std::string(bytes), contentSha1)) return ExistingImport{id, *legacy};
    const fs::path stored = *PDFFileStore::pdfURL(id);
    carryLegacySidecars(*legacy, stored);
    return ExistingImport{id, stored};
}

fs::path LocalPDFImporter::legacyFilesFolder() { return platform::AppFolders::lexomirFolder() / "files"; }

void LocalPDFImporter::carryLegacySidecars(const fs::path& legacyPDF, const fs::path& newPDF) {
    for (const char* extension : {".lexomir-annotations", ".lexomir-ink"}) {
        fs::path source = legacyPDF;
        source.replace_extension(extension);
        fs::path target = newPDF;
        target.replace_extension(extension);
        std::error_code error;
        if (!fs::exists(source, error) || fs::exists(target, error)) continue;
        fs::copy_file(source, target, fs::copy_options::none, error);
    }
}

}  // namespace quillar
