#include "Quillar/pdf/PageLabels.h"

#include <algorithm>
#include <sys/stat.h>

#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <unordered_map>

#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdf/PDFDocumentError.h"
#include "Quillar/foundation/text/TextTrimming.h"

namespace quillar {

namespace {

constexpr std::size_t cacheLimit = 256;

struct LabelCache {
    std::mutex mutex;
    std::unordered_map<std::string, PageLabels> entries;
};

LabelCache& labelCache() {
    static LabelCache cache;
    return cache;
}

// path|size|modification time in whole seconds since 1970.
std::optional<std::string> fileKey(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || error) return std::nullopt;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    const long long seconds = static_cast<long long>(status.st_mtim.tv_sec);
    return path.string() + "|" + std::to_string(size) + "|" + std::to_string(seconds);
}

}  // namespace

std::string PageLabels::label(int pageIndex) const {
    if (pageIndex >= 0 && static_cast<std::size_t>(pageIndex) < labels.size() && labels[pageIndex]) {
        std::string trimmed = trimmingWhitespaceAndNewlines(*labels[pageIndex]);
        if (!trimmed.empty()) return trimmed;
    }
    return std::to_string(static_cast<long long>(pageIndex) + 1);
}

bool PageLabels::hasCustomLabel(int pageIndex) const {
    if (pageIndex < 0 || static_cast<std::size_t>(pageIndex) >= labels.size() || !labels[pageIndex]) return false;
    const std::string trimmed = trimmingWhitespaceAndNewlines(*labels[pageIndex]);
    return !trimmed.empty() && trimmed != std::to_string(static_cast<long long>(pageIndex) + 1);
}

std::optional<std::string> PageLabels::pageReference(const std::vector<int>& pageIndexes) const {
    if (pageIndexes.empty()) return std::nullopt;
    const auto [lo, hi] = std::minmax_element(pageIndexes.begin(), pageIndexes.end());
    const std::string first = label(*lo);
    const std::string last = label(*hi);
    if (first == last) return "p. " + first;
    return "pp. " + first + "\u2013" + last;
}

PageLabels PageLabels::read(const platform::PDFDocument& document) {
    PageLabels result;
    const std::size_t count = document.pageCount();
    result.labels.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<std::string> label;
        try {
            label = document.page(i).label();
        } catch (const std::exception&) {
            label.reset();  // a page that cannot be read has no label
        }
        if (label && *label == std::to_string(i + 1)) label.reset();
        result.labels.push_back(std::move(label));
    }
    return result;
}

std::vector<int> PageLabels::pageIndexes(const std::vector<AnnotationPosition>& positions) {
    std::set<int> pages;
    for (const AnnotationPosition& position : positions) pages.insert(static_cast<int>(position.page - 1));
    return {pages.begin(), pages.end()};
}

std::string quotedTextWithPages(std::string_view text, const std::vector<int>& pageIndexes, const PageLabels& labels) {
    std::string quoted = "\u201C" + trimmingWhitespaceAndNewlines(text) + "\u201D";
    if (const auto reference = labels.pageReference(pageIndexes)) quoted += " (" + *reference + ")";
    return quoted;
}

PageLabels pageLabelsForFile(const std::filesystem::path& path) {
    if (path.empty() || path == "/") return {};
    const std::optional<std::string> key = fileKey(path);
    if (!key) return {};
    LabelCache& cache = labelCache();
    {
        std::lock_guard lock(cache.mutex);
        if (const auto found = cache.entries.find(*key); found != cache.entries.end()) return found->second;
    }
    PageLabels labels;
    try {
        // A file that asks for a password does not open: it gives no labels and is not cached.
        labels = PageLabels::read(platform::PDFDocument::open(path));
    } catch (const std::exception&) {
        return {};
    }
    std::lock_guard lock(cache.mutex);
    if (cache.entries.size() >= cacheLimit) cache.entries.clear();
    cache.entries[*key] = labels;
    return labels;
}

std::size_t pageLabelsCacheCount() {
    std::lock_guard lock(labelCache().mutex);
    return labelCache().entries.size();
}

void clearPageLabelsCache() {
    std::lock_guard lock(labelCache().mutex);
    labelCache().entries.clear();
}

}  // namespace quillar
