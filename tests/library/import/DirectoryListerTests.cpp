#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "Quillar/library/import/linked/CachedDirectoryLister.h"
#include "Quillar/library/import/linked/FolderDirectoryLister.h"
#include "Quillar/library/import/linked/LinkedListerCache.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;

void touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

std::map<std::string, bool> byName(const std::vector<LinkedDirectoryEntry>& entries) {
    std::map<std::string, bool> out;
    for (const auto& e : entries) out[e.name] = e.isDirectory;
    return out;
}

// Counts the listings that reach the file system.
struct CountingLister final : DirectoryLister {
    explicit CountingLister(fs::path base) : folder(std::move(base)) {}
    std::vector<LinkedDirectoryEntry> list(const std::vector<std::string>& components) override {
        ++listings;
        return folder.list(components);
    }
    FolderDirectoryLister folder;
    int listings = 0;
};

TEST(DirectoryListers, PlaceholdersHiddenEntriesAndLinksAreListedAsThePlatformReportsThem) {
    test::TemporaryFolder base;
    for (const char* name :
         {".paper.pdf.icloud", ".a.icloud", ".icloud", "paper2.pdf.icloud", ".hidden.pdf", "sub/x.pdf"})
        touch(base / name);
    fs::create_directory(base / "..icloud");
    fs::create_directory_symlink(base / "sub", base / "link-to-sub");

    const auto entries = byName(FolderDirectoryLister(base.path()).list({}));
    const std::map<std::string, bool> expected = {
        {"paper.pdf", false},         {"a", false},           {".icloud", false}, {"..icloud", true},
        {"paper2.pdf.icloud", false}, {".hidden.pdf", false}, {"sub", true},      {"link-to-sub", false}};
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(byName(FolderDirectoryLister(base.path()).list({"sub"})),
              (std::map<std::string, bool>{{"x.pdf", false}}));

    // A missing folder, or a path through a file, lists as empty; an unreadable folder throws.
    EXPECT_TRUE(FolderDirectoryLister(base.path()).list({"missing", "deeper"}).empty());
    EXPECT_TRUE(FolderDirectoryLister(base.path()).list({"sub", "x.pdf"}).empty());
    fs::create_directory(base / "locked");
    fs::permissions(base / "locked", fs::perms::none);
    if (::geteuid() != 0) {
        EXPECT_THROW(FolderDirectoryLister(base.path()).list({"locked"}), fs::filesystem_error);
    }
    fs::permissions(base / "locked", fs::perms::owner_all);
}

TEST(DirectoryListers, CachedListingsAreKeptCutAndSharedUntilDropped) {
    test::TemporaryFolder base;
    for (int i = 0; i < 10001; ++i) touch(base / "big" / (std::to_string(i) + ".pdf"));
    for (int i = 0; i < 10000; ++i) touch(base / "full" / (std::to_string(i) + ".pdf"));
    auto counting = std::make_shared<CountingLister>(base.path());
    CachedDirectoryLister cached(counting);

    const auto big = cached.list({"big"});
    EXPECT_EQ(big.size(), 10000u);
    const auto all = FolderDirectoryLister(base.path()).list({"big"});
    EXPECT_TRUE(std::equal(big.begin(), big.end(), all.begin())) << "the first entries, in their order";
    EXPECT_EQ(cached.list({"full"}).size(), 10000u);

    EXPECT_TRUE(cached.list({"missing"}).empty());
    const int before = counting->listings;
    EXPECT_TRUE(cached.list({"missing"}).empty());
    EXPECT_EQ(cached.sortedList({"big"}).size(), 10000u);
    touch(base / "a" / "b" / "x.pdf");
    EXPECT_EQ(cached.list({"a", "b"}).size(), 1u);
    EXPECT_EQ(cached.list({"a/b"}).size(), 1u) << "(a, b) and (a/b) share one key";
    EXPECT_EQ(counting->listings, before + 1);

    const auto sorted = cached.sortedList({"full"});
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.name < b.name; }));
}

TEST(DirectoryListers, TheListerCacheKeepsOneListerPerBaseUntilEmptied) {
    test::TemporaryFolder base;
    LinkedListerCache cache;
    const auto lister = cache.lister(base.path());
    EXPECT_EQ(cache.lister(base.path()), lister);
    EXPECT_TRUE(lister->list({}).empty());
    touch(base / "new.pdf");
    EXPECT_TRUE(cache.lister(base.path())->list({}).empty()) << "served from the cache";
    cache.removeAll();
    EXPECT_NE(cache.lister(base.path()), lister);
    EXPECT_EQ(cache.lister(base.path())->list({}).size(), 1u);
}

}  // namespace
}  // namespace quillar
