#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "Platform/files/AtomicFile.h"
#include "Platform/files/FileError.h"
#include "Platform/files/FileManager.h"
#include "tests/support/FaultyFileManager.h"
#include "tests/support/TemporaryFolder.h"

using namespace quillar::platform;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> names(const std::vector<fs::path>& paths) {
    std::vector<std::string> out;
    for (const auto& p : paths) out.push_back(p.filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// A folder on another file system than the test folders, or none where there is no such folder.
std::optional<fs::path> folderOnAnotherFileSystem(const fs::path& here) {
    struct stat a {}, b {};
    if (::stat(here.c_str(), &a) != 0 || ::stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev) return std::nullopt;
    std::string pattern = "/dev/shm/quillar-test-XXXXXX";
    if (!::mkdtemp(pattern.data())) return std::nullopt;
    return fs::path(pattern);
}

}  // namespace

TEST(SystemFileManager, TellsKindsAndListsWithoutHiddenEntries) {
    quillar::test::TemporaryFolder folder;
    SystemFileManager files;
    writeFileAtomically(folder / "a.txt", "a");
    writeFileAtomically(folder / ".hidden", "h");
    fs::create_directory(folder / "sub");
    fs::create_symlink(folder / "a.txt", folder / "link");

    EXPECT_EQ(files.kind(folder / "a.txt"), FileKind::regular);
    EXPECT_EQ(files.kind(folder / "sub"), FileKind::directory);
    EXPECT_EQ(files.kind(folder / "link"), FileKind::symbolicLink);
    EXPECT_EQ(files.kind(folder / "none"), FileKind::none);
    EXPECT_EQ(files.kind(folder / "a.txt" / "below"), FileKind::none);

    EXPECT_EQ(names(files.contentsOfDirectory(folder.path())), (std::vector<std::string>{"a.txt", "link", "sub"}));
    EXPECT_EQ(names(files.contentsOfDirectory(folder.path(), true)),
              (std::vector<std::string>{".hidden", "a.txt", "link", "sub"}));
    EXPECT_THROW(files.contentsOfDirectory(folder / "none"), FileError);
    EXPECT_THROW(files.contentsOfDirectory(folder / "a.txt"), FileError);
}

TEST(SystemFileManager, ReadsWithinABoundAndWritesAtomically) {
    quillar::test::TemporaryFolder folder;
    SystemFileManager files;
    files.writeFileAtomically(folder / "f", "12345");
    files.writeFileAtomically(folder / "f", "67890");
    EXPECT_EQ(files.readFile(folder / "f", 5), "67890");
    EXPECT_THROW(files.readFile(folder / "f", 4), FileError);
    EXPECT_EQ(files.contentsIfReadable(folder / "f", 4), std::nullopt);
    EXPECT_THROW(files.readFile(folder / "none", 10), FileError);
    EXPECT_THROW(files.writeFileAtomically(folder / "no-folder" / "f", "x"), FileError);
    EXPECT_EQ(files.contentsOfDirectory(folder.path(), true).size(), 1u) << "no temporary file left behind";
}

TEST(SystemFileManager, CopiesFilesAndFoldersButNeverOntoAnEntry) {
    quillar::test::TemporaryFolder folder;
    SystemFileManager files;
    fs::create_directories(folder / "pkg" / "inner");
    writeFileAtomically(folder / "pkg" / "1.pkdrawing", "one");
    writeFileAtomically(folder / "pkg" / "inner" / "x", "x");

    files.copyItem(folder / "pkg", folder / "copy");
    EXPECT_EQ(readFile(folder / "copy" / "1.pkdrawing"), "one");
    EXPECT_EQ(readFile(folder / "copy" / "inner" / "x"), "x");
    EXPECT_THROW(files.copyItem(folder / "pkg" / "1.pkdrawing", folder / "copy" / "1.pkdrawing"), FileError);
    EXPECT_THROW(files.copyItem(folder / "none", folder / "other"), FileError);
    EXPECT_FALSE(fs::exists(folder / "other"));
}

TEST(SystemFileManager, ClonesRegularFilesOrFailsLeavingNothing) {
    quillar::test::TemporaryFolder folder;
    SystemFileManager files;
    writeFileAtomically(folder / "src", "cloned bytes");
    fs::create_directory(folder / "dir");
    // Whether blocks can be shared depends on the file system under the test folder: either outcome is clean.
    try {
        files.cloneFile(folder / "src", folder / "dst");
        EXPECT_EQ(readFile(folder / "dst"), "cloned bytes");
    } catch (const FileError&) {
        EXPECT_FALSE(fs::exists(folder / "dst"));
    }
    EXPECT_THROW(files.cloneFile(folder / "dir", folder / "dir2"), FileError);
    EXPECT_FALSE(fs::exists(folder / "dir2"));
    EXPECT_THROW(files.cloneFile(folder / "src", folder / "dir"), FileError) << "never onto an entry";
}

TEST(SystemFileManager, MovesWithinAndAcrossFileSystemsAndReplacesOnlyWhenAsked) {
    quillar::test::TemporaryFolder folder;
    SystemFileManager files;
    writeFileAtomically(folder / "a", "a");
    writeFileAtomically(folder / "b", "b");

    EXPECT_THROW(files.moveItem(folder / "a", folder / "b"), FileError);
    EXPECT_EQ(readFile(folder / "a"), "a");
    files.moveItem(folder / "a", folder / "c");
    EXPECT_FALSE(fs::exists(folder / "a"));
    EXPECT_EQ(readFile(folder / "c"), "a");

    files.replaceItem(folder / "c", folder / "b");
    EXPECT_EQ(readFile(folder / "b"), "a");
    EXPECT_FALSE(fs::exists(folder / "c"));
    EXPECT_THROW(files.replaceItem(folder / "none", folder / "b"), FileError);

    auto other = folderOnAnotherFileSystem(folder.path());
    if (!other) GTEST_SKIP() << "no second file system to move across";
    struct RemovedAtEnd {
        fs::path path;
        ~RemovedAtEnd() { fs::remove_all(path); }
    } cleanup{*other};
    fs::create_directories(folder / "pkg");
    writeFileAtomically(folder / "pkg" / "1.pkdrawing", "one");
    files.moveItem(folder / "pkg", *other / "pkg");
    EXPECT_FALSE(fs::exists(folder / "pkg"));
    EXPECT_EQ(readFile(*other / "pkg" / "1.pkdrawing"), "one");
}

TEST(SystemFileManager, RemovesSizesAndDatesEntries) {
    quillar::test::TemporaryFolder folder;
    SystemFileManager files;
    writeFileAtomically(folder / "f", "12345");
    fs::create_directories(folder / "d" / "e");

    EXPECT_EQ(files.regularFileSize(folder / "f"), 5u);
    EXPECT_EQ(files.regularFileSize(folder / "d"), std::nullopt);
    EXPECT_THROW(files.regularFileSize(folder / "none"), FileError);

    const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1600000000)) +
                      std::chrono::milliseconds(250);
    files.setModificationTime(folder / "f", when);
    auto attributes = files.attributes(folder / "f");
    EXPECT_EQ(attributes.kind, FileKind::regular);
    EXPECT_EQ(attributes.modificationTime, when);
    EXPECT_THROW(files.setModificationTime(folder / "none", when), FileError);

    files.removeItem(folder / "d");
    files.removeItem(folder / "f");
    EXPECT_FALSE(fs::exists(folder / "d"));
    EXPECT_FALSE(fs::exists(folder / "f"));
    EXPECT_THROW(files.removeItem(folder / "f"), FileError);
}

