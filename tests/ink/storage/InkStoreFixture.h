#pragma once
// A store over isolated application folders: a temporary account "files" folder with F.pdf's place, a manual clock,
// a file manager whose calls tests can make fail, and helpers to look at packages, the trash and the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/files/AtomicFile.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/ink/storage/InkPackageSnapshot.h"
#include "Quillar/ink/storage/InkStore.h"
#include "Quillar/ink/storage/QuillarInkTrash.h"
#include "tests/ink/storage/SidecarFixtures.h"
#include "tests/support/FaultyFileManager.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::storefixture {

namespace fs = std::filesystem;
using namespace sidecarfixture;

class InkStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        DiagnosticsLog::resetForTesting();
        QuillarInkTrash::resetPruneGateForTesting();
        InkPackageSnapshot::resetForTesting();
        fs::create_directories(filesFolder);
    }
    void TearDown() override {
        DiagnosticsLog::resetForTesting();
        QuillarInkTrash::resetPruneGateForTesting();
        InkPackageSnapshot::resetForTesting();
    }

    std::shared_ptr<InkStore> makeStore(InkStore::Variant variant = InkStore::Variant::pdf) {
        return std::make_shared<InkStore>(variant, files, clock);
    }
    fs::path packageOf(InkStore::Variant variant = InkStore::Variant::pdf) {
        fs::path package = pdf;
        package.replace_extension(InkStore::packageExtension(variant));
        return package;
    }
    InkStore::PageSave save(std::int64_t page, const Drawing& drawing) {
        return {.fileId = "F", .pdfURL = pdf, .page = page, .drawing = drawing};
    }
    // Saves a page a second after the last change, so that every save has its own time.
    InkStore::SavedPage savePage(InkStore& store, std::int64_t page, const Drawing& drawing) {
        clock->advance(std::chrono::seconds(1));
        return store.savePage(save(page, drawing));
    }

    static std::vector<std::string> namesIn(const fs::path& folder) {
        std::vector<std::string> names;
        if (!fs::exists(folder)) return names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string read(const fs::path& file) { return platform::readFile(file); }
    static int loggedLines(const std::string& text) {
        int count = 0;
        for (const auto& line : DiagnosticsLog::recentLines()) count += line.find(text) != std::string::npos;
        return count;
    }
    InkSidecar::Manifest manifestOnDisk(const fs::path& package) {
        return InkSidecar::Manifest::decode(read(package / "manifest.json"));
    }
    std::vector<QuillarInkTrash::Item> trashItems() { return QuillarInkTrash::items(*files); }

    test::IsolatedAppFolders folders;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<test::FaultyFileManager> files = std::make_shared<test::FaultyFileManager>();
    const fs::path filesFolder = folders.root() / "account" / "files";
    const fs::path pdf = filesFolder / "F.pdf";

    const Drawing one = drawingOf({strokeAt(0)});
    const Drawing two = drawingOf({strokeAt(0), strokeAt(100)});
    const Drawing three = drawingOf({strokeAt(200)});
};

}  // namespace quillar::storefixture
