#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Platform/files/AtomicFile.h"
#include "Platform/files/FileError.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/ink/storage/InkPackageSnapshot.h"
#include "tests/support/FaultyFileManager.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;
using platform::FileError;
using platform::FileOperation;
using test::FaultyFileManager;

bool logged(const std::string& text) {
    for (const auto& line : DiagnosticsLog::recentLines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

bool hasPartials(const fs::path& folder) {
    if (!fs::exists(folder)) return false;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".partial-")) return true;
    return false;
}

class PackageSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        InkPackageSnapshot::resetForTesting();
        DiagnosticsLog::resetForTesting();
        fs::create_directories(filesFolder);
    }
    void TearDown() override {
        InkPackageSnapshot::resetForTesting();
        DiagnosticsLog::resetForTesting();
    }

    fs::path packageWith(std::initializer_list<const char*> names) {
        fs::create_directories(package);
        for (const char* name : names) platform::writeFileAtomically(package / name, std::string("bytes of ") + name);
        return package;
    }
    InkPackageSnapshot::Info info() {
        return InkPackageSnapshot::Info::decode(platform::readFile(snapshot / "snapshot.json"));
    }

    test::IsolatedAppFolders folders;
    ManualClock clock;
    FaultyFileManager files;
    const fs::path filesFolder = folders.root() / "account" / "files";
    const fs::path package = filesFolder / "F.lexomir-ink-reading3";
    const fs::path snapshot = folders.root() / "account" / "ink-snapshots" / "pre-v14" / "F-reading3";
};

TEST_F(PackageSnapshot, CopiesAPackageOnceAndRecordsWhatItCopied) {
    packageWith({"1.pkdrawing", "5.pkdrawing", "manifest.json"});
    ASSERT_TRUE(InkPackageSnapshot::take(package, false, files, clock));

    for (const char* name : {"1.pkdrawing", "5.pkdrawing", "manifest.json"})
        EXPECT_EQ(platform::readFile(snapshot / name), std::string("bytes of ") + name);
    auto record = info();
    EXPECT_EQ(record.files, 3);
    EXPECT_EQ(record.cloned + record.copied, 3);
    EXPECT_EQ(record.bytes, 3 * 9 + 11 + 11 + 13);
    EXPECT_TRUE(record.packageExisted);
    EXPECT_EQ(record.package, "F.lexomir-ink-reading3");
    EXPECT_EQ(record.estimatorVersion, 20);
    EXPECT_EQ(record.takenAt, clock.now());
    EXPECT_FALSE(record.appVersion.empty());
    EXPECT_FALSE(record.build.empty());

    auto json = nlohmann::json::parse(platform::readFile(snapshot / "snapshot.json"));
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"appVersion", "build", "bytes", "cloned", "copied", "estimatorVersion",
                                              "files", "package", "packageExisted", "takenAt"}));
    EXPECT_NE(platform::readFile(snapshot / "snapshot.json").find("\n  \"appVersion\""), std::string::npos);
    EXPECT_TRUE(logged("[ink] snapshot pre-v14 of F.lexomir-ink-reading3: 3 files, " + std::to_string(record.bytes) +
                       " bytes, " + std::to_string(record.cloned) + " cloned"));

    platform::writeFileAtomically(package / "7.pkdrawing", "later");
    const int copies = files.calls(FileOperation::clone) + files.calls(FileOperation::copy);
    ASSERT_TRUE(InkPackageSnapshot::take(package, false, files, clock));
    EXPECT_EQ(files.calls(FileOperation::clone) + files.calls(FileOperation::copy), copies) << "a second call copies nothing";
    EXPECT_FALSE(fs::exists(snapshot / "7.pkdrawing"));
}

