#include "Quillar/library/import/local/LocalPDFImportBatch.h"

#include <algorithm>
#include <thread>

#include "Quillar/library/import/local/LocalPDFImporter.h"

namespace quillar {

LocalPDFImportBatch LocalPDFImportBatch::importingNow(const std::vector<std::filesystem::path>& files) {
    LocalPDFImportBatch batch;
    for (const auto& file : files) {
        try {
            const ImportedPDF imported = LocalPDFImporter::importPDF(file);
            const bool seen = std::any_of(batch.items.begin(), batch.items.end(),
                                          [&](const Item& item) { return item.fileId == imported.fileId; });
            if (!seen) batch.items.push_back(Item{imported.fileId, imported.displayName, imported.pdfURL, imported.pageCount});
        } catch (const std::exception&) {
            batch.failedNames.push_back(file.stem().string());
        }
    }
    return batch;
}

void LocalPDFImportBatch::importing(std::vector<std::filesystem::path> files,
                                    std::function<void(LocalPDFImportBatch)> completion) {
    std::thread([files = std::move(files), completion = std::move(completion)]() mutable {
        auto batch = importingNow(files);
        MainQueue::shared().post([completion = std::move(completion), batch = std::move(batch)]() mutable {
            completion(std::move(batch));
        });
    }).detach();
}

}  // namespace quillar
