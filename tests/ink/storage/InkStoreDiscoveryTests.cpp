// Finding packages in the ink root and the account's "files" folder, describing them for the backup, and the small
// per-page questions the page ink document asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Platform/files/AtomicFile.h"
#include "Quillar/ink/storage/InkStore.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "tests/ink/storage/SidecarFixtures.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;
using namespace sidecarfixture;
using Variant = InkStore::Variant;

class InkStoreDiscoveryTest : public ::testing::Test {
protected:
    // A package folder with a manifest naming `pages` (page key → time) and a page file of `fileBytes` bytes for
    // every page in `withFiles`.
    static void writePackage(const fs::path& package, const InkSidecar::Manifest& manifest,
                             const std::vector<std::int64_t>& withFiles, std::size_t fileBytes = 10) {
        fs::create_directories(package);
        platform::writeFileAtomically(package / "manifest.json", manifest.encode());
        for (auto page : withFiles)
            platform::writeFileAtomically(package / (std::to_string(page) + ".pkdrawing"), std::string(fileBytes, 'x'));
    }
    static InkSidecar::Manifest manifest(std::string fileId, std::map<std::string, TimePoint> pages,
                                         std::optional<std::string> documentId = std::nullopt) {
        InkSidecar sidecar(std::move(fileId), std::move(documentId), at(1000));
        for (auto& [key, time] : pages) sidecar.pages[key] = {time, "bytes"};
        return InkSidecar::Manifest(sidecar);
    }
    static void touch(const fs::path& file, std::size_t bytes = 1) {
        fs::create_directories(file.parent_path());
        platform::writeFileAtomically(file, std::string(bytes, 'p'));
    }
    static std::vector<std::string> describe(const std::vector<InkStore::DiscoveredPackage>& packages) {
        std::vector<std::string> names;
        for (const auto& p : packages)
            names.push_back(p.fileId + " " + p.url.filename().string() + (p.pdfURL ? " +pdf" : ""));
        return names;
    }

    // The tree of the discovery cases: the ink root holds "X-reading3", "-reading3" and "Y"; "files" holds
    // "X.lexomir-ink-reading3" beside X.pdf and "Z.lexomir-ink".
    void makeTree() {
        // The ink-root copy of X gives page 1 a reading space the PDF side lacks.
        auto x = manifest("X", {{"1", at(100)}, {"2", at(100)}}, "  \n");
        x.readingSpaces = std::map<std::string, std::string>{{"1", "text2"}, {"2", "row"}};
        writePackage(inkRoot / "X-reading3", x, {1, 2});
        writePackage(inkRoot / "-reading3", manifest("", {{"1", at(100)}}), {1});
        writePackage(inkRoot / "Y", manifest("Y", {{"0", at(100)}}, "DOC-Y"), {0});
        writePackage(filesFolder / "X.lexomir-ink-reading3", manifest("X", {{"2", at(200)}, {"3", at(200)}}), {2, 3});
        touch(filesFolder / "X.pdf");
        writePackage(filesFolder / "Z.lexomir-ink", manifest("Z", {{"5", at(100)}}, "DOC-Z"), {5});
    }

    test::IsolatedAppFolders folders;
    const fs::path inkRoot = InkStore::rootDirectory();
    const fs::path filesFolder = PDFFileStore::filesFolder();
};

