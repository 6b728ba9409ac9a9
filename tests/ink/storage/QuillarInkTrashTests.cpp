#include <gtest/gtest.h>

#include <regex>

#include "Platform/files/AtomicFile.h"
#include "Platform/files/FileManager.h"
#include "Quillar/ink/storage/QuillarInkTrash.h"
#include "tests/support/FaultyFileManager.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;
using platform::FileOperation;
using platform::SystemFileManager;

class InkTrash : public ::testing::Test {
protected:
    void SetUp() override { QuillarInkTrash::resetPruneGateForTesting(); }
    void TearDown() override { QuillarInkTrash::resetPruneGateForTesting(); }

    fs::path file(const std::string& name, const std::string& bytes = "ink") {
        platform::writeFileAtomically(folders.root() / name, bytes);
        return folders.root() / name;
    }
    std::vector<std::string> namesIn(const std::string& documentFolder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(QuillarInkTrash::rootDirectory() / documentFolder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A file of `bytes` bytes that takes no room on disk.
    fs::path sparse(const fs::path& path, std::uintmax_t bytes) {
        platform::writeFileAtomically(path, "");
        fs::resize_file(path, bytes);
        return path;
    }

    test::IsolatedAppFolders folders;
    SystemFileManager files;
    ManualClock clock;
    const std::string ms = std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              clock.now().time_since_epoch()).count());
};

TEST_F(InkTrash, NamesTrashedFilesByPageOrNameAndTheMillisecond) {
    EXPECT_EQ(QuillarInkTrash::rootDirectory(), folders.root() / "cache" / "Quillar" / "Lexomir" / "Trash" / "Ink");

    ASSERT_TRUE(QuillarInkTrash::trashFile(file("3.pkdrawing", "first"), "doc", 3, files, clock));
    ASSERT_TRUE(QuillarInkTrash::trashFile(file("3.pkdrawing", "second"), "doc", 3, files, clock));
    ASSERT_TRUE(QuillarInkTrash::trashFile(file("3.pkdrawing.previous"), "prev", 3, files, clock));
    ASSERT_TRUE(QuillarInkTrash::trashFile(file("3.pkdrawing.previous"), "prev", std::nullopt, files, clock));
    ASSERT_TRUE(QuillarInkTrash::trashFile(file("plain"), std::nullopt, std::nullopt, files, clock));
    EXPECT_FALSE(fs::exists(folders.root() / "3.pkdrawing"));

    auto doc = namesIn("doc");
    ASSERT_EQ(doc.size(), 2u);
    EXPECT_EQ(doc[1], "3-" + ms + ".pkdrawing");
    EXPECT_TRUE(std::regex_match(doc[0], std::regex("3-" + ms + "-[0-9A-F]{8}\\.pkdrawing"))) << doc[0];
    EXPECT_EQ(namesIn("prev"), (std::vector<std::string>{"3-" + ms + ".previous", "3.pkdrawing-" + ms + ".previous"}));
    EXPECT_EQ(namesIn("unknown"), (std::vector<std::string>{"plain-" + ms + ".bin"}));

    EXPECT_FALSE(QuillarInkTrash::trashFile(folders.root() / "missing.pkdrawing", "none", 1, files, clock));
    EXPECT_FALSE(fs::exists(QuillarInkTrash::rootDirectory() / "none"));
}

TEST_F(InkTrash, SanitizesDocumentIdsIntoOneFolderName) {
    const std::pair<std::string, std::string> cases[] = {
        {"a/b:c", "a-b-c"},
        {"x\\y?z%1*2|3\"4<5>6", "x-y-z-1-2-3-4-5-6"},
        {"//", "--"},
        {"", "unknown"},
        {".", "unknown"},
        {"..", "unknown"},
        {"ABC-reading3", "ABC-reading3"},
        {std::string(200, 'q'), std::string(120, 'q')},
        {std::string(130, 'q') + "é", std::string(120, 'q')},
    };
    for (const auto& [id, folder] : cases) EXPECT_EQ(QuillarInkTrash::sanitizedFolderName(id), folder) << id;
}

