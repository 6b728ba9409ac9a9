#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "Platform/files/AppFolders.h"
#include "Platform/files/AtomicFile.h"
#include "Platform/files/FileError.h"
#include "Platform/files/SafePathComponent.h"
#include "tests/support/TemporaryFolder.h"

using namespace quillar::platform;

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
