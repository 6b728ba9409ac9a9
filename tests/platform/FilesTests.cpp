#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "Platform/files/AppFolders.h"
#include "Platform/files/AtomicFile.h"
#include "Platform/files/FileError.h"
#include "Platform/files/SafePathComponent.h"
#include "tests/support/TemporaryFolder.h"

using namespace quillar::platform;
namespace fs = std::filesystem;

namespace {

// Sets (or, with none, unsets) one environment variable for the life of the object.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnvironmentVariable() {
        if (saved_) ::setenv(name_, saved_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

unsigned permissions(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

}  // namespace

TEST(SafePathComponent, AcceptsPlainIdsAndRefusesEscapes) {
    for (const char* ok : {"1234567", "42", "ABCD1234", "a.b-c_d"}) EXPECT_TRUE(isSafePathComponent(ok)) << ok;
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "a b", "é", "x\n"}) EXPECT_FALSE(isSafePathComponent(bad)) << bad;
    EXPECT_FALSE(isSafePathComponent(std::string(129, 'a')));
}

TEST(AtomicFile, WritesReplacesAndReportsMissingFiles) {
    quillar::test::TemporaryFolder folder;
    auto path = folder / "f.txt";
    writeFileAtomically(path, "one");
    writeFileAtomically(path, "two");
    EXPECT_EQ(readFile(path), "two");
    EXPECT_FALSE(readFileIfExists(folder / "none"));
    EXPECT_THROW(readFile(folder / "none"), FileError);
    EXPECT_THROW(writeFileAtomically(folder / "no-folder" / "f", "x"), FileError);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(AtomicFile, ExclusiveWritesAndMovesNeverReplaceAFile) {
    quillar::test::TemporaryFolder folder;
    auto path = folder / "f.txt";
    EXPECT_TRUE(writeFileExclusively(path, "first"));
    EXPECT_FALSE(writeFileExclusively(path, "second"));
    EXPECT_EQ(readFile(path), "first");
    EXPECT_THROW(writeFileExclusively(folder / "no-folder" / "f", "x"), FileError);

    writeFileAtomically(folder / "g.txt", "other");
    EXPECT_FALSE(moveFileExclusively(folder / "g.txt", path));
    EXPECT_EQ(readFile(path), "first");
    EXPECT_EQ(readFile(folder / "g.txt"), "other");
    EXPECT_TRUE(moveFileExclusively(folder / "g.txt", folder / "h.txt"));
    EXPECT_EQ(readFile(folder / "h.txt"), "other");
    EXPECT_FALSE(readFileIfExists(folder / "g.txt"));
    EXPECT_THROW(moveFileExclusively(folder / "missing", folder / "i.txt"), FileError);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST(AppFolders, PrivateTemporaryFilesAreOwnerOnly) {
    quillar::test::IsolatedAppFolders isolated;
    auto tmp = AppFolders::privateTemporary();
    struct stat st {};
    ASSERT_EQ(::stat(tmp.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    auto file = createPrivateTemporaryFile("x-");
    ASSERT_GE(file.fd, 0);
    ASSERT_EQ(::fstat(file.fd, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::close(file.fd);
    EXPECT_EQ(file.path.parent_path(), tmp);
    EXPECT_EQ(AppFolders::productFolder(), isolated.root() / "data" / "Quillar");
}

TEST(AppFolders, PrivateTemporaryIsTheRuntimeFolderElseTheCacheNeverTheSharedTmp) {
    quillar::test::TemporaryFolder home;
    fs::create_directories(home / "run");
    ScopedEnvironmentVariable tmpdir("TMPDIR", "/tmp");
    ScopedEnvironmentVariable cache("XDG_CACHE_HOME", (home / "cache").string());
    {
        ScopedEnvironmentVariable runtime("XDG_RUNTIME_DIR", (home / "run").string());
        EXPECT_EQ(AppFolders::privateTemporary(), home / "run" / "Quillar");
        EXPECT_EQ(permissions(home / "run" / "Quillar"), 0700u);
    }
    ScopedEnvironmentVariable noRuntime("XDG_RUNTIME_DIR", std::nullopt);
    // A folder left with looser rights (an older version, a careless umask) is tightened before use.
    fs::path cached = home / "cache" / "Quillar" / "tmp";
    fs::create_directories(cached);
    fs::permissions(cached, fs::perms::all);
    EXPECT_EQ(AppFolders::privateTemporary(), cached);
    EXPECT_EQ(permissions(cached), 0700u);
    auto file = createPrivateTemporaryFile("y-");
    ::close(file.fd);
    EXPECT_EQ(file.path.parent_path(), cached);
    EXPECT_EQ(permissions(file.path), 0600u);
}