TEST(SystemFileManager, CreatesFoldersButNotOverAFile) {
    quillar::test::TemporaryFolder folder;
    SystemFileManager files;
    files.createDirectory(folder / "a" / "b" / "c");
    files.createDirectory(folder / "a" / "b" / "c");
    EXPECT_TRUE(fs::is_directory(folder / "a" / "b" / "c"));
    EXPECT_THROW(files.createDirectory(folder / "x" / "y", false), FileError);
    files.createDirectory(folder / "x", false);
    EXPECT_TRUE(fs::is_directory(folder / "x"));
    writeFileAtomically(folder / "file", "f");
    EXPECT_THROW(files.createDirectory(folder / "file"), FileError);
    EXPECT_THROW(files.createDirectory(folder / "file", false), FileError);
}

TEST(FaultyFileManager, FailsTheChosenCallsOfAKind) {
    quillar::test::TemporaryFolder folder;
    quillar::test::FaultyFileManager files;
    files.failCall(FileOperation::write, 2);
    files.failCall(FileOperation::read, 1, quillar::test::FaultyFileManager::named("b"), 0);

    files.writeFileAtomically(folder / "a", "a");
    EXPECT_THROW(files.writeFileAtomically(folder / "b", "b"), FileError);
    EXPECT_FALSE(fs::exists(folder / "b"));
    files.writeFileAtomically(folder / "b", "b");
    EXPECT_EQ(files.calls(FileOperation::write), 3);

    EXPECT_EQ(files.readFile(folder / "a", 10), "a");
    EXPECT_THROW(files.readFile(folder / "b", 10), FileError);
    EXPECT_THROW(files.readFile(folder / "b", 10), FileError);
    EXPECT_EQ(files.injectedFailures(), 3);
    files.clearFailures();
    EXPECT_EQ(files.readFile(folder / "b", 10), "b");
}
