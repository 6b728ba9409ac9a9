#pragma once
// Several PDFs imported one after another: the papers that came of them, each once, and the names that failed.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Quillar/foundation/concurrency/MainQueue.h"

namespace quillar {

struct LocalPDFImportBatch {
    struct Item {
        std::string fileId;
        std::string title;  // the imported file's name without extension
        std::filesystem::path pdfURL;
        std::size_t pageCount = 0;
        bool operator==(const Item&) const = default;
    };

    std::vector<Item> items;
    std::vector<std::string> failedNames;
    bool operator==(const LocalPDFImportBatch&) const = default;

    // Imports the files in order on the calling thread (a worker: it reads and hashes whole files); two files of
    // the same content give one item, and a file that fails for any reason gives its name without extension.
    static LocalPDFImportBatch importingNow(const std::vector<std::filesystem::path>& files);
    // The same on a worker thread; the completion runs on the main queue.
    static void importing(std::vector<std::filesystem::path> files, std::function<void(LocalPDFImportBatch)> completion);
};

}  // namespace quillar
