#include "Quillar/library/import/local/WatchFolderScan.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>

#include "Platform/files/AtomicFile.h"
#include "Quillar/foundation/text/LocaleText.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/library/import/local/LocalPDFImporter.h"
#include "Quillar/library/import/local/PDFFileStore.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

bool hasPDFHeader(std::string_view bytes) { return bytes.size() >= 5 && bytes.substr(0, 5) == "%PDF-"; }

bool startsWithPDFHeader(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    char head[5] = {};
    in.read(head, sizeof head);
    return hasPDFHeader(std::string_view(head, std::size_t(in.gcount())));
}

struct Listed {
    std::string name;
    fs::path path;
    bool isRegularFile = false;
    std::optional<std::uintmax_t> size;
    std::optional<double> seconds;
};

Listed describe(const fs::directory_entry& entry) {
    Listed listed{entry.path().filename().string(), entry.path()};
    struct stat info {};
    if (::lstat(entry.path().c_str(), &info) != 0) return listed;
    listed.isRegularFile = S_ISREG(info.st_mode);
    listed.size = std::uintmax_t(info.st_size);
    listed.seconds = double(info.st_mtim.tv_sec) + double(info.st_mtim.tv_nsec) / 1e9;
    return listed;
}

bool isPDFName(const std::string& name) { return lowercased(fs::path(name).extension().string()) == ".pdf"; }

}  // namespace

WatchFolderScan::FileAccess WatchFolderScan::FileAccess::live() {
    return FileAccess{[](const fs::path& file) { return sha1HexOfFile(file); },
                      [](const fs::path& file) { return platform::readFile(file, maximumPDFBytes()); }};
}

std::size_t WatchFolderScan::maximumPDFBytes() { return LocalPDFImporter::maximumImportBytes; }

std::string WatchFolderScan::shortestSeconds(double seconds) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

std::string WatchFolderScan::statKey(const std::string& name, std::optional<std::uintmax_t> size,
                                     std::optional<double> seconds) {
    return name + "|" + std::to_string(size.value_or(0)) + "|" + shortestSeconds(seconds.value_or(0.0));
}

std::string WatchFolderScan::contentFingerprint(std::uintmax_t size, const std::string& sha1Hex) {
    return std::to_string(size) + "|" + sha1Hex;
}

WatchFolderScan::Outcome WatchFolderScan::scanFolder(const Inputs& inputs, const FileAccess& files) {
    Outcome outcome;
    std::vector<Listed> listing;
    std::error_code error;
    fs::directory_iterator it(inputs.folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error))
        if (!it->path().filename().string().starts_with('.')) listing.push_back(describe(*it));
    if (error) {
        Outcome failed;
        failed.listFailed = true;
        return failed;
    }

    for (const Listed& file : listing) {
        if (!isPDFName(file.name) || !file.isRegularFile) continue;
        const std::string key = statKey(file.name, file.size, file.seconds);
        if (const auto cached = inputs.statCache.find(key);
            cached != inputs.statCache.end() && inputs.processedContent.contains(cached->second)) {
            ++outcome.skipped;
            continue;
        }
        const bool legacy = inputs.legacyStatKeys.contains(key);
        std::string fingerprint;
        try {
            fingerprint = contentFingerprint(file.size.value_or(0), files.sha1Hex(file.path));
        } catch (const std::exception&) {
            continue;
        }
        outcome.statCacheAdditions[key] = fingerprint;
        if (legacy) {
            outcome.migratedContentFingerprints.push_back(fingerprint);
            outcome.retiredLegacyKeys.push_back(key);
        } else if (inputs.processedContent.contains(fingerprint)) {
            ++outcome.skipped;
        } else if (inputs.readData) {
            std::string bytes;
            try {
                bytes = files.readWhole(file.path);
            } catch (const std::exception&) {
                continue;  // unreadable, or larger than any PDF that could be imported
            }
            if (hasPDFHeader(bytes)) outcome.fresh.push_back({fingerprint, file.name, std::move(bytes)});
        } else if (startsWithPDFHeader(file.path)) {
            outcome.fresh.push_back({fingerprint, file.name, std::nullopt});
        }
    }
    std::stable_sort(outcome.fresh.begin(), outcome.fresh.end(), [&](const auto& a, const auto& b) {
        return LocaleText::compareFileNames(a.filename, b.filename, inputs.locale) < 0;
    });
    return outcome;
}

std::error_code WatchFolderScan::moveWithoutReplacing(const fs::path& folder, const std::string& from,
                                                      const std::string& to) {
    const fs::path source = folder / from, target = folder / to;
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS) return std::error_code(errno, std::generic_category());
    // File systems without the no-replace rename: a hard link fails on an existing name just the same.
    if (::link(source.c_str(), target.c_str()) != 0) return std::error_code(errno, std::generic_category());
    if (::unlink(source.c_str()) != 0) {
        const std::error_code failed(errno, std::generic_category());
        ::unlink(target.c_str());
        return failed;
    }
    return {};
}

}  // namespace quillar
