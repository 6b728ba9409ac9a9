// Ink packages on disk: reading the manifest (falling back to its previous generation), reading and writing a
// package (page files first, the manifest last, previous generations kept), paying owed page files, putting pages
// back after a failed manifest write, the older single-file sidecar and the snapshot before the first write.
#include <exception>

#include "Platform/files/FileError.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/ink/storage/InkPackageSnapshot.h"
#include "Quillar/ink/storage/InkStore.h"
#include "Quillar/ink/storage/QuillarInkTrash.h"

namespace quillar {

namespace fs = std::filesystem;
using platform::FileError;
using platform::FileKind;
using platform::standardizedPath;

namespace {

fs::path previousGeneration(const fs::path& file) {
    fs::path previous = file;
    previous += ".previous";
    return previous;
}

std::string packageName(const fs::path& package) { return fs::path(standardizedPath(package)).filename().string(); }

template <class Map>
void takeEntry(Map& target, const Map* source, const std::string& key) {
    if (source) {
        if (auto found = source->find(key); found != source->end()) {
            target[key] = found->second;
            return;
        }
    }
    target.erase(key);
}

template <class Map>
void takeOptionalEntry(std::optional<Map>& target, const std::optional<Map>* source, const std::string& key) {
    if (!target) target.emplace();
    takeEntry(*target, source && *source ? &**source : nullptr, key);
}

// Makes the manifest describe a page as the manifest on disk does (or not at all without one): its page file was
// not written, so the manifest must not name the newer page.
void describePageAsOnDisk(InkSidecar::Manifest& manifest, const std::optional<InkSidecar::Manifest>& disk,
                          const std::string& key) {
    const InkSidecar::Manifest* d = disk ? &*disk : nullptr;
    takeEntry(manifest.pages, d ? &d->pages : nullptr, key);
    takeEntry(manifest.tombstones, d ? &d->tombstones : nullptr, key);
    takeOptionalEntry(manifest.strokeIDs, d ? &d->strokeIDs : nullptr, key);
    takeOptionalEntry(manifest.blockIdentities, d ? &d->blockIdentities : nullptr, key);
    takeOptionalEntry(manifest.readingSpaces, d ? &d->readingSpaces : nullptr, key);
    takeOptionalEntry(manifest.readingAnchorWidths, d ? &d->readingAnchorWidths : nullptr, key);
    takeOptionalEntry(manifest.readingBases, d ? &d->readingBases : nullptr, key);
    takeOptionalEntry(manifest.sidecarAppliedAt, d ? &d->sidecarAppliedAt : nullptr, key);
}

}  // namespace

// ---- reading

InkSidecar::Manifest InkStore::recoverManifestFromPrevious(const fs::path& package) {
    std::lock_guard lock(mutex_);
    return recoverManifestLocked(package);
}

InkSidecar InkStore::readPackage(const fs::path& package, const std::string& fileId) {
    std::lock_guard lock(mutex_);
    return readPackageLocked(package, fileId);
}

InkSidecar::Manifest InkStore::recoverManifestLocked(const fs::path& package) {
    const fs::path manifest = package / "manifest.json";
    std::exception_ptr first;
    std::string firstDescription;
    try {
        return InkSidecar::Manifest::decode(files_->readFile(manifest, manifestByteLimit));
    } catch (const std::exception& error) {
        first = std::current_exception();
        firstDescription = error.what();
    }
    try {
        auto recovered = InkSidecar::Manifest::decode(files_->readFile(previousGeneration(manifest), manifestByteLimit));
        DiagnosticsLog::append("ink", "recovered manifest for " + packageName(package) + " from previous generation");
        return recovered;
    } catch (const std::exception&) {
    }
    DiagnosticsLog::appendFailure("ink", "manifest unreadable in " + packageName(package), firstDescription);
    std::rethrow_exception(first);
}

std::optional<InkSidecar::Manifest> InkStore::manifestOnDisk(const fs::path& package) {
    try {
        return recoverManifestLocked(package);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

InkSidecar InkStore::readPackageLocked(const fs::path& package, const std::string& fileId) {
    const auto manifest = recoverManifestLocked(package);
    // Page files are named by the canonical decimal of the key's number, whatever the key's spelling.
    return manifest.sidecar(fileId, [&](const std::string& key) -> std::optional<std::string> {
        const fs::path file = pageFileURL(package, *InkSidecar::pageNumber(key));
        if (!files_->exists(file)) return std::nullopt;
        return files_->readFile(file, pageFileByteLimit);
    });
}

// ---- older single-file sidecars and snapshots

void InkStore::legacyJSONURL(const fs::path& package) {
    const fs::path path = standardizedPath(package);
    const FileKind kind = files_->kind(path);
    if (kind == FileKind::none || kind == FileKind::directory) return;
    snapshotBeforeFirstWrite(path);
    fs::path aside = path;
    aside += ".legacy-json";
    if (files_->exists(aside)) files_->removeItem(aside);
    files_->moveItem(path, aside);
}

void InkStore::snapshotBeforeFirstWrite(const fs::path& package) {
    if (variant_ != Variant::reading) return;
    const std::string key = standardizedPath(package);
    if (snapshotChecked_.contains(key)) return;
    const bool inInkRoot = standardizedPath(fs::path(key).parent_path()) == standardizedPath(rootDirectory());
    if (InkPackageSnapshot::take(package, inInkRoot, *files_, clock())) snapshotChecked_.insert(key);
}

// ---- previous generations

void InkStore::retirePreviousGeneration(const fs::path& previous, const fs::path& file) {
    if (!files_->exists(previous)) return;
    // Foreign ink that could not be kept elsewhere stays as the previous generation.
    if (!keepForeignInk(previous)) return;
    const auto page = InkSidecar::pageNumber(file.stem().string());
    if (!QuillarInkTrash::trashFile(previous, trashDocumentIdLocked(file), page, *files_, clock()))
        removeQuietly(previous);
}

void InkStore::copyToPreviousGeneration(const fs::path& file) {
    if (!files_->exists(file)) return;
    const fs::path previous = previousGeneration(file);
    retirePreviousGeneration(previous, file);
    try {
        files_->copyItem(file, previous);
    } catch (const FileError&) {
    }
}

void InkStore::moveToPreviousGeneration(const fs::path& file) {
    if (!files_->exists(file)) return;
    const fs::path previous = previousGeneration(file);
    retirePreviousGeneration(previous, file);
    try {
        files_->moveItem(file, previous);
    } catch (const FileError&) {
    }
}

// ---- writing

void InkStore::writePageFiles(const InkSidecar& sidecar, const fs::path& package) {
    snapshotBeforeFirstWrite(package);
    files_->createDirectory(package);

    // Remembered by the canonical name of the page file, so that a key written "007" keeps "7.pkdrawing".
    std::set<std::string> written;
    for (const auto& [key, page] : sidecar.pages) {
        const auto number = InkSidecar::pageNumber(key);
        if (!number) continue;
        written.insert(std::to_string(*number));
        const fs::path file = pageFileURL(package, *number);
        copyToPreviousGeneration(file);
        files_->writeFileAtomically(file, page.drawingData);
    }
    setOwedEntry(package, std::nullopt);

    for (const auto& entry : files_->contentsOfDirectory(package)) {
        if (entry.extension() != ".pkdrawing" || written.contains(entry.stem().string())) continue;
        moveToPreviousGeneration(entry);
    }
    writePackage(sidecar, package);
}

void InkStore::writePackage(const InkSidecar& sidecar, const fs::path& package) {
    snapshotBeforeFirstWrite(package);

    struct Paid {
        std::int64_t page;
        std::optional<std::string> prior;
    };
    struct Unpaid {
        std::int64_t page;
        std::string error;
    };
    std::vector<Paid> paid;
    std::vector<Unpaid> unpaid;
    std::exception_ptr firstUnpaid;
    const auto owed = owedEntry(package).value_or(std::set<std::int64_t>{});
    for (std::int64_t page : owed) {
        const fs::path file = pageFileURL(package, page);
        auto prior = files_->contentsIfReadable(file, pageFileByteLimit);
        if (auto found = sidecar.pages.find(InkSidecar::pageKey(page)); found != sidecar.pages.end()) {
            copyToPreviousGeneration(file);
            try {
                files_->writeFileAtomically(file, found->second.drawingData);
            } catch (const std::exception& error) {
                // Still owed; the manifest below keeps describing the page as the disk has it.
                if (!firstUnpaid) firstUnpaid = std::current_exception();
                unpaid.push_back({page, error.what()});
                continue;
            }
        } else {
            moveToPreviousGeneration(file);
        }
        if (auto entry = owedPageFiles_.find(standardizedPath(package)); entry != owedPageFiles_.end()) {
            entry->second.erase(page);
            if (entry->second.empty()) owedPageFiles_.erase(entry);
        }
        paid.push_back({page, std::move(prior)});
    }

    try {
        InkSidecar::Manifest manifest(sidecar);
        if (!unpaid.empty()) {
            const auto disk = manifestOnDisk(package);
            for (const auto& page : unpaid) describePageAsOnDisk(manifest, disk, InkSidecar::pageKey(page.page));
        }
        const std::string bytes = manifest.encode();
        const fs::path file = package / "manifest.json";
        copyToPreviousGeneration(file);
        files_->writeFileAtomically(file, bytes);
    } catch (const std::exception&) {
        // Put every page this call paid back as the manifest on disk knows it, and owe it again unless it may stay.
        const auto failure = std::current_exception();
        const auto disk = manifestOnDisk(package);
        for (const auto& [page, prior] : paid) {
            std::optional<InkSidecar::StrokeIDMap> ids;
            if (disk) {
                ids.emplace();
                if (disk->strokeIDs)
                    if (auto found = disk->strokeIDs->find(InkSidecar::pageKey(page)); found != disk->strokeIDs->end())
                        ids = found->second;
            }
            auto repair = pageRepair(prior, sidecar, page, ids);
            if (repair.kind == PageRepair::Kind::notNeeded) continue;
            putPageFileLocked(page, package,
                              repair.kind == PageRepair::Kind::replace ? std::optional(repair.data) : prior);
            owedPageFiles_[standardizedPath(package)].insert(page);
        }
        std::rethrow_exception(failure);
    }

    if (!unpaid.empty()) {
        std::string detail;
        for (const auto& page : unpaid) {
            DiagnosticsLog::appendFailure("ink", "page file not written in " + packageName(package),
                                          "p" + std::to_string(page.page) + " · " + page.error);
            if (!detail.empty()) detail += ", ";
            detail += "p" + std::to_string(page.page);
        }
        throw InkStoreError(InkStoreError::Code::pageFilesNotWritten, detail);
    }
}

}  // namespace quillar