TEST_F(InkStoreDiscoveryTest, EachVariantSeesItsOwnPackagesAndMergesAPaperFoundTwice) {
    makeTree();
    InkStore reading(Variant::reading);
    InkStore pdf(Variant::pdf);

    auto readingFound = describe(reading.discoverPackages());
    EXPECT_EQ(readingFound, (std::vector<std::string>{"X X-reading3", "X X.lexomir-ink-reading3 +pdf"}))
        << "ink root first, then the files folder; \"-reading3\" alone names no paper";
    auto pdfFound = describe(pdf.discoverPackages());
    std::sort(pdfFound.begin(), pdfFound.end());
    EXPECT_EQ(pdfFound, (std::vector<std::string>{"Y Y", "Z Z.lexomir-ink"}));

    auto candidates = reading.localBackupCandidates();
    ASSERT_EQ(candidates.size(), 1u);
    const auto& x = candidates[0];
    EXPECT_EQ(x.fileId, "X");
    EXPECT_EQ(x.pdfURL, filesFolder / "X.pdf") << "the side beside the PDF is the base";
    EXPECT_EQ(x.packageURL, filesFolder / "X.lexomir-ink-reading3");
    EXPECT_EQ(x.documentId, "local-X") << "the base has no document id";
    EXPECT_EQ(x.pageIndices, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(x.pageUpdatedAt, (std::map<std::int64_t, TimePoint>{{1, at(100)}, {2, at(200)}, {3, at(200)}}))
        << "the base's date wins where both have one";
    EXPECT_EQ(x.readingSpaces, (std::map<std::int64_t, std::string>{{1, "text2"}, {2, "row"}}));

    auto pdfCandidates = pdf.localBackupCandidates();
    ASSERT_EQ(pdfCandidates.size(), 2u);
    EXPECT_EQ(pdfCandidates[0].documentId, "DOC-Y") << "sorted by document id";
    EXPECT_EQ(pdfCandidates[1].documentId, "DOC-Z");
    EXPECT_FALSE(pdfCandidates[1].pdfURL) << "no Z.pdf beside the package";

    // Without the PDF neither side knows one, and the ink root's copy, found first, stays the base.
    fs::remove(filesFolder / "X.pdf");
    candidates = reading.localBackupCandidates();
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].packageURL, inkRoot / "X-reading3");
    EXPECT_EQ(candidates[0].pageUpdatedAt.at(2), at(100));
    EXPECT_EQ(candidates[0].pageIndices, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(InkStoreDiscoveryTest, ACandidateCountsInkedPagesWithFilesAndReadsTheirAttributes) {
    InkStore store(Variant::reading);
    const fs::path package = inkRoot / "P-reading3";

    // Only tombstoned pages, or only pages without files: no candidate.
    auto m = manifest("P", {{"1", at(100)}, {"2", at(100)}});
    m.tombstones = {{"1", at(150)}, {"2", at(150)}};
    writePackage(package, m, {1, 2});
    EXPECT_FALSE(store.readCandidate(package, "P", std::nullopt));
    fs::remove(package / "1.pkdrawing");
    fs::remove(package / "2.pkdrawing");
    writePackage(package, manifest("P", {{"1", at(100)}}), {});
    EXPECT_FALSE(store.readCandidate(package, "P", std::nullopt));
    platform::writeFileAtomically(package / "manifest.json", "{not json");
    EXPECT_FALSE(store.readCandidate(package, "P", std::nullopt));
    EXPECT_FALSE(store.readCandidate(inkRoot / "missing", "P", std::nullopt));

    m = manifest("../elsewhere", {{"4", at(100)}, {"7", at(100)}, {"x", at(100)}, {"9", at(100)}}, " D1 ");
    m.tombstones = {{"9", at(200)}};
    m.strokeIDs = std::map<std::string, InkSidecar::StrokeIDMap>{{"4", {{"k", "id"}}}};
    m.blockIdentities = std::map<std::string, BlockInkIdentity>{{"7", richIdentity("b7", 3)}};
    ReadingInkBasis withIdentity = basis("written", at(1));
    withIdentity.identity = richIdentity("b4", 11);
    withIdentity.page = 99;
    ReadingInkBasis plain = basis("adopted", at(1));
    plain.page = 5;
    plain.blockID = "b-plain";
    m.readingBases = std::map<std::string, ReadingInkBasis>{{"4", withIdentity}, {"7", plain}};
    writePackage(package, m, {4, 7, 9});

    auto candidate = store.readCandidate(package, "P", std::nullopt);
    ASSERT_TRUE(candidate);
    EXPECT_EQ(candidate->fileId, "P") << "a manifest id that is no safe file name is not taken";
    EXPECT_EQ(candidate->documentId, "D1");
    EXPECT_EQ(candidate->pageIndices, (std::vector<std::int64_t>{4, 7}));
    EXPECT_EQ(candidate->strokeIDs, (std::map<std::int64_t, InkSidecar::StrokeIDMap>{{4, {{"k", "id"}}}}));
    EXPECT_EQ(candidate->blockIdentities.size(), 1u);
    EXPECT_EQ(candidate->basisPages, (std::map<std::int64_t, std::int64_t>{{4, 11}, {7, 5}}));
    EXPECT_EQ(candidate->basisBlockIDs, (std::map<std::int64_t, std::string>{{4, "b4"}, {7, "b-plain"}}));

    // One paper: beside its PDF first, else its ink-root folder.
    const fs::path pdfFile = filesFolder / "P.pdf";
    EXPECT_EQ(store.backupCandidate("P", pdfFile)->packageURL, package);
    writePackage(filesFolder / "P.lexomir-ink-reading3", manifest("P", {{"1", at(100)}}), {1});
    EXPECT_EQ(store.backupCandidate("P", pdfFile)->pdfURL, pdfFile);
    EXPECT_FALSE(store.backupCandidate("../P", std::nullopt));
}

TEST_F(InkStoreDiscoveryTest, SizesLeaveOutPreviousGenerationsWhichNameThePagesThatHaveOne) {
    InkStore store(Variant::pdf);
    const fs::path package = inkRoot / "S";
    writePackage(package, manifest("S", {{"3", at(100)}}), {3}, 10);
    const auto manifestBytes = fs::file_size(package / "manifest.json");
    touch(package / "3.pkdrawing.previous", 100);
    touch(package / "manifest.json.previous", 1000);
    touch(package / "notes.pkdrawing.previous", 7);
    touch(package / "12.other.previous", 7);
    touch(package / "sub" / "deep.bin", 5);

    EXPECT_EQ(store.packageByteCount(package), 10 + manifestBytes + 5);
    EXPECT_EQ(store.packageInventory(), 10 + manifestBytes + 5);
    EXPECT_EQ(store.packageByteCount(package / "3.pkdrawing"), 0u) << "not a folder";
    EXPECT_EQ(store.packageByteCount(inkRoot / "none"), 0u);
    EXPECT_EQ(store.pagesWithPreviousGeneration("S", std::nullopt), (std::set<std::int64_t>{3}));
    EXPECT_TRUE(store.pagesWithPreviousGeneration("none", std::nullopt).empty());
    EXPECT_TRUE(store.pagesWithPreviousGeneration("../S", std::nullopt).empty());

    EXPECT_EQ(store.pageFileSize("S", std::nullopt, 3), 10u);
    EXPECT_EQ(store.pageFileSize("S", std::nullopt, 4), 0u) << "no page file, no error";
    EXPECT_EQ(store.pageFileSize("../S", std::nullopt, 3), 0u);
}

TEST_F(InkStoreDiscoveryTest, PageTimesTakeTheLaterTombstoneAndKnownPagesEveryActivity) {
    InkStore store(Variant::pdf);
    const TimePoint ten = at(36000), nine = at(32400), tenFive = at(36300);
    InkSidecar sidecar("T", std::nullopt, ten);
    sidecar.pages = {{"1", {ten, "a"}}, {"2", {ten, "b"}}};
    sidecar.tombstones = {{"1", tenFive}, {"2", nine}, {"6", nine}};
    sidecar.sidecarAppliedAt = {{"8", tenFive}, {"2", at(40000)}};
    sidecar.strokeIDs = {{"1", {{"key", "ID1"}}}};
    platform::writeFileAtomically(filesFolder / "T.pdf", "pdf");
    store.replaceSidecar(sidecar, filesFolder / "T.pdf");

    EXPECT_EQ(store.pageUpdateTimes("T", filesFolder / "T.pdf"),
              (std::map<std::int64_t, TimePoint>{{1, tenFive}, {2, ten}, {6, nine}}));
    EXPECT_EQ(store.knownPages("T", filesFolder / "T.pdf"),
              (std::map<std::int64_t, TimePoint>{{1, tenFive}, {2, at(40000)}, {6, nine}, {8, tenFive}}));
    EXPECT_EQ(store.pageStrokeIDs("T", filesFolder / "T.pdf", 1), (InkSidecar::StrokeIDMap{{"key", "ID1"}}));
    EXPECT_TRUE(store.pageStrokeIDs("T", filesFolder / "T.pdf", 2).empty());
    EXPECT_THROW(store.knownPages("../T", std::nullopt), InkStoreError);
}

}  // namespace
}  // namespace quillar