TEST_F(InkTrash, KeepsAFileLastWrittenLongAgoForThirtyDaysAfterItsTrashing) {
    auto page = file("1.pkdrawing");
    files.setModificationTime(page, clock.now() - std::chrono::hours(24 * 31));
    ASSERT_TRUE(QuillarInkTrash::trashFile(page, "doc", 1, files, clock));  // the first trashing prunes
    ASSERT_EQ(QuillarInkTrash::items(files).size(), 1u);
    EXPECT_EQ(QuillarInkTrash::items(files)[0].trashedAt, clock.now());

    clock.advance(std::chrono::hours(24 * 30));
    EXPECT_EQ(QuillarInkTrash::prune(clock.now(), files), 0);
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(QuillarInkTrash::prune(clock.now(), files), 1);
    EXPECT_TRUE(QuillarInkTrash::items(files).empty());
    EXPECT_FALSE(fs::exists(QuillarInkTrash::rootDirectory() / "doc")) << "an emptied folder goes";
}

TEST_F(InkTrash, PrunesTheOldestFilesDownToFiftyMebibytes) {
    const auto root = QuillarInkTrash::rootDirectory();
    fs::create_directories(root / "a");
    fs::create_directories(root / "b");
    fs::create_directories(root / "c");
    // Six files of 10 MiB, one a minute, spread over three documents.
    for (int i = 0; i < 6; ++i) {
        const char* document[] = {"a", "b", "c"};
        std::string name = "p";
        name += char('0' + i);
        auto path = sparse(root / document[i % 3] / name, 10 * 1024 * 1024);
        files.setModificationTime(path, clock.now() - std::chrono::minutes(10 - i));
    }
    auto items = QuillarInkTrash::items(files);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items.front().url.filename(), "p5") << "newest first";

    EXPECT_EQ(QuillarInkTrash::prune(clock.now(), files), 1);
    items = QuillarInkTrash::items(files);
    std::int64_t total = 0;
    for (const auto& item : items) total += item.byteCount;
    EXPECT_LE(total, QuillarInkTrash::maximumTotalBytes);
    EXPECT_FALSE(fs::exists(root / "a" / "p0")) << "the oldest went";
    EXPECT_TRUE(fs::exists(root / "b" / "p1"));
}

TEST_F(InkTrash, PrunesAtMostOnceAnHour) {
    test::FaultyFileManager counting;
    ASSERT_TRUE(QuillarInkTrash::trashFile(file("1.pkdrawing"), "doc", 1, counting, clock));
    const int lists = counting.calls(FileOperation::list);
    EXPECT_GT(lists, 0) << "the first trashing prunes";

    clock.advance(std::chrono::minutes(59));
    ASSERT_TRUE(QuillarInkTrash::trashFile(file("2.pkdrawing"), "doc", 2, counting, clock));
    EXPECT_EQ(counting.calls(FileOperation::list), lists);

    clock.advance(std::chrono::minutes(2));
    ASSERT_TRUE(QuillarInkTrash::trashFile(file("3.pkdrawing"), "doc", 3, counting, clock));
    EXPECT_GT(counting.calls(FileOperation::list), lists);
}

TEST_F(InkTrash, CopiesWhenTheMoveFailsAndLeavesTheFileWhenNothingWorks) {
    test::FaultyFileManager faulty;
    faulty.failCall(FileOperation::move);
    ASSERT_TRUE(QuillarInkTrash::trashFile(file("4.pkdrawing"), "doc", 4, faulty, clock));
    EXPECT_FALSE(fs::exists(folders.root() / "4.pkdrawing"));
    EXPECT_EQ(namesIn("doc").size(), 1u);

    faulty.failCall(FileOperation::move);
    faulty.failCall(FileOperation::copy);
    EXPECT_FALSE(QuillarInkTrash::trashFile(file("5.pkdrawing"), "doc", 5, faulty, clock));
    EXPECT_TRUE(fs::exists(folders.root() / "5.pkdrawing"));
}

TEST_F(InkTrash, TrashesThePageFilesOfAPackage) {
    auto package = folders.root() / "F.lexomir-ink";
    fs::create_directories(package);
    for (const char* name : {"1.pkdrawing", "+2.pkdrawing", "x.pkdrawing", "1.pkdrawing.previous", "manifest.json"})
        platform::writeFileAtomically(package / name, name);
    QuillarInkTrash::trashPackagePages(package, "F", files, clock);
    EXPECT_EQ(namesIn("F"), (std::vector<std::string>{"1-" + ms + ".pkdrawing", "2-" + ms + ".pkdrawing",
                                                      "x-" + ms + ".pkdrawing"}));
    EXPECT_TRUE(fs::exists(package / "manifest.json"));
    EXPECT_TRUE(fs::exists(package / "1.pkdrawing.previous"));
}

}  // namespace
}  // namespace quillar
