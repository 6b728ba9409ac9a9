#pragma once
// Internal to the page layer: what a document shares with its siblings (the other poppler documents over the same
// bytes): the bytes, the cache of page texts, the file annotations hidden by the reader and the page revisions.
// Include only from .cpp files here. Its own lock guards the fields below it and is never held across a poppler call.
#include "Platform/pdf/PDFPageText.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace quillar::platform {

struct PDFDocumentShared {
    std::shared_ptr<const std::string> bytes;  // the file's bytes when opened from memory
    std::filesystem::path path;                // the file when opened from a path

    // The last page texts read, newest first.
    static constexpr std::size_t pageTextCacheSize = 32;
    std::shared_ptr<const PDFPageText> cachedText(std::size_t page);
    void cacheText(std::size_t page, std::shared_ptr<const PDFPageText> text);

    // The positions (in the page's /Annots) of the file annotations hidden here, with the page's revision.
    struct HiddenAnnotations {
        std::uint64_t revision = 0;
        std::set<std::size_t> positions;
    };
    HiddenAnnotations hiddenAnnotations(std::size_t page);
    // Whether the set changed; a change raises the page's revision.
    bool setHidden(std::size_t page, std::size_t position, bool hidden);
    std::uint64_t revision(std::size_t page);

private:
    std::mutex lock_;
    std::list<std::pair<std::size_t, std::shared_ptr<const PDFPageText>>> texts_;
    std::map<std::size_t, HiddenAnnotations> hidden_;
};

}  // namespace quillar::platform
