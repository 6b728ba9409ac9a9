// The store's read-only inspections: finding every package of its variant on disk, measuring packages and page
// files, describing a paper's pages from its manifest for the backup and the handwriting index, and the pages the
// history sheet can offer to put back. Nothing here writes a file or changes the memory cache (the sidecar reads go
// through load, which fills it).
#include <algorithm>

#include "Platform/files/FileError.h"
#include "Platform/files/SafePathComponent.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/ink/storage/InkStore.h"
#include "Quillar/library/import/local/PDFFileStore.h"

namespace quillar {

namespace fs = std::filesystem;
using platform::FileError;
using platform::FileKind;

namespace {

// Packages are flat; anything nested this deep is not ink and is not measured.
constexpr int packageDepthLimit = 8;

std::vector<fs::path> listing(platform::FileManager& files, const fs::path& folder) {
    try {
        return files.contentsOfDirectory(folder);
    } catch (const FileError&) {
        return {};
    }
}

std::string extensionOf(const fs::path& path) {
    const std::string extension = path.extension().string();
    return extension.empty() ? extension : extension.substr(1);
}

}  // namespace

// ---- finding packages

std::vector<InkStore::DiscoveredPackage> InkStore::discoverPackages() {
    std::lock_guard lock(mutex_);
    std::vector<DiscoveredPackage> found;
    for (const auto& entry : listing(*files_, rootDirectory())) {
        if (files_->kind(entry) != FileKind::directory) continue;
        auto fileId = fileIdForFolderName(variant_, entry.filename().string());
        if (!fileId || !isSafePathComponent(*fileId)) continue;
        found.push_back({std::move(*fileId), entry, std::nullopt});
    }
    const fs::path filesFolder = PDFFileStore::filesFolder();
    const std::string extension(packageExtension(variant_));
    for (const auto& entry : listing(*files_, filesFolder)) {
        if (extensionOf(entry) != extension || files_->kind(entry) != FileKind::directory) continue;
        const std::string fileId = entry.stem().string();
        if (!isSafePathComponent(fileId)) continue;
        const fs::path pdf = filesFolder / (fileId + ".pdf");
        found.push_back({fileId, entry, files_->exists(pdf) ? std::optional<fs::path>(pdf) : std::nullopt});
    }
    return found;
}

// ---- sizes

std::uint64_t InkStore::packageByteCount(const fs::path& package) {
    std::lock_guard lock(mutex_);
    return packageByteCountLocked(package);
}

std::uint64_t InkStore::packageByteCountLocked(const fs::path& package) {
    if (files_->kind(package) != FileKind::directory) return 0;
    std::uint64_t total = 0;
    // Links are entries of their own kind and are never followed, so the walk stays inside the package.
    auto walk = [&](auto& self, const fs::path& folder, int depth) -> void {
        for (const auto& entry : listing(*files_, folder)) {
            if (extensionOf(entry) == "previous") continue;
            platform::FileAttributes attributes;
            try {
                attributes = files_->attributes(entry);
            } catch (const FileError&) {
                continue;
            }
            if (attributes.kind == FileKind::regular)
                total += attributes.size;
            else if (attributes.kind == FileKind::directory && depth < packageDepthLimit)
                self(self, entry, depth + 1);
        }
    };
    walk(walk, package, 1);
    return total;
}

std::uint64_t InkStore::packageInventory() {
    std::uint64_t total = 0;
    for (const auto& package : discoverPackages()) {
        std::lock_guard lock(mutex_);
        total += packageByteCountLocked(package.url);
    }
    return total;
}

// ---- backup candidates

std::optional<LocalInkBackupCandidate> InkStore::readCandidate(const fs::path& package, const std::string& fileId,
                                                               const std::optional<fs::path>& pdfURL) {
    std::lock_guard lock(mutex_);
    return readCandidateLocked(package, fileId, pdfURL);
}

std::optional<LocalInkBackupCandidate> InkStore::readCandidateLocked(const fs::path& package,
                                                                     const std::string& fileId,
                                                                     const std::optional<fs::path>& pdfURL) {
    const fs::path manifestURL = package / "manifest.json";
    if (files_->kind(manifestURL) == FileKind::none) return std::nullopt;
    InkSidecar::Manifest manifest;
    try {
        manifest = InkSidecar::Manifest::decode(files_->readFile(manifestURL, manifestByteLimit));
    } catch (const std::exception&) {
        return std::nullopt;
    }

    LocalInkBackupCandidate candidate;
    // The manifest's id names the paper only when it could name a package, as when a manifest becomes a sidecar.
    candidate.fileId = !manifest.fileId.empty() && isSafePathComponent(manifest.fileId) ? manifest.fileId : fileId;
    auto documentId = manifest.documentId ? trimmedNonEmpty(*manifest.documentId) : std::nullopt;
    candidate.documentId = documentId ? *documentId : "local-" + candidate.fileId;

    for (const auto& [key, meta] : manifest.pages) {
        if (manifest.tombstones.contains(key)) continue;
        const auto page = InkSidecar::pageNumber(key);
        if (!page || files_->kind(pageFileURL(package, *page)) == FileKind::none) continue;
        candidate.pageIndices.push_back(*page);
        candidate.pageUpdatedAt[*page] = meta.updatedAt;
        auto copy = [&](const auto& table, auto& into) {
            if (!table) return;
            if (auto found = table->find(key); found != table->end()) into[*page] = found->second;
        };
        copy(manifest.readingSpaces, candidate.readingSpaces);
        copy(manifest.strokeIDs, candidate.strokeIDs);
        copy(manifest.blockIdentities, candidate.blockIdentities);
        if (!manifest.readingBases) continue;
        auto basis = manifest.readingBases->find(key);
        if (basis == manifest.readingBases->end()) continue;
        if (const auto& identity = basis->second.identity) {
            candidate.basisPages[*page] = identity->sourcePage;
            candidate.basisBlockIDs[*page] = identity->blockID;
        } else {
            if (basis->second.page) candidate.basisPages[*page] = *basis->second.page;
            if (basis->second.blockID) candidate.basisBlockIDs[*page] = *basis->second.blockID;
        }
    }
    if (candidate.pageIndices.empty()) return std::nullopt;
    // Keys "3" and "+3" name one page.
    std::sort(candidate.pageIndices.begin(), candidate.pageIndices.end());
    candidate.pageIndices.erase(std::unique(candidate.pageIndices.begin(), candidate.pageIndices.end()),
                                candidate.pageIndices.end());
    candidate.packageURL = package;
    candidate.pdfURL = pdfURL;
    return candidate;
}

std::vector<LocalInkBackupCandidate> InkStore::localBackupCandidates() {
    std::vector<LocalInkBackupCandidate> kept;
    std::map<std::string, std::size_t> byFileId;
    for (const auto& package : discoverPackages()) {
        std::optional<LocalInkBackupCandidate> candidate;
        {
            std::lock_guard lock(mutex_);
            candidate = readCandidateLocked(package.url, package.fileId, package.pdfURL);
        }
        if (!candidate) continue;
        auto [slot, inserted] = byFileId.emplace(candidate->fileId, kept.size());
        if (inserted) {
            kept.push_back(std::move(*candidate));
            continue;
        }
        // The same paper in the ink root and beside its PDF: the one that knows the PDF is the base.
        LocalInkBackupCandidate base = std::move(kept[slot->second]);
        LocalInkBackupCandidate other = std::move(*candidate);
        if (!base.pdfURL && other.pdfURL) std::swap(base, other);
        std::vector<std::int64_t> pages;
        std::set_union(base.pageIndices.begin(), base.pageIndices.end(), other.pageIndices.begin(),
                       other.pageIndices.end(), std::back_inserter(pages));
        base.pageIndices = std::move(pages);
        base.pageUpdatedAt.merge(other.pageUpdatedAt);  // the base's date stays where both have one
        base.readingSpaces.merge(other.readingSpaces);
        kept[slot->second] = std::move(base);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a.documentId < b.documentId; });
    return kept;
}