TEST_F(PackageSnapshot, PlacesSnapshotsByWhereThePackageLies) {
    const auto inkRoot = folders.root() / "data" / "Lexomir" / "ink";
    EXPECT_EQ(InkPackageSnapshot::snapshotFolder(inkRoot / "X-reading3", true),
              folders.root() / "data" / "Lexomir" / "ink-snapshots" / "pre-v14" / "support" / "X-reading3");
    EXPECT_EQ(InkPackageSnapshot::snapshotFolder(folders.root() / "papers" / "G.lexomir-ink-reading3/", false),
              folders.root() / "papers" / "ink-snapshots" / "pre-v14" / "G-reading3");
    EXPECT_EQ(InkPackageSnapshot::snapshotFolder(package, false), snapshot);

    // A package that does not exist yet gets a snapshot of nothing.
    fs::create_directories(inkRoot);
    ASSERT_TRUE(InkPackageSnapshot::take(inkRoot / "X-reading3", true, files, clock));
    auto empty = InkPackageSnapshot::Info::decode(platform::readFile(
        InkPackageSnapshot::snapshotFolder(inkRoot / "X-reading3", true) / "snapshot.json"));
    EXPECT_EQ(empty.files, 0);
    EXPECT_FALSE(empty.packageExisted);
}

TEST_F(PackageSnapshot, AFailureWithPageFilesRaisesAndLeavesNoStagingFolder) {
    packageWith({"1.pkdrawing", "manifest.json"});
    files.failCall(FileOperation::clone, 1, {}, 0);
    files.failCall(FileOperation::copy, 2);
    EXPECT_THROW(InkPackageSnapshot::take(package, false, files, clock), FileError);
    EXPECT_FALSE(hasPartials(snapshot.parent_path()));
    EXPECT_FALSE(fs::exists(snapshot));
    EXPECT_TRUE(logged("[ink] ! snapshot pre-v14 of F.lexomir-ink-reading3 failed · quillar::platform::FileError · "
                       "strokes: true"));
}

TEST_F(PackageSnapshot, AFailureWithoutPageDataLetsTheWriteGoAndTheRetryKeepsTheFirstAnswer) {
    packageWith({"manifest.json"});
    files.failCall(FileOperation::write, 1, FaultyFileManager::named("snapshot.json"));
    EXPECT_FALSE(InkPackageSnapshot::take(package, false, files, clock));
    EXPECT_TRUE(logged("strokes: false"));
    EXPECT_FALSE(hasPartials(snapshot.parent_path()));

    // The write that went ahead may have filled the package; the retry records nothing of it.
    platform::writeFileAtomically(package / "2.pkdrawing", "new page");
    ASSERT_TRUE(InkPackageSnapshot::take(package, false, files, clock));
    EXPECT_EQ(info().files, 0);
    EXPECT_TRUE(info().packageExisted);
}

TEST_F(PackageSnapshot, FailsWhenThereIsNoBaseOrTheListingFails) {
    const auto elsewhere = folders.root() / "gone" / "files" / "H.lexomir-ink-reading3";
    EXPECT_FALSE(InkPackageSnapshot::take(elsewhere, false, files, clock)) << "no base folder, no page data";

    packageWith({"1.pkdrawing"});
    files.failCall(FileOperation::list, 1, FaultyFileManager::named("F.lexomir-ink-reading3"));
    EXPECT_THROW(InkPackageSnapshot::take(package, false, files, clock), FileError);
    EXPECT_TRUE(logged("! snapshot pre-v14 of F.lexomir-ink-reading3 failed · package unreadable · "
                       "quillar::platform::FileError"));
}

TEST_F(PackageSnapshot, ASingleFileSidecarCountsAsPageDataAndStalePartialsGo) {
    platform::writeFileAtomically(package, "older sidecar");
    fs::create_directories(snapshot.parent_path() / ".partial-F-reading3-OLD");
    ASSERT_TRUE(InkPackageSnapshot::take(package, false, files, clock));
    EXPECT_EQ(platform::readFile(snapshot / "F.lexomir-ink-reading3"), "older sidecar");
    EXPECT_FALSE(hasPartials(snapshot.parent_path()));
}

TEST(SortURLsByFileName, SortsByLastComponentAndKeepsTiesInOrder) {
    std::vector<fs::path> urls{"/b/2.pkdrawing", "/a/10.pkdrawing", "/c/2.pkdrawing", "/a/manifest.json", "/z/1"};
    sortURLsByFileName(urls);
    EXPECT_EQ(urls, (std::vector<fs::path>{"/z/1", "/a/10.pkdrawing", "/b/2.pkdrawing", "/c/2.pkdrawing",
                                           "/a/manifest.json"}));
}

}  // namespace
}  // namespace quillar
