// The store itself: the shared stores, the names that depend on the variant, where packages lie, and the copies of
// foreign ink kept before such bytes leave a package.
#include "Quillar/ink/storage/InkStore.h"

#include "Platform/crypto/Digest.h"
#include "Platform/files/AppFolders.h"
#include "Platform/files/FileError.h"
#include "Platform/files/SafePathComponent.h"
#include "Platform/ink/DrawingDecodeError.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/ink/storage/QuillarInkTrash.h"

namespace quillar {

namespace fs = std::filesystem;
using platform::FileError;
using platform::standardizedPath;

namespace {

struct SharedStores {
    std::mutex mutex;
    std::array<std::shared_ptr<InkStore>, 3> stores;
};

SharedStores& sharedStores() {
    static SharedStores shared;
    return shared;
}

bool isForeignDrawing(std::string_view bytes) {
    try {
        platform::ink::Drawing::decode(bytes);
        return false;
    } catch (const platform::ink::DrawingDecodeError& error) {
        return error.code() == platform::ink::DrawingDecodeError::Code::foreignFormat;
    }
}

}  // namespace

std::string_view rawValue(InkStore::Variant variant) {
    switch (variant) {
        case InkStore::Variant::pdf: return "pdf";
        case InkStore::Variant::reading: return "reading";
        case InkStore::Variant::readingLegacy2: return "readingLegacy2";
    }
    return "";
}

// ---- the shared stores

std::shared_ptr<InkStore> InkStore::shared(Variant variant) {
    auto& shared = sharedStores();
    std::lock_guard lock(shared.mutex);
    auto& store = shared.stores[std::size_t(variant)];
    if (!store) store = std::make_shared<InkStore>(variant);
    return store;
}

void InkStore::resetSharedForTesting() {
    auto& shared = sharedStores();
    std::lock_guard lock(shared.mutex);
    for (auto& store : shared.stores) store.reset();
}

InkStore::InkStore(Variant variant, std::shared_ptr<platform::FileManager> files, std::shared_ptr<Clock> clock)
    : variant_(variant), files_(std::move(files)), clock_(std::move(clock)) {}

const Clock& InkStore::clock() const { return clock_ ? *clock_ : Clock::shared(); }

const std::string& InkStore::deviceLabel() {
    if (!deviceLabel_) deviceLabel_ = DiagnosticsLog::deviceDescription();
    return *deviceLabel_;
}

// ---- names

std::string_view InkStore::folderSuffix(Variant variant) {
    switch (variant) {
        case Variant::pdf: return "";
        case Variant::reading: return "-reading3";
        case Variant::readingLegacy2: return "-reading2";
    }
    return "";
}

std::string_view InkStore::packageExtension(Variant variant) {
    switch (variant) {
        case Variant::pdf: return "lexomir-ink";
        case Variant::reading: return "lexomir-ink-reading3";
        case Variant::readingLegacy2: return "lexomir-ink-reading2";
    }
    return "";
}

std::string_view InkStore::backupKeySuffix(Variant variant) {
    switch (variant) {
        case Variant::pdf: return "";
        case Variant::reading: return "#reading3";
        case Variant::readingLegacy2: return "#reading2";
    }
    return "";
}

const std::vector<std::string>& InkStore::readingVariantSuffixes() {
    static const std::vector<std::string> suffixes{"-reading3", "-reading2"};
    return suffixes;
}

std::optional<InkStore::Variant> InkStore::variantForBackupKey(std::string_view key) {
    if (key.ends_with("#reading3")) return Variant::reading;
    if (key.ends_with("#reading2")) return Variant::readingLegacy2;
    if (key.ends_with("#reading")) return std::nullopt;
    return Variant::pdf;
}

std::optional<std::string> InkStore::fileIdForFolderName(std::string_view name) {
    return fileIdForFolderName(variant_, name);
}

std::optional<std::string> InkStore::fileIdForFolderName(Variant variant, std::string_view name) {
    if (variant == Variant::pdf) {
        for (const auto& suffix : readingVariantSuffixes())
            if (name.ends_with(suffix)) return std::nullopt;
        return std::string(name);
    }
    const std::string_view suffix = folderSuffix(variant);
    if (!name.ends_with(suffix) || name.size() == suffix.size()) return std::nullopt;
    return std::string(name.substr(0, name.size() - suffix.size()));
}

// ---- places

fs::path InkStore::rootDirectory() { return platform::AppFolders::lexomirFolder() / "ink"; }

fs::path InkStore::legacyFolderURL(const std::string& fileId) {
    std::lock_guard lock(mutex_);
    return legacyFolderURLLocked(fileId);
}

fs::path InkStore::packageURL(const std::string& fileId, const std::optional<fs::path>& pdfURL) {
    std::lock_guard lock(mutex_);
    return packageURLLocked(fileId, pdfURL);
}

std::string InkStore::trashDocumentId(const fs::path& fileInPackage) {
    std::lock_guard lock(mutex_);
    return trashDocumentIdLocked(fileInPackage);
}

std::set<std::int64_t> InkStore::owedPages(const fs::path& package) {
    std::lock_guard lock(mutex_);
    return owedEntry(package).value_or(std::set<std::int64_t>{});
}

fs::path InkStore::legacyFolderURLLocked(const std::string& fileId) const {
    if (!isSafePathComponent(fileId)) throw InkStoreError(InkStoreError::Code::unsafeFileId, fileId);
    return rootDirectory() / (fileId + std::string(folderSuffix(variant_)));
}

fs::path InkStore::packageURLLocked(const std::string& fileId, const std::optional<fs::path>& pdfURL) const {
    if (!pdfURL) return legacyFolderURLLocked(fileId);
    // The memory cache is keyed by the file id, so it must be a plain name even when the PDF names the package.
    if (!isSafePathComponent(fileId)) throw InkStoreError(InkStoreError::Code::unsafeFileId, fileId);
    fs::path package = *pdfURL;
    package.replace_extension(packageExtension(variant_));
    return package;
}

std::string InkStore::trashDocumentIdLocked(const fs::path& fileInPackage) const {
    const fs::path package = fs::path(standardizedPath(fileInPackage)).parent_path();
    return package.stem().string() + std::string(folderSuffix(variant_));
}

fs::path InkStore::pageFileURL(const fs::path& package, std::int64_t page) {
    return package / (std::to_string(page) + ".pkdrawing");
}

InkStore::OwedEntry InkStore::owedEntry(const fs::path& package) const {
    auto found = owedPageFiles_.find(standardizedPath(package));
    if (found == owedPageFiles_.end()) return std::nullopt;
    return found->second;
}

void InkStore::setOwedEntry(const fs::path& package, const OwedEntry& entry) {
    if (entry)
        owedPageFiles_[standardizedPath(package)] = *entry;
    else
        owedPageFiles_.erase(standardizedPath(package));
}

void InkStore::removeQuietly(const fs::path& path) {
    try {
        files_->removeItem(path);
    } catch (const FileError&) {
    }
}

// ---- foreign ink

bool InkStore::keepForeignInk(const fs::path& file, const std::optional<std::string>& given) {
    // Only page files and their previous generations hold drawings.
    if (file.filename().string().find(".pkdrawing") == std::string::npos) return true;
    std::optional<std::string> bytes = given;
    if (!bytes) bytes = files_->contentsIfReadable(file, pageFileByteLimit);
    if (!bytes || !isForeignDrawing(*bytes)) return true;

    const std::string documentId = trashDocumentIdLocked(file);
    const fs::path folder = platform::AppFolders::lexomirFolder() / "ink-foreign" /
                            QuillarInkTrash::sanitizedFolderName(documentId);
    // Named by content, so the same bytes are kept once however often they pass through.
    const auto digest = platform::sha256(*bytes);
    const std::string name = file.filename().string();
    const fs::path kept = folder / (name.substr(0, name.find('.')) + "-" + platform::lowercaseHex(digest.data(), 8) +
                                    ".pkdrawing");
    const std::string packageName = fs::path(standardizedPath(file)).parent_path().filename().string();
    try {
        if (files_->exists(kept)) return true;
        files_->createDirectory(folder);
        files_->writeFileAtomically(kept, *bytes);
    } catch (const FileError& error) {
        DiagnosticsLog::appendFailure("ink", "foreign ink not kept " + name + " of " + packageName, error.what());
        return false;
    }
    DiagnosticsLog::append("ink", "kept foreign ink " + name + " of " + packageName);
    return true;
}

bool InkStore::keepForeignInkOfPackage(const fs::path& package) {
    std::vector<fs::path> entries;
    try {
        entries = files_->contentsOfDirectory(package);
    } catch (const FileError&) {
        return true;  // nothing listed, nothing of it is removed one by one either
    }
    bool kept = true;
    for (const auto& entry : entries) {
        const std::string name = entry.filename().string();
        if (name.ends_with(".pkdrawing") || name.ends_with(".pkdrawing.previous")) kept = keepForeignInk(entry) && kept;
    }
    return kept;
}

}  // namespace quillar