std::optional<LocalInkBackupCandidate> InkStore::backupCandidate(const std::string& fileId,
                                                                 const std::optional<fs::path>& pdfURL) {
    if (!isSafePathComponent(fileId)) return std::nullopt;
    std::lock_guard lock(mutex_);
    if (pdfURL) {
        fs::path besidePDF = *pdfURL;
        besidePDF.replace_extension(packageExtension(variant_));
        if (auto candidate = readCandidateLocked(besidePDF, fileId, pdfURL)) return candidate;
    }
    return readCandidateLocked(legacyFolderURLLocked(fileId), fileId, std::nullopt);
}

// ---- one paper's pages

std::uint64_t InkStore::pageFileSize(const std::string& fileId, const std::optional<fs::path>& pdfURL,
                                     std::int64_t page) {
    std::lock_guard lock(mutex_);
    try {
        const auto attributes = files_->attributes(pageFileURL(packageURLLocked(fileId, pdfURL), page));
        return attributes.kind == FileKind::regular ? attributes.size : 0;
    } catch (const std::exception&) {  // a missing file, or a file id that names no package
        return 0;
    }
}

InkSidecar::StrokeIDMap InkStore::pageStrokeIDs(const std::string& fileId, const std::optional<fs::path>& pdfURL,
                                                std::int64_t page) {
    std::lock_guard lock(mutex_);
    const InkSidecar& sidecar = loadLocked(fileId, pdfURL);
    auto found = sidecar.strokeIDs.find(InkSidecar::pageKey(page));
    return found == sidecar.strokeIDs.end() ? InkSidecar::StrokeIDMap{} : found->second;
}

