#include "Quillar/ink/storage/QuillarInkTrash.h"

#include <algorithm>
#include <mutex>

#include "Platform/files/AppFolders.h"
#include "Platform/files/FileError.h"
#include "Quillar/foundation/records/UUID.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/ink/storage/InkSidecar.h"

namespace quillar {

namespace fs = std::filesystem;
using platform::FileError;
using platform::FileManager;

namespace {

// Earlier than any file date (the clock cannot go back further).
constexpr TimePoint distantPast = TimePoint::min();

struct PruneGate {
    std::mutex mutex;
    std::optional<TimePoint> lastPrune;
};

PruneGate& pruneGate() {
    static PruneGate gate;
    return gate;
}

std::string trashName(const fs::path& file, std::optional<std::int64_t> page, std::int64_t ms,
                      const std::string& uniquePart) {
    std::string base = page ? std::to_string(*page) : file.stem().string();
    std::string extension = file.extension().string();
    extension = extension.empty() ? "bin" : extension.substr(1);
    std::string name = std::move(base);
    name += '-';
    name += std::to_string(ms);
    name += uniquePart;
    name += '.';
    name += extension;
    return name;
}

std::vector<fs::path> listing(FileManager& files, const fs::path& folder) {
    try {
        return files.contentsOfDirectory(folder);
    } catch (const FileError&) {
        return {};
    }
}

void removeQuietly(FileManager& files, const fs::path& path) {
    try {
        files.removeItem(path);
    } catch (const FileError&) {
    }
}

}  // namespace

fs::path QuillarInkTrash::rootDirectory() { return platform::AppFolders::caches() / "Lexomir" / "Trash" / "Ink"; }

std::string QuillarInkTrash::sanitizedFolderName(std::string_view documentId) {
    static constexpr std::string_view separators = "/\\?%*|\"<>:";
    std::string name(documentId);
    std::replace_if(name.begin(), name.end(), [](char c) { return separators.find(c) != std::string_view::npos; }, '-');
    // A text of at most 120 bytes has at most 120 characters; only longer ones need counting.
    if (name.size() > folderNameLimit) {
        auto characters = graphemes(name);
        if (characters.size() > folderNameLimit) {
            std::string cut;
            for (std::size_t i = 0; i < folderNameLimit; ++i) cut += characters[i];
            name = std::move(cut);
        }
    }
    // "." and ".." would name the trash root or its parent.
    if (name.empty() || name == "." || name == "..") return "unknown";
    return name;
}

bool QuillarInkTrash::trashFile(const fs::path& file, const std::optional<std::string>& documentId,
                                std::optional<std::int64_t> page, FileManager& files, const Clock& clock) {
    if (!files.exists(file)) return false;
    const fs::path folder = rootDirectory() / sanitizedFolderName(documentId.value_or("unknown"));
    try {
        files.createDirectory(folder);
    } catch (const FileError&) {
        return false;
    }
    const TimePoint now = clock.now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    fs::path target = folder / trashName(file, page, ms, "");
    if (files.exists(target)) {
        std::string unique(1, '-');
        unique.append(makeUUIDString(), 0, 8);
        target = folder / trashName(file, page, ms, unique);
    }

    bool moved = false;
    try {
        files.moveItem(file, target);
        moved = true;
    } catch (const FileError&) {
    }
    if (!moved) {
        try {
            files.copyItem(file, target);
        } catch (const FileError&) {
            return false;
        }
        removeQuietly(files, file);
    }
    // The trash ages a file from its trashing, not from its last write.
    try {
        files.setModificationTime(target, now);
    } catch (const FileError&) {
    }
    pruneIfDue(files, clock);
    return true;
}

void QuillarInkTrash::trashPackagePages(const fs::path& package, const std::string& documentId, FileManager& files,
                                        const Clock& clock) {
    std::vector<fs::path> entries;
    try {
        entries = files.contentsOfDirectory(package);
    } catch (const FileError&) {
        return;
    }
    for (const auto& entry : entries) {
        if (entry.extension() != ".pkdrawing") continue;
        trashFile(entry, documentId, InkSidecar::pageNumber(entry.stem().string()), files, clock);
    }
}

std::vector<QuillarInkTrash::Item> QuillarInkTrash::items(FileManager& files) {
    std::vector<Item> items;
    for (const auto& folder : listing(files, rootDirectory())) {
        std::vector<fs::path> entries;
        try {
            entries = files.contentsOfDirectory(folder);
        } catch (const FileError&) {
            continue;
        }
        for (const auto& entry : entries) {
            Item item{entry, folder.filename().string(), 0, distantPast};
            try {
                auto attributes = files.attributes(entry);
                item.byteCount = std::int64_t(attributes.size);
                item.trashedAt = attributes.modificationTime;
            } catch (const FileError&) {
            }
            items.push_back(std::move(item));
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.trashedAt > b.trashedAt; });
    return items;
}

void QuillarInkTrash::pruneIfDue(FileManager& files, const Clock& clock) {
    const TimePoint now = clock.now();
    {
        auto& gate = pruneGate();
        std::lock_guard lock(gate.mutex);
        if (gate.lastPrune && now - *gate.lastPrune <= pruneInterval) return;
        gate.lastPrune = now;
    }
    prune(now, files);
}

int QuillarInkTrash::prune(TimePoint now, FileManager& files) {
    auto items = QuillarInkTrash::items(files);
    const TimePoint cutoff = now - maximumAge;
    int removed = 0;
    std::vector<Item> kept;
    for (auto& item : items) {
        if (item.trashedAt < cutoff) {
            removeQuietly(files, item.url);
            ++removed;
        } else {
            kept.push_back(std::move(item));
        }
    }
    std::int64_t total = 0;
    for (const auto& item : kept) total += item.byteCount;
    for (auto item = kept.rbegin(); item != kept.rend() && total > maximumTotalBytes; ++item) {
        removeQuietly(files, item->url);
        ++removed;
        total -= item->byteCount;
    }
    for (const auto& folder : listing(files, rootDirectory())) {
        try {
            if (files.contentsOfDirectory(folder).empty()) files.removeItem(folder);
        } catch (const FileError&) {
        }
    }
    return removed;
}

void QuillarInkTrash::resetPruneGateForTesting() {
    auto& gate = pruneGate();
    std::lock_guard lock(gate.mutex);
    gate.lastPrune.reset();
}

}  // namespace quillar
