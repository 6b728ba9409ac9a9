#pragma once
// The printed page labels of a PDF (front matter in roman numerals, an article that starts on page 341) and the page
// references written after quotations: "p. 342" for one page, "pp. 342–345" for a range. Labels of files are read
// through a process-wide cache keyed by path, size and modification time.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/annotations/AnnotationPosition.h"

namespace quillar {

namespace platform {
class PDFDocument;
}

struct PageLabels {
    // One per page in page order; absent for a page without a label.
    std::vector<std::optional<std::string>> labels;

    // The page's label trimmed of white space and line breaks; the 1-based page number when the index is outside the
    // list, the page has no label or it trims to nothing.
    std::string label(int pageIndex) const;
    // The page has a label that is not blank and differs from its 1-based number.
    bool hasCustomLabel(int pageIndex) const;
    // "p. " + the label of the lowest index when it reads the same as that of the highest, else "pp. " + lowest
    // label + "–" + highest label; none for no pages.
    std::optional<std::string> pageReference(const std::vector<int>& pageIndexes) const;

    // The label of every page of the document. A label that reads as the page's own 1-based number counts as none:
    // the page layer gives that number to pages of a file without labels.
    static PageLabels read(const platform::PDFDocument& document);
    // Each position's page less 1, without repeats, ascending.
    static std::vector<int> pageIndexes(const std::vector<AnnotationPosition>& positions);

    bool operator==(const PageLabels&) const = default;
};

// "“" + the text trimmed of white space and line breaks + "”", then " (" + the page reference + ")" when there is
// one.
std::string quotedTextWithPages(std::string_view text, const std::vector<int>& pageIndexes, const PageLabels& labels);

// The labels of a local PDF file, through the cache: at most 256 files, emptied whole when a 257th arrives. A file
// that cannot be read, does not open or is encrypted gives empty labels and is not cached. The file is opened and read
// outside the cache's lock.
PageLabels pageLabelsForFile(const std::filesystem::path& path);
// For tests: the number of files cached now, and emptying the cache.
std::size_t pageLabelsCacheCount();
void clearPageLabelsCache();

}  // namespace quillar