std::map<std::int64_t, TimePoint> InkStore::pageUpdateTimes(const std::string& fileId,
                                                            const std::optional<fs::path>& pdfURL) {
    std::lock_guard lock(mutex_);
    const InkSidecar& sidecar = loadLocked(fileId, pdfURL);
    std::map<std::int64_t, TimePoint> times;
    for (const auto& [key, page] : sidecar.pages)
        if (auto n = InkSidecar::pageNumber(key)) times[*n] = page.updatedAt;
    for (const auto& [key, time] : sidecar.tombstones) {
        auto n = InkSidecar::pageNumber(key);
        if (!n) continue;
        auto [slot, inserted] = times.emplace(*n, time);
        if (!inserted) slot->second = std::max(slot->second, time);
    }
    return times;
}

std::map<std::int64_t, TimePoint> InkStore::knownPages(const std::string& fileId,
                                                       const std::optional<fs::path>& pdfURL) {
    std::lock_guard lock(mutex_);
    const InkSidecar& sidecar = loadLocked(fileId, pdfURL);
    std::set<std::string> keys;
    for (const auto& entry : sidecar.pages) keys.insert(entry.first);
    for (const auto& entry : sidecar.tombstones) keys.insert(entry.first);
    for (const auto& entry : sidecar.sidecarAppliedAt) keys.insert(entry.first);
    std::map<std::int64_t, TimePoint> known;
    for (const auto& key : keys) {
        auto n = InkSidecar::pageNumber(key);
        auto activity = sidecar.latestActivity(key);
        if (!n || !activity) continue;
        auto [slot, inserted] = known.emplace(*n, *activity);
        if (!inserted) slot->second = std::max(slot->second, *activity);
    }
    return known;
}

std::set<std::int64_t> InkStore::pagesWithPreviousGeneration(const std::string& fileId,
                                                             const std::optional<fs::path>& pdfURL) {
    std::lock_guard lock(mutex_);
    fs::path package;
    try {
        package = packageURLLocked(fileId, pdfURL);
    } catch (const InkStoreError&) {
        return {};
    }
    std::set<std::int64_t> pages;
    for (const auto& entry : listing(*files_, package)) {
        if (extensionOf(entry) != "previous") continue;
        const fs::path withoutPrevious = entry.stem();
        if (extensionOf(withoutPrevious) != "pkdrawing") continue;
        if (auto n = InkSidecar::pageNumber(withoutPrevious.stem().string())) pages.insert(*n);
    }
    return pages;
}

}  // namespace quillar
